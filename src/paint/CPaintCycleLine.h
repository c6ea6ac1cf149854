#pragma once

#include "paint/CPaintProportion.h"

// Cycle lines: full-height lines at the start bar and at every multiple of
// the distance to the end bar across the pane, labelled with that distance
// in bars.
class CPaintCycleLine : public CPaintProportion {
public:
    static constexpr int kLabelRise = 30;  // label height above the pane bottom

    CPaintCycleLine();

    QJsonObject toJson() const override;
    void drawAnnotation(int x1, int y1, int x2, int y2) override;
    // Bars between the two points.
    int barDistance() const;
};
