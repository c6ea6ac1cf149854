#include "paint/CPaintDownArrow.h"

#include <QPainterPath>

#include "paint/PaintPaneClip.h"

void CPaintDownArrow::setStartPoint(int x, int y) {
    m_end = anchorFromPixel(x, y, m_end);
    m_endX = x;
    m_endY = y;
    CPaintMethodBase::setStartPoint(x, y);
}

QRect CPaintDownArrow::box(int x, int y) { return QRect(x - 5, y - 7, kWidth, kHeight); }

// The up arrow mirrored top to bottom.
QPolygon CPaintDownArrow::outline(const QRect& b) {
    QPolygon points;
    points << QPoint(b.left() + 5, b.bottom() - 1) << QPoint(b.left(), b.bottom() - 7)
           << QPoint(b.left() + 2, b.bottom() - 7) << QPoint(b.left() + 2, b.top() + 2)
           << QPoint(b.right() - 2, b.top() + 2) << QPoint(b.right() - 2, b.bottom() - 7)
           << QPoint(b.right(), b.bottom() - 7);
    return points;
}

void CPaintDownArrow::drawShape(int x1, int y1, int, int) {
    CPaintMethodBase::setColor(kColor);
    QPainterPath path;
    path.addPolygon(outline(box(x1, y1)));
    path.closeSubpath();
    m_pen.fillPath(path);
}

void CPaintDownArrow::drawAnnotation(int, int, int, int) {}

bool CPaintDownArrow::hitTest(int x, int y) { return hasStartPoint() && box(m_startX, m_startY).contains(x, y); }

QJsonObject CPaintDownArrow::toJson() const {
    QJsonObject node;
    node.insert(QStringLiteral("type"), QStringLiteral("PaintDownArrow"));
    writeCommonKeys(node);
    return node;
}

void CPaintDownArrow::draw() {
    PaintPaneClip clip(m_painter, m_rect);
    CPaintMethodBase::draw();
}
