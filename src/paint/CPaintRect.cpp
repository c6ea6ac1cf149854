/*
 * Draws an axis-aligned rectangle outline whose opposite corners are the start and end points. It
 * is hit only near an edge, and while hovered it labels its pixel width and height. Its saved form
 * holds the start, end and pen keys, without middle keys.
 */
#include "paint/CPaintRect.h"

#include <algorithm>
#include <cstdlib>

#include "paint/PaintGeometry.h"

bool CPaintRect::hitTest(int x, int y) {
    if (!hasStartPoint() || !hasEndPoint())
        return false;
    const int t = PaintGeometry::kHitTolerance;
    // The points may be in any order, so the edges are sorted first.
    const int left = std::min(m_startX, m_endX), right = std::max(m_startX, m_endX);
    const int top = std::min(m_startY, m_endY), bottom = std::max(m_startY, m_endY);
    // The widened box keeps the top and bottom edges from reaching sideways
    // past the rectangle.
    if (x < left - t || x > right + t || y < top - t || y > bottom + t)
        return false;
    return PaintGeometry::withinTolerance(x - left) || PaintGeometry::withinTolerance(x - right) ||
           PaintGeometry::withinTolerance(y - top) || PaintGeometry::withinTolerance(y - bottom);
}

void CPaintRect::drawShape(int x1, int y1, int x2, int y2) {
    // The outline runs through both points.
    const int left = std::min(x1, x2), top = std::min(y1, y2);
    // Example: points (50, 40) and (20, 10) give QRect(20, 10, 30, 30).
    m_pen.drawRect(QRect(left, top, std::abs(x2 - x1), std::abs(y2 - y1)));
}

void CPaintRect::drawAnnotation(int x1, int y1, int x2, int y2) {
    if (!m_hover)
        return;
    // The label sits at the start point.
    PaintGeometry::drawAnnotation(m_pen, x1, y1, QString::asprintf("W:%d,H:%d", std::abs(x2 - x1), std::abs(y2 - y1)));
}

QJsonObject CPaintRect::toJson() const {
    QJsonObject node;
    node.insert(QStringLiteral("type"), QStringLiteral("PaintRect"));
    writeStartEndPenKeys(node);
    return node;
}
