/*
 * Adds an embedded golden split to the three-point legs. The split projects the first leg's rise
 * downward from the end point. It is re-placed from the current pixels before each draw and each
 * hit test, so it never lags the legs.
 */
#include "paint/CPaintTrendLine.h"

CPaintTrendLine::CPaintTrendLine() { m_golden.becomePart(); }

void CPaintTrendLine::placeProjection() {
    m_golden.setChart(m_chart);
    m_golden.setRect(m_rect);
    m_golden.setColor(m_pen.color());
    m_golden.setSize(m_pen.width());
    m_golden.setStyle(m_pen.style());
    // With start y 200, middle y 150 and end y 180, the split runs from y 180 to y 130.
    m_golden.placePixels(m_endX, m_endY, m_endX, m_endY + m_midY - m_startY);
}

void CPaintTrendLine::drawShape(int, int, int, int) {
    drawLegs();
    if (!hasProjection())
        return;
    placeProjection();
    m_golden.drawFor(*this, m_endX, m_endY, m_endX, m_endY + m_midY - m_startY);
}

bool CPaintTrendLine::hitTest(int x, int y) {
    if (CPaintThreePoint::hitTest(x, y))
        return true;
    if (!hasProjection())
        return false;
    // Placed before testing, so hits work between paints after the points move.
    placeProjection();
    return m_golden.hitTest(x, y);
}

QJsonObject CPaintTrendLine::toJson() const { return threePointJson(QStringLiteral("PaintTrendLine")); }
