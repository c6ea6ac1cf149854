#pragma once

#include "paint/CPaintProportion.h"

// Golden price: targets at golden multiples of the move from the start
// point; the level of the move itself (ratio 1) in the figure's style.
class CPaintGoldenPrice : public CPaintProportion {
public:
    CPaintGoldenPrice();

    QJsonObject toJson() const override;
};
