#include "paint/CPaintArcEllipse.h"

#include <cmath>
#include <cstdlib>

#include "paint/PaintGeometry.h"

namespace {
constexpr double kPi = 3.14159265358979323846;
}

QRect CPaintArcEllipse::boundsOf(int x1, int y1, int x2, int y2) {
    const int a = std::abs(x2 - x1), b = std::abs(y2 - y1);
    return QRect(x2 - a, y1 - b, 2 * a, 2 * b);
}

void CPaintArcEllipse::drawShape(int x1, int y1, int x2, int y2) {
    m_pen.drawHalfArc(boundsOf(x1, y1, x2, y2), y2 <= y1);
}

void CPaintArcEllipse::drawAnnotation(int, int, int, int) {}

// The drawn half as a polyline fine enough that its distance errs by far
// less than a pixel on any pane; degenerate halves become segments.
bool CPaintArcEllipse::hitTest(int x, int y) {
    if (!hasStartPoint() || !hasEndPoint())
        return false;
    const double cx = m_endX, cy = m_startY;
    const double a = std::abs(m_endX - m_startX), b = std::abs(m_endY - m_startY);
    // Rows grow downwards: the upper half has rows above the centre.
    const double side = m_endY <= m_startY ? -1.0 : 1.0;
    double px = cx + a, py = cy;
    for (int i = 1; i <= kHitSegments; ++i) {
        const double angle = kPi * double(i) / double(kHitSegments);
        const double qx = cx + a * std::cos(angle), qy = cy + side * b * std::sin(angle);
        if (PaintGeometry::withinTolerance(PaintGeometry::distanceToSegment(x, y, px, py, qx, qy)))
            return true;
        px = qx;
        py = qy;
    }
    return false;
}

QJsonObject CPaintArcEllipse::toJson() const {
    QJsonObject node;
    node.insert(QStringLiteral("type"), QStringLiteral("PaintArcEllipse"));
    writeStartEndPenKeys(node);
    return node;
}
