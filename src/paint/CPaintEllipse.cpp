/*
 * A circle tool. isValid2 stores the distance between the two pixels as the radius m_dR, and
 * drawShape draws the square that radius spans around the start point. hitTest measures from the
 * current pixels instead of the stored radius. The radius is saved under "m_dR" and is read back
 * before the base load recomputes the pixels.
 */
#include "paint/CPaintEllipse.h"

#include <cmath>

#include "paint/PaintGeometry.h"

bool CPaintEllipse::isValid2(int x1, int y1, int x2, int y2) {
    m_dR = std::hypot(double(x2 - x1), double(y2 - y1));
    return true;
}

QRect CPaintEllipse::boundsOf(int x1, int y1, double radius) {
    // Truncation, not rounding: radius 10.7 at x1 = 100 gives side trunc(21.4) = 21 and a left
    // edge of trunc(89.3) = 89.
    const int side = int(std::trunc(2.0 * radius));
    return QRect(int(std::trunc(x1 - radius)), int(std::trunc(y1 - radius)), side, side);
}

bool CPaintEllipse::hitTest(int x, int y) {
    if (!hasStartPoint() || !hasEndPoint())
        return false;
    // Recomputed from the pixels, so a hit test after a move or scroll does not depend on the
    // radius left by the last isValid2.
    const double r = std::hypot(double(m_endX - m_startX), double(m_endY - m_startY));
    return PaintGeometry::withinTolerance(std::hypot(double(x - m_startX), double(y - m_startY)) - r);
}

void CPaintEllipse::drawShape(int x1, int y1, int, int) { m_pen.drawEllipse(boundsOf(x1, y1, m_dR)); }

void CPaintEllipse::drawAnnotation(int x1, int y1, int, int) {
    if (!m_hover)
        return;
    PaintGeometry::drawAnnotation(m_pen, x1, y1, QString::asprintf("R:%4.0f'", m_dR));
}

QJsonObject CPaintEllipse::toJson() const {
    QJsonObject node;
    node.insert(QStringLiteral("type"), QStringLiteral("PaintEllipse"));
    writeStartKeys(node);
    writeEndKeys(node);
    node.insert(QStringLiteral("m_dR"), formatDouble(m_dR));
    writePenKeys(node);
    return node;
}

void CPaintEllipse::fromJson(const QJsonObject& node) {
    double radius = 0.0;
    // A missing, unreadable or negative radius keeps the current one.
    if (readDouble(node, "m_dR", radius) && radius >= 0.0)
        m_dR = radius;
    CPaintMethodBase::fromJson(node);
}
