/*
 * A Gann fan. isValid2 turns the start and end pixels into nine slopes, with the end point's own
 * slope in the middle, and stores them in m_rays anchored at the start point. drawShape draws the
 * fan plus a solid vertical and a solid horizontal line through the start point. hitTest refreshes
 * the rays from the current pixels before it tests.
 */
#include "paint/CPaintGannLine.h"

#include "paint/PaintGeometry.h"

bool CPaintGannLine::isValid2(int x1, int y1, int x2, int y2) {
    const double dx = double(x1) - double(x2);
    const double dy = double(y1) - double(y2);
    // With both points in one column dx is 0 and every slope stays 0.
    double slopes[PaintRayFan::kMaxRays] = {};
    if (dx != 0.0) {
        const double m = dy / dx;
        // The first four divide dx by 1/8, 1/4, 0.33 and 1/2 for steeper rays, and the last four
        // scale dy by the same factors for flatter ones: with dy/dx = 1 the slopes are 8, 4, about
        // 3.03, 2, 1, 0.5, 0.33, 0.25 and 0.125.
        const double slopesFromDy[PaintRayFan::kMaxRays] = {
            dy / (dx * 0.125), dy / (dx * 0.25), dy / (dx * 0.33), dy / (dx * 0.5), m,
            dy * 0.5 / dx,     dy * 0.33 / dx,   dy * 0.25 / dx,   dy * 0.125 / dx,
        };
        for (int i = 0; i < PaintRayFan::kMaxRays; ++i)
            slopes[i] = slopesFromDy[i];
    }
    m_rays.set(x1, y1, slopes, PaintRayFan::kMaxRays);
    return true;
}

bool CPaintGannLine::hitTest(int x, int y) {
    if (!hasStartPoint() || !hasEndPoint())
        return false;
    // The qualified call runs this class's version even if a subclass overrides isValid2.
    CPaintGannLine::isValid2(m_startX, m_startY, m_endX, m_endY);
    return m_rays.hit(x, y, m_startX, m_endX);
}

void CPaintGannLine::drawShape(int x1, int y1, int x2, int y2) {
    if (x2 < x1)
        return;
    const QRect& pane = rect();
    m_rays.drawFan(m_pen, pane, kMainRay);
    PaintPen solid = m_pen;
    solid.setStyle(PaintPen::kSolid);
    // The vertical line runs toward the end point's side: down the pane when the end lies below
    // the start in pixels.
    const int verticalEnd = y1 < y2 ? pane.bottom() : pane.top();
    PaintGeometry::drawClipped(solid, pane, x1, y1, x1, verticalEnd);
    PaintGeometry::drawClipped(solid, pane, x1, y1, pane.right(), y1);
}

void CPaintGannLine::drawAnnotation(int x1, int y1, int x2, int y2) {
    if (!m_hover || x2 < x1)
        return;
    PaintGeometry::drawSlopeAngle(m_pen, x1, y1, x2, y2, 2, kNegativeLift);
}

QJsonObject CPaintGannLine::toJson() const {
    QJsonObject node;
    node.insert(QStringLiteral("type"), QStringLiteral("PaintGannLine"));
    writeCommonKeys(node);
    return node;
}
