/*
 * Draws a fixed-size down arrow anchored at its start point. A shared shape object gives its box,
 * its outline and its fill; hit tests use the same box at the start point, and the base draw runs
 * inside a pane clip.
 */
#include "paint/CPaintDownArrow.h"

#include "paint/PaintArrowShape.h"
#include "paint/PaintPaneClip.h"

void CPaintDownArrow::setStartPoint(int x, int y) {
    takeEndPixel(x, y);
    // takeEndPixel runs with the same point before the base setter records the start.
    CPaintMethodBase::setStartPoint(x, y);
}

namespace {
const PaintArrowShape kShape(PaintArrowShape::Direction::Down, CPaintDownArrow::kWidth, CPaintDownArrow::kHeight);
}

QRect CPaintDownArrow::box(int x, int y) { return kShape.box(x, y); }

QPolygon CPaintDownArrow::outline(const QRect& b) { return kShape.outline(b); }

void CPaintDownArrow::drawShape(int x1, int y1, int, int) {
    // Each draw sets the colour to kColor before filling.
    CPaintMethodBase::setColor(kColor);
    kShape.fill(m_pen, x1, y1);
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
    // The clip object is held across the whole base draw.
    PaintPaneClip clip(m_painter, m_rect);
    CPaintMethodBase::draw();
}
