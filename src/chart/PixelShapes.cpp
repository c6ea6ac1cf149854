/*
 * Draws rectangles, borders and one-pixel columns as integer fillRect calls, with outline and
 * column built on fill. It also hands out a cleared per-thread point buffer.
 */
#include "chart/PixelShapes.h"

#include <QColor>
#include <QPainter>

#include <algorithm>

void PixelShapes::fill(QPainter* painter, int left, int top, int width, int height, const QColor& colour) {
    if (width <= 0 || height <= 0)
        return;
    painter->fillRect(QRect(left, top, width, height), colour);
}

void PixelShapes::outline(QPainter* painter, int left, int top, int width, int height, const QColor& colour,
                          int line) {
    line = std::max(line, 1);
    // A box 2 pixels wide has no interior and is filled; at 3 pixels the four edges leave a
    // one-pixel hollow.
    if (width <= 2 * line || height <= 2 * line) {
        fill(painter, left, top, width, height, colour);
        return;
    }
    fill(painter, left, top, width, line, colour);
    fill(painter, left, top + height - line, width, line, colour);
    // The side edges skip the top and bottom rows, so no pixel is filled twice.
    fill(painter, left, top + line, line, height - 2 * line, colour);
    fill(painter, left + width - line, top + line, line, height - 2 * line, colour);
}

void PixelShapes::column(QPainter* painter, int x, int y0, int y1, const QColor& colour) {
    if (y0 > y1)
        std::swap(y0, y1);
    // The range is inclusive: rows 5 to 5 give a height of 1.
    fill(painter, x, y0, 1, y1 - y0 + 1, colour);
}

std::vector<QPointF>& PixelShapes::pointBuffer() {
    thread_local std::vector<QPointF> buffer;
    // The buffer is cleared on each call, so a caller must finish with it before another renderer
    // asks for it.
    buffer.clear();
    return buffer;
}
