/*
 * An infinite line. isValid2 stores the slope m_dK and intercept m_dB from the two pixels, and
 * drawShape evaluates them at the pane's left and right edges. hitTest recomputes the slope from
 * the current pixels. Both coefficients are saved as text with 14 decimals and are read back
 * before the base load.
 */
#include "paint/CPaintLine.h"

#include "paint/PaintGeometry.h"

bool CPaintLine::isValid2(int x1, int y1, int x2, int y2) {
    if (x1 == x2) {
        m_dK = 0.0;
        m_dB = 0.0;
        return true;
    }
    // From (0, 10) to (10, 30) this gives k = 20 / 10 = 2 and b = 10 - 2 * 0 = 10.
    m_dK = double(y2 - y1) / double(x2 - x1);
    m_dB = double(y1) - m_dK * double(x1);
    return true;
}

bool CPaintLine::hitTest(int x, int y) {
    if (!hasStartPoint() || !hasEndPoint())
        return false;
    // Tested first, so the slope below never divides by zero.
    if (isVertical())
        return PaintGeometry::withinTolerance(double(x) - double(m_startX));
    // From the pixels, which may have moved since k and b were last computed.
    const double k = double(m_endY - m_startY) / double(m_endX - m_startX);
    return PaintGeometry::nearLine(x, y, k, double(m_startY) - k * double(m_startX));
}

void CPaintLine::drawShape(int x1, int y1, int x2, int y2) {
    (void)y1;
    (void)y2;
    const QRect& pane = rect();
    if (x1 == x2) {
        PaintGeometry::drawClipped(m_pen, pane, x1, pane.top(), x1, pane.bottom());
        return;
    }
    const double left = pane.left(), right = pane.right();
    // Both ends lie on the pane's vertical edges and are clipped to the pane, so the line crosses
    // the whole pane wherever the two points are.
    PaintGeometry::drawClipped(m_pen, pane, left, m_dK * left + m_dB, right, m_dK * right + m_dB);
}

void CPaintLine::drawAnnotation(int x1, int y1, int x2, int y2) {
    if (!m_hover)
        return;
    PaintGeometry::drawSlopeAngle(m_pen, x1, y1, x2, y2, 0);
}

QJsonObject CPaintLine::toJson() const {
    QJsonObject node;
    node.insert(QStringLiteral("type"), QStringLiteral("PaintLine"));
    writeStartKeys(node);
    writeEndKeys(node);
    node.insert(QStringLiteral("m_dB"), formatDouble(m_dB));
    node.insert(QStringLiteral("m_dK"), formatDouble(m_dK));
    writePenKeys(node);
    return node;
}

void CPaintLine::fromJson(const QJsonObject& node) {
    // A missing or unreadable key leaves that coefficient as it was, until the next isValid2 call
    // recomputes it.
    readDouble(node, "m_dB", m_dB);
    readDouble(node, "m_dK", m_dK);
    CPaintMethodBase::fromJson(node);
}
