#pragma once

#include <QRect>
#include <QString>

class PaintPen;

// Pixel geometry shared by the drawing figures: hit tolerances, lines that
// must be cut to the pane before they are stroked, and the annotation box.
class PaintGeometry {
public:
    // A body is hit within this many pixels, both ends included.
    static constexpr int kHitTolerance = 3;
    // Height of an annotation box; texts are at most this many characters.
    static constexpr int kAnnotationHeight = 18;
    static constexpr int kAnnotationMaxLength = 128;

    static bool withinTolerance(double distance);

    // Pixel slope through two points: dy / dx, or +-infinity for a vertical
    // pair (0 when the points coincide).
    static double pixelSlope(int x1, int y1, int x2, int y2);
    // The angle the figures annotate a slope with, in degrees, y growing
    // downwards: -atan(k) * 180 / 3.14 (the constant is part of the texts
    // users have always read).
    static double slopeAngle(double k);

    // Is (x, y) within tolerance of the segment (x1, y1)-(x2, y2): near its
    // line and inside its bounding box widened by the tolerance.
    static bool nearSegment(int x, int y, int x1, int y1, int x2, int y2);
    // Euclidean distance from (x, y) to the segment (x1, y1)-(x2, y2).
    static double distanceToSegment(double x, double y, double x1, double y1, double x2, double y2);
    // Is (x, y) within tolerance vertically of y = k * x + b.
    static bool nearLine(int x, int y, double k, double b);

    // Cuts the segment to the rectangle (edges included). False when nothing
    // of it lies inside. Far-away ends (steep lines meet the pane's side at
    // huge rows) are never handed to the painter.
    static bool clipSegment(double& x1, double& y1, double& x2, double& y2, const QRect& rect);
    // Strokes the part of the segment inside clip with the pen.
    static void drawClipped(PaintPen& pen, const QRect& clip, double x1, double y1, double x2, double y2);

    // Draws text (cut to the maximum length) in a box whose top-left corner
    // is (x, y), as wide as the text and kAnnotationHeight high, left-aligned
    // and vertically centred, with a solid pen of the figure's colour.
    static void drawAnnotation(const PaintPen& pen, int x, int y, const QString& text);
    // Annotates the slope angle of the line from (x1, y1) to (x2, y2) at the
    // start point as "D:" and the angle with `decimals` decimals, followed by
    // "'"; the box of a negative angle is lifted by `negativeLift` pixels.
    static void drawSlopeAngle(const PaintPen& pen, int x1, int y1, int x2, int y2, int decimals, int negativeLift = 0);
};
