#pragma once

#include "paint/CPaintProportion.h"

// Golden split: levels at the golden-section ratios of the move from the
// start point; the ends solid, the inner levels dotted.
class CPaintGoldenSplit : public CPaintProportion {
public:
    CPaintGoldenSplit();

    QJsonObject toJson() const override;
};
