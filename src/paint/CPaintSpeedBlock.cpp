/*
 * Builds speed-resistance rays from the line running from the start point to the end point.
 * isValid2 derives three slopes, the full, two-thirds and one-third rise, and hands them to a ray
 * fan rooted at the start. hitTest refits the fan from the stored points before testing it.
 */
#include "paint/CPaintSpeedBlock.h"

#include "paint/PaintGeometry.h"

bool CPaintSpeedBlock::isValid2(int x1, int y1, int x2, int y2) {
    const double dx = double(x1) - double(x2);
    const double dy = double(y1) - double(y2);
    double slopes[3] = {0.0, 0.0, 0.0};
    // With dx of 0 (a vertical drag) all three slopes stay 0. Otherwise, a start of (0, 0) and an
    // end of (30, -60) give slopes of -2, -4/3 and -2/3.
    if (dx != 0.0) {
        slopes[0] = dy / dx;
        slopes[1] = (2.0 * dy / 3.0) / dx;
        slopes[2] = (dy / 3.0) / dx;
    }
    m_rays.set(x1, y1, slopes, 3);
    return true;
}

bool CPaintSpeedBlock::hitTest(int x, int y) {
    if (!hasStartPoint() || !hasEndPoint())
        return false;
    // The qualified call refits the fan from the stored points, so a hit test between paints does
    // not use stale rays.
    CPaintSpeedBlock::isValid2(m_startX, m_startY, m_endX, m_endY);
    return m_rays.hit(x, y, m_startX, m_endX);
}

void CPaintSpeedBlock::drawShape(int x1, int, int x2, int) {
    // With the end point left of the start, no rays are drawn.
    if (x2 < x1)
        return;
    m_rays.drawFan(m_pen, rect(), kMainRay);
}

void CPaintSpeedBlock::drawAnnotation(int x1, int y1, int x2, int y2) {
    if (!m_hover || x2 < x1)
        return;
    PaintGeometry::drawSlopeAngle(m_pen, x1, y1, x2, y2, 0);
}

QJsonObject CPaintSpeedBlock::toJson() const {
    QJsonObject node;
    node.insert(QStringLiteral("type"), QStringLiteral("PaintSpeedBlock"));
    writeCommonKeys(node);
    return node;
}
