#pragma once

#include "paint/CPaintLinerRegression.h"

// "线性回归带": the regression line with parallel lines through the highest
// high and the lowest low of the fitted bars.
class CPaintLinerRegressionBand : public CPaintLinerRegression {
public:
    CPaintLinerRegressionBand() = default;

    // On the regression line or on either band line.
    bool hitTest(int x, int y) override;
    QJsonObject toJson() const override;
    void drawRegression(int x1, int y1, int x2, int y2) override;
};
