/*
 * Implements the pixel helpers the figures share for hit tests and strokes: distances and slopes
 * are worked in double from integer pane coordinates, lines are cut to a rectangle before they
 * reach the painter, and annotation text is drawn through a solid copy of the figure's pen.
 * drawClipped relies on clipSegment, and drawSlopeAngle chains pixelSlope, slopeAngle and
 * drawAnnotation.
 */
#include "paint/PaintGeometry.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

#include "paint/PaintPen.h"

// fabs makes the test two-sided: -3 and 3.0 pass, 3.01 fails.
bool PaintGeometry::withinTolerance(double distance) { return std::fabs(distance) <= double(kHitTolerance); }

double PaintGeometry::pixelSlope(int x1, int y1, int x2, int y2) {
    const double dx = double(x2) - double(x1);
    const double dy = double(y2) - double(y1);
    if (dx != 0.0)
        return dy / dx;
    if (dy == 0.0)
        return 0.0;
    // The sign follows dy: (0,0)-(0,5) gives +infinity, which slopeAngle turns into -90.05.
    return dy > 0.0 ? std::numeric_limits<double>::infinity() : -std::numeric_limits<double>::infinity();
}

double PaintGeometry::slopeAngle(double k) { return -std::atan(k) * 180.0 / 3.14; }

bool PaintGeometry::nearLine(int x, int y, double k, double b) {
    return withinTolerance(double(y) - (k * double(x) + b));
}

bool PaintGeometry::nearSegment(int x, int y, int x1, int y1, int x2, int y2) {
    // The widened box is checked first because nearLine alone would accept points near the line's
    // extension past either end.
    const int t = kHitTolerance;
    if (x < std::min(x1, x2) - t || x > std::max(x1, x2) + t || y < std::min(y1, y2) - t ||
        y > std::max(y1, y2) + t)
        return false;
    // A vertical segment has no y = k * x + b form, so the distance is measured horizontally
    // instead.
    if (x1 == x2)
        return withinTolerance(double(x) - double(x1));
    // Example: (0,0)-(10,5) gives k = 0.5 and b = 0, so (4,3), one pixel below the line, is a hit.
    const double k = double(y2 - y1) / double(x2 - x1);
    return nearLine(x, y, k, double(y1) - k * double(x1));
}

double PaintGeometry::distanceToSegment(double x, double y, double x1, double y1, double x2, double y2) {
    const double dx = x2 - x1, dy = y2 - y1;
    const double lengthSquared = dx * dx + dy * dy;
    // t is where the point projects onto the segment; a zero-length segment measures from (x1,
    // y1).
    double t = lengthSquared > 0.0 ? ((x - x1) * dx + (y - y1) * dy) / lengthSquared : 0.0;
    // Clamping to [0, 1] makes the nearer end the closest point for projections beyond the
    // segment.
    t = std::max(0.0, std::min(1.0, t));
    return std::hypot(x - (x1 + t * dx), y - (y1 + t * dy));
}

// Liang-Barsky against the closed rectangle [left, right] x [top, bottom].
bool PaintGeometry::clipSegment(double& x1, double& y1, double& x2, double& y2, const QRect& rect) {
    // Non-finite ends, such as those produced from an infinite slope, yield nothing to draw.
    if (!rect.isValid() || !std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2))
        return false;
    const double dx = x2 - x1, dy = y2 - y1;
    double t0 = 0.0, t1 = 1.0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 - rect.left(), rect.right() - x1, y1 - rect.top(), rect.bottom() - y1};
    for (int i = 0; i < 4; ++i) {
        // A segment parallel to an edge and outside it (q < 0) can never enter.
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        const double r = q[i] / p[i];
        // Negative p enters through the edge and raises t0; positive p leaves and lowers t1.
        if (p[i] < 0.0)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
        if (t0 > t1)
            return false;
    }
    // The start is copied because x1 and y1 are overwritten before x2 and y2 are derived from it.
    const double ox = x1, oy = y1;
    x1 = ox + t0 * dx;
    y1 = oy + t0 * dy;
    x2 = ox + t1 * dx;
    y2 = oy + t1 * dy;
    return true;
}

void PaintGeometry::drawClipped(PaintPen& pen, const QRect& clip, double x1, double y1, double x2, double y2) {
    if (!clipSegment(x1, y1, x2, y2, clip))
        return;
    pen.drawLine(int(std::lround(x1)), int(std::lround(y1)), int(std::lround(x2)), int(std::lround(y2)));
}

void PaintGeometry::drawAnnotation(const PaintPen& pen, int x, int y, const QString& text) {
    QPainter* painter = pen.painter();
    if (!painter)
        return;
    const QString shown = text.left(kAnnotationMaxLength);
    // The copy keeps the figure's own style, so an annotation stays solid on a dotted figure.
    PaintPen solid = pen;
    solid.setStyle(PaintPen::kSolid);
    const int width = QFontMetrics(painter->font()).horizontalAdvance(shown);
    solid.drawText(QRect(x, y, width, kAnnotationHeight), Qt::AlignLeft | Qt::AlignVCenter, shown);
}

void PaintGeometry::drawSlopeAngle(const PaintPen& pen, int x1, int y1, int x2, int y2, int decimals, int negativeLift) {
    const double angle = slopeAngle(pixelSlope(x1, y1, x2, y2));
    const int y = angle < 0.0 ? y1 - negativeLift : y1;
    // Example: decimals 2 and an angle of 45.02 give "D:45.02'".
    drawAnnotation(pen, x1, y, QString::asprintf("D:%3.*f'", decimals, angle));
}
