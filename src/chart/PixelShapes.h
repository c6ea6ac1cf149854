#pragma once

#include <QPointF>

#include <vector>

class QColor;
class QPainter;

// Axis-aligned shapes on whole pixels. They are filled, never stroked, so
// a shape covers exactly the pixels it names with or without antialiasing
// and at any device pixel ratio: a one-pixel candle stays one pixel.
class PixelShapes {
public:
    // Pixels left .. left + width - 1, top .. top + height - 1.
    static void fill(QPainter* painter, int left, int top, int width, int height, const QColor& colour);
    // The border of the same pixels, `line` pixels thick; a box too small
    // to be hollow is filled.
    static void outline(QPainter* painter, int left, int top, int width, int height, const QColor& colour,
                        int line = 1);
    // Column x from row y0 to row y1 inclusive, in either order.
    static void column(QPainter* painter, int x, int y0, int y1, const QColor& colour);

    // A per-thread point buffer that keeps its capacity between renders,
    // so polylines allocate nothing per bar.
    static std::vector<QPointF>& pointBuffer();
};
