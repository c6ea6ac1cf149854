#pragma once

#include "paint/CPaintProportion.h"

// Percentage lines: levels at eighths and thirds of the move from the
// start point.
class CPaintPercentage : public CPaintProportion {
public:
    CPaintPercentage();

    QJsonObject toJson() const override;
};
