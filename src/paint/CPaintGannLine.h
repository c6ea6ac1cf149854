#pragma once

#include "paint/CPaintMethodBase.h"
#include "paint/PaintRayFan.h"

// "甘氏线": a fan of nine rays from the start point (the line through the end
// point in the middle, steeper and flatter multiples around it) with a
// vertical and a horizontal line through the start point. Drawn only to the
// right: with the end point left of the start nothing but the handles shows.
class CPaintGannLine : public CPaintMethodBase {
public:
    CPaintGannLine() = default;

    bool hitTest(int x, int y) override;
    QJsonObject toJson() const override;
    void drawShape(int x1, int y1, int x2, int y2) override;
    void drawAnnotation(int x1, int y1, int x2, int y2) override;
    // Computes the nine rays from the current points.
    bool isValid2(int x1, int y1, int x2, int y2) override;

    const PaintRayFan& rays() const { return m_rays; }

    // The ray through the end point, drawn solid.
    static constexpr int kMainRay = 4;
    // How far an annotation with a negative angle is lifted.
    static constexpr int kNegativeLift = 20;

private:
    PaintRayFan m_rays;
};
