#include "paint/CPaintUpArrow.h"

#include <QPainterPath>

#include "paint/PaintPaneClip.h"

void CPaintUpArrow::setStartPoint(int x, int y) {
    m_end = anchorFromPixel(x, y, m_end);
    m_endX = x;
    m_endY = y;
    CPaintMethodBase::setStartPoint(x, y);
}

QRect CPaintUpArrow::box(int x, int y) { return QRect(x - 5, y - 7, kWidth, kHeight); }

QPolygon CPaintUpArrow::outline(const QRect& b) {
    QPolygon points;
    points << QPoint(b.left() + 5, b.top() + 1) << QPoint(b.left(), b.top() + 7) << QPoint(b.left() + 2, b.top() + 7)
           << QPoint(b.left() + 2, b.bottom() - 2) << QPoint(b.right() - 2, b.bottom() - 2)
           << QPoint(b.right() - 2, b.top() + 7) << QPoint(b.right(), b.top() + 7);
    return points;
}

void CPaintUpArrow::drawShape(int x1, int y1, int, int) {
    CPaintMethodBase::setColor(kColor);
    QPainterPath path;
    path.addPolygon(outline(box(x1, y1)));
    path.closeSubpath();
    m_pen.fillPath(path);
}

void CPaintUpArrow::drawAnnotation(int, int, int, int) {}

bool CPaintUpArrow::hitTest(int x, int y) { return hasStartPoint() && box(m_startX, m_startY).contains(x, y); }

QJsonObject CPaintUpArrow::toJson() const {
    QJsonObject node;
    node.insert(QStringLiteral("type"), QStringLiteral("PaintUpArrow"));
    writeCommonKeys(node);
    return node;
}

void CPaintUpArrow::draw() {
    PaintPaneClip clip(m_painter, m_rect);
    CPaintMethodBase::draw();
}
