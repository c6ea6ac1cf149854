/*
 * Puts a fixed-size red up arrow at one point. One shared shape gives the box, outline and fill.
 * The box doubles as the hit area, and drawing is clipped to the pane.
 */
#include "paint/CPaintUpArrow.h"

#include "paint/PaintArrowShape.h"
#include "paint/PaintPaneClip.h"

void CPaintUpArrow::setStartPoint(int x, int y) {
    // The end pixel is put on the same point, so one click completes the figure.
    takeEndPixel(x, y);
    CPaintMethodBase::setStartPoint(x, y);
}

namespace {
// One shape is built at file scope and shared by every up arrow.
const PaintArrowShape kShape(PaintArrowShape::Direction::Up, CPaintUpArrow::kWidth, CPaintUpArrow::kHeight);
}

QRect CPaintUpArrow::box(int x, int y) { return kShape.box(x, y); }

QPolygon CPaintUpArrow::outline(const QRect& b) { return kShape.outline(b); }

void CPaintUpArrow::drawShape(int x1, int y1, int, int) {
    // The colour is forced back to red on every draw, overriding any colour set from outside.
    CPaintMethodBase::setColor(kColor);
    kShape.fill(m_pen, x1, y1);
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
