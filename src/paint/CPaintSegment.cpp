/*
 * Handles a straight two-point segment, which is also the stroke other figures embed. An owner
 * calls becomePart once, then for each paint calls copyPen and then drawFor. drawFor borrows the
 * owner's chart, painter and pane, places the pixels, and runs update and draw. It then drops the
 * painter, so the segment never keeps a painter between paints.
 */
#include "paint/CPaintSegment.h"

#include "paint/PaintGeometry.h"

bool CPaintSegment::hitTest(int x, int y) {
    if (!hasStartPoint() || !hasEndPoint())
        return false;
    return PaintGeometry::nearSegment(x, y, m_startX, m_startY, m_endX, m_endY);
}

void CPaintSegment::drawShape(int x1, int y1, int x2, int y2) {
    PaintGeometry::drawClipped(m_pen, rect(), x1, y1, x2, y2);
}

void CPaintSegment::drawAnnotation(int, int, int, int) {}

QJsonObject CPaintSegment::toJson() const {
    QJsonObject node;
    node.insert(QStringLiteral("type"), QStringLiteral("PaintSegment"));
    writeCommonKeys(node);
    return node;
}

void CPaintSegment::fromJson(const QJsonObject& node) { CPaintMethodBase::fromJson(node); }

void CPaintSegment::placePixels(int x1, int y1, int x2, int y2) {
    takeStartEndPixels(x1, y1, x2, y2);
}

void CPaintSegment::drawFor(const CPaintMethodBase& owner, int x1, int y1, int x2, int y2) {
    setChart(owner.chart());
    setPainter(owner.painter());
    setRect(owner.rect());
    placePixels(x1, y1, x2, y2);
    update();
    draw();
    // Drops the borrowed painter so that no pointer to it outlives this paint.
    setPainter(nullptr);
}

void CPaintSegment::becomePart() {
    m_drawWhenUpdated = false;
    m_hover = false;
    m_showAnnotation = 0;
}

void CPaintSegment::copyPen(const PaintPen& pen) {
    setColor(pen.color());
    setSize(pen.width());
    setStyle(pen.style());
}
