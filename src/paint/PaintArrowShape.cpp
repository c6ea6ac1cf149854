/*
 * Builds arrow marks from a seven-point outline inside a box offset from the placement point. A
 * downward arrow reuses the upward outline, mirrored within the same box.
 */
#include "paint/PaintArrowShape.h"

#include <QPainterPath>

#include "paint/PaintPen.h"

PaintArrowShape::PaintArrowShape(Direction direction, int width, int height)
    : m_direction(direction), m_width(width), m_height(height) {}

QRect PaintArrowShape::box(int x, int y) const { return QRect(x - 5, y - 7, m_width, m_height); }

QPolygon PaintArrowShape::outline(const QRect& b) const {
    QPolygon points;
    // The points run from the tip to the head's left corner, down the shaft's left side, across
    // its bottom, up its right side, and out to the head's right corner.
    points << QPoint(b.left() + 5, b.top() + 1) << QPoint(b.left(), b.top() + 7) << QPoint(b.left() + 2, b.top() + 7)
           << QPoint(b.left() + 2, b.bottom() - 2) << QPoint(b.right() - 2, b.bottom() - 2)
           << QPoint(b.right() - 2, b.top() + 7) << QPoint(b.right(), b.top() + 7);
    if (m_direction == Direction::Down) {
        // Each y becomes top + bottom - y. In a box with top 0 and height 14 (bottom 13), the tip
        // at y 1 moves to y 12.
        const int mirror = b.top() + b.bottom();
        for (QPoint& p : points)
            p.setY(mirror - p.y());
    }
    return points;
}

void PaintArrowShape::fill(PaintPen& pen, int x, int y) const {
    QPainterPath path;
    path.addPolygon(outline(box(x, y)));
    path.closeSubpath();
    pen.fillPath(path);
}
