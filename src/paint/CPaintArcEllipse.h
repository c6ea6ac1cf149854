#pragma once

#include "paint/CPaintMethodBase.h"

// "圆弧": half of the ellipse centred at (x2, y1) with semi-axes |x2 - x1| and
// |y2 - y1|, from the start point over the end point (its apex) to the
// mirror of the start point: the upper half when the end is not below the
// start, the lower half otherwise.
class CPaintArcEllipse : public CPaintMethodBase {
public:
    CPaintArcEllipse() = default;

    // Within 3 pixels of the drawn half.
    bool hitTest(int x, int y) override;
    QJsonObject toJson() const override;
    void drawShape(int x1, int y1, int x2, int y2) override;
    void drawAnnotation(int x1, int y1, int x2, int y2) override;

    static QRect boundsOf(int x1, int y1, int x2, int y2);

private:
    static constexpr int kHitSegments = 256;
};
