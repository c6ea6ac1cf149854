/*
 * Draws text outputs on a chart pane. It puts a number at a price on each bar, one string at a
 * price on each bar, and one string at a fixed fractional place in the pane. Each method fetches
 * its record and resolves its colour. It returns before touching the painter when the record or
 * its data is missing. prepareText then saves the painter and sets the font and pen, and every
 * path that calls it ends with painter->restore(), so each save has exactly one matching restore.
 */
#include "chart/TextRenderer.h"

#include <QFontMetrics>
#include <QPainter>

#include "chart/ChartPaintStyle.h"
#include "chart/ValueText.h"
#include "chart/OutputStyle.h"

namespace {

bool valid(float v) { return v != FMLInvalidValue; }

// Sets the label font and the text colour; the caller restores the painter.
QFontMetrics prepareText(QPainter* painter, const QColor& colour) {
    painter->save();
    painter->setFont(ChartPaintStyle::labelFont());
    painter->setPen(colour);
    return painter->fontMetrics();
}

}  // namespace

void TextRenderer::renderNumber(const RenderTarget& target, FmlOp op) {
    FmlOpNumber record{};
    if (!fml_ctx_op_number(target.ctx, &record, op))
        return;
    const QColor colour = OutputStyle::resolve(record.head);
    const PaneScale& scale = target.scale;
    if (!scale.usable() || !record.numbers || !record.prices)
        return;
    QPainter* painter = target.painter;
    const QFontMetrics metrics = prepareText(painter, colour);
    const int end = target.visitEnd(record.head.bars);
    for (int bar = target.visitBegin(); bar < end; ++bar) {
        const float number = record.numbers[bar], price = record.prices[bar];
        if (!valid(number) || !valid(price))
            continue;
        // Always three decimals; ValueText::fixed writes a value that rounds to zero without a
        // minus sign.
        const QString text = ValueText::fixed(double(number), 3);
        // Centres the text horizontally on the bar; the point's y is the text baseline, placed at
        // the price's row.
        const int x = scale.centre(target.slot(bar)) - metrics.horizontalAdvance(text) / 2;
        painter->drawText(QPointF(x, scale.row(price)), text);
    }
    painter->restore();
}

void TextRenderer::renderString(const RenderTarget& target, FmlOp op) {
    FmlOpString record{};
    if (!fml_ctx_op_string(target.ctx, &record, op))
        return;
    const QColor colour = OutputStyle::resolve(record.head);
    const PaneScale& scale = target.scale;
    if (!scale.usable() || !record.prices || !record.text || !*record.text)
        return;
    QPainter* painter = target.painter;
    const QFontMetrics metrics = prepareText(painter, colour);
    const QString text = QString::fromUtf8(record.text);
    // The text is the same on every bar, so its half-width is measured once outside the loop.
    const int half = metrics.horizontalAdvance(text) / 2;
    const int end = target.visitEnd(record.head.bars);
    for (int bar = target.visitBegin(); bar < end; ++bar) {
        const float price = record.prices[bar];
        // Unlike numbers, a string is also skipped where its price is exactly 0.
        if (!valid(price) || price == 0.0f)
            continue;
        painter->drawText(QPointF(scale.centre(target.slot(bar)) - half, scale.row(price)), text);
    }
    painter->restore();
}

void TextRenderer::renderFixString(const RenderTarget& target, FmlOp op) {
    FmlOpFixString record{};
    if (!fml_ctx_op_fix_string(target.ctx, &record, op))
        return;
    const QColor colour = OutputStyle::resolve(record.head);
    if (!record.text || !*record.text || !valid(record.x) || !valid(record.y))
        return;
    const QRect& rect = target.scale.rect;
    QPainter* painter = target.painter;
    prepareText(painter, colour);
    // x and y are fractions of the pane rect: x 0.5 and y 0.25 on a 400×200 rect at the origin put
    // the baseline start at (200, 50).
    painter->drawText(QPointF(rect.left() + rect.width() * qreal(record.x), rect.top() + rect.height() * qreal(record.y)),
                      QString::fromUtf8(record.text));
    painter->restore();
}
