#pragma once

#include "paint/CPaintRegressionBase.h"

// "线性回归": the least-squares line of the closes between the two points.
class CPaintLinerRegression : public CPaintRegressionBase {
public:
    CPaintLinerRegression() = default;

    QJsonObject toJson() const override;
};
