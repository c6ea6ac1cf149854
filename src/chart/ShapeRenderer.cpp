/*
 * Draws three kinds of formula output onto a chart pane: vertical sticks between two prices,
 * rectangles spanning several bars, and a horizontal line at a constant value. Each render method
 * first fetches its operation record from the formula context with the matching fml_ctx_op_* call.
 * It then resolves the colour from the record head. It returns early when the pane scale is
 * unusable or a series it needs is null. Otherwise it walks the bars from visitBegin to
 * visitEnd(head.bars), mapping prices to pixel rows with scale.row and bar slots to x with
 * scale.centre.
 */
#include "chart/ShapeRenderer.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

#include "chart/OutputStyle.h"
#include "chart/PixelShapes.h"

namespace {

// FMLInvalidValue marks a bar without a value; any other float, zero included, counts as present.
bool valid(float v) { return v != FMLInvalidValue; }
// A condition holds only when it is non-zero and not the invalid marker, so an invalid condition
// skips the bar even though it is non-zero.
bool holds(float condition) { return condition != 0.0f && valid(condition); }

}  // namespace

int ShapeRenderer::stickWidth(float barWidth, float barGap, float factor) {
    // Example: barWidth 9, barGap 2, factor 0.5 gives 3.5, truncated to 3 pixels; a NaN or
    // infinite product, or one below 1, gives 1.
    const float w = (barWidth - barGap) * factor;
    return std::isfinite(w) ? std::max(1, int(w)) : 1;
}

void ShapeRenderer::renderStick(const RenderTarget& target, FmlOp op) {
    FmlOpStick record{};
    if (!fml_ctx_op_stick(target.ctx, &record, op))
        return;
    const QColor colour = OutputStyle::resolve(record.head);
    const PaneScale& scale = target.scale;
    if (!scale.usable() || !record.price1 || !record.price2 || !record.condition)
        return;
    const int width = stickWidth(scale.bar_width, scale.bar_gap, record.width);
    const int line = std::max(1, int(record.head.thickness));
    // A zero "empty" flag fills the stick; any other value draws only its outline, with a pen as
    // thick as the head's thickness (at least 1).
    const bool filled = record.empty == 0.0f;
    const int end = target.visitEnd(record.head.bars);
    for (int bar = target.visitBegin(); bar < end; ++bar) {
        const float p1 = record.price1[bar], p2 = record.price2[bar];
        if (!holds(record.condition[bar]) || !valid(p1) || !valid(p2))
            continue;
        const int y1 = int(scale.row(p1)), y2 = int(scale.row(p2));
        const int top = std::min(y1, y2);
        // At least one row high, so a bar whose two prices are equal still shows a line.
        const int height = std::max(1, std::abs(y2 - y1));
        // Centres the stick on the bar's slot: width 3 at centre 100 gives left 99.
        const int left = scale.centre(target.slot(bar)) - width / 2;
        if (filled)
            PixelShapes::fill(target.painter, left, top, width, height, colour);
        else
            PixelShapes::outline(target.painter, left, top, width, height, colour, line);
    }
}

void ShapeRenderer::renderRect(const RenderTarget& target, FmlOp op) {
    FmlOpRect record{};
    if (!fml_ctx_op_rect(target.ctx, &record, op))
        return;
    const QColor colour = OutputStyle::resolve(record.head);
    const PaneScale& scale = target.scale;
    if (!scale.usable() || !record.condition || !record.span || !record.price1 || !record.price2)
        return;
    QPainter* painter = target.painter;
    // Pen and brush are changed for every rectangle below, so the painter state is saved here and
    // restored after the loop.
    painter->save();
    // Only empty == 1 gives an outline; every other value gives a filled rectangle without a pen.
    if (record.empty == 1) {
        painter->setPen(OutputStyle::pen(record.head, colour));
        painter->setBrush(Qt::NoBrush);
    } else {
        painter->setPen(Qt::NoPen);
        painter->setBrush(OutputStyle::brush(colour));
    }
    const int end = target.visitEnd(record.head.bars);
    for (int bar = target.visitBegin(); bar < end; ++bar) {
        const float span = record.span[bar], p1 = record.price1[bar], p2 = record.price2[bar];
        // A span above 1e6 in magnitude is skipped, which keeps slot + int(span) within int range.
        if (!holds(record.condition[bar]) || !valid(span) || !valid(p1) || !valid(p2) || std::fabs(span) > 1e6f)
            continue;
        const int slot = target.slot(bar);
        // The rectangle runs from this bar's centre to the centre of the bar span slots away. For
        // example, slot 5 and span 3 go from centre(5) to centre(8). A negative span reaches left,
        // and min/max below normalise the corners.
        const qreal left = scale.centre(slot), right = scale.centre(slot + int(span));
        const qreal y1 = scale.row(p1), y2 = scale.row(p2);
        painter->drawRect(QRectF(QPointF(std::min(left, right), std::min(y1, y2)),
                                 QPointF(std::max(left, right), std::max(y1, y2))));
    }
    painter->restore();
}

void ShapeRenderer::renderLiteralNumber(const RenderTarget& target, FmlOp op) {
    FmlOpLiteralNumber record{};
    if (!fml_ctx_op_literal_number(target.ctx, &record, op))
        return;
    const QColor colour = OutputStyle::resolve(record.head);
    const PaneScale& scale = target.scale;
    // At least two slots are needed (last - first >= 1), or there is nothing to draw the line
    // across.
    if (!scale.usable() || !valid(record.value) || target.last - target.first < 1)
        return;
    // The row is truncated to whole pixels and offset by half a pixel so a one-pixel pen lands on
    // a single pixel row.
    const qreal y = qreal(int(scale.row(record.value))) + 0.5;
    QPainter* painter = target.painter;
    painter->save();
    painter->setPen(OutputStyle::pen(record.head, colour));
    // Spans slot 0 to slot last - first - 1: first 10 and last 15 give slots 0 to 4.
    painter->drawLine(QPointF(scale.centre(0) + 0.5, y), QPointF(scale.centre(target.last - target.first - 1) + 0.5, y));
    painter->restore();
}
