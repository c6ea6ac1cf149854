#pragma once

#include "paint/CPaintProportion.h"

// Band lines: levels at 0, 25, 33, 50 and 100 % of the move from the start
// point, each labelled with its ratio and price.
class CPaintBandLine : public CPaintProportion {
public:
    CPaintBandLine();

    QJsonObject toJson() const override;
    void drawAnnotation(int x1, int y1, int x2, int y2) override;
};
