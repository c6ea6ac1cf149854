#pragma once

#include "paint/CPaintMethodBase.h"
#include "paint/PaintRayFan.h"

// "速阻线": speed-resistance lines, three rays from the start point at the
// full, two-thirds and one-third rise of the line to the end point. Drawn
// only to the right: with the end point left of the start nothing but the
// handles shows.
class CPaintSpeedBlock : public CPaintMethodBase {
public:
    CPaintSpeedBlock() = default;

    bool hitTest(int x, int y) override;
    QJsonObject toJson() const override;
    void drawShape(int x1, int y1, int x2, int y2) override;
    void drawAnnotation(int x1, int y1, int x2, int y2) override;
    // Computes the three rays from the current points.
    bool isValid2(int x1, int y1, int x2, int y2) override;

    const PaintRayFan& rays() const { return m_rays; }

    // The full-rise ray, drawn solid; the other two are dotted.
    static constexpr int kMainRay = 0;

private:
    PaintRayFan m_rays;
};
