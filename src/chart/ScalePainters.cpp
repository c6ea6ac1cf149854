/*
 * Paints pane frames. The K-line scale draws a grid with labels on both sides, plus arrows at the
 * window's highest high and lowest low. The minute scale is first made symmetric about a base
 * price, then draws value labels on the left and percent change against the base on the right.
 * Every grid rule goes through rule(), which fills a rectangle instead of stroking whenever that
 * gives the same pixels. paintMScale returns the symmetric scale it painted.
 */
#include "chart/ScalePainters.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

#include "chart/ChartPaintStyle.h"
#include "chart/ScaleLayout.h"
#include "chart/ValueText.h"

namespace {

QPen gridPen(qreal width, Qt::PenStyle style = Qt::SolidLine) {
    QPen pen(ChartPaintStyle::grid());
    pen.setWidthF(width);
    pen.setStyle(style);
    return pen;
}

// A solid one-pixel rule on an unscaled, aliased painter covers exactly the
// pixels of its end points' row or column; filling them is far cheaper than
// stroking and gives the same pixels. Any other painter strokes.
bool fillsRules(const QPainter* painter) {
    // Fill and stroke match only with no antialiasing, a transform that is at most a translation,
    // and whole-pixel offsets.
    return !painter->testRenderHint(QPainter::Antialiasing) &&
           painter->worldTransform().type() <= QTransform::TxTranslate &&
           painter->worldTransform().dx() == std::trunc(painter->worldTransform().dx()) &&
           painter->worldTransform().dy() == std::trunc(painter->worldTransform().dy());
}

void rule(QPainter* painter, int x1, int y1, int x2, int y2) {
    const QPen& pen = painter->pen();
    // Only solid, one-pixel, solid-brush pens take the fill path; dotted lines and the two-pixel
    // base line are stroked.
    if (pen.style() == Qt::SolidLine && pen.widthF() == 1.0 && pen.brush().style() == Qt::SolidPattern &&
        fillsRules(painter)) {
        // A QRect built from two corners includes both, so a horizontal rule is one pixel tall and
        // right - left + 1 wide.
        painter->fillRect(QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2), std::max(y1, y2))),
                          pen.color());
        return;
    }
    painter->drawLine(x1, y1, x2, y2);
}

void horizontal(QPainter* painter, const QRect& rect, int y) { rule(painter, rect.left(), y, rect.right(), y); }

void vertical(QPainter* painter, const QRect& rect, int x) {
    rule(painter, x, rect.top(), x, rect.top() + rect.height());
}

}  // namespace

void ScalePainters::paintKScale(const ScaleInput& input) {
    const PaneScale& scale = input.scale;
    // Without a painter or a usable scale, nothing is drawn.
    if (!input.painter || !scale.usable())
        return;
    QPainter* painter = input.painter;
    painter->save();
    painter->setFont(ChartPaintStyle::labelFont());
    const ScaleLayout layout(scale, input.levels, painter->fontMetrics(), ChartPaintStyle::labelColumnWidth());
    // Label decimals are derived from the visible range and passed along with the security's
    // decimals.
    const int paneDecimals = ValueText::rangeDecimals(double(scale.max) - double(scale.min));
    QString previous;
    for (int line = 0; line < layout.lineCount(); ++line) {
        painter->setPen(gridPen(1.0));
        horizontal(painter, scale.rect, layout.row(line));
        const QString text = ValueText::scaleLabel(layout.value(line), input.name, input.decimals, paneDecimals);
        // A price range narrower than the lines keeps the security's
        // decimals: a label that would repeat the one above is left out.
        if (text == previous)
            continue;
        previous = text;
        painter->setPen(ChartPaintStyle::flat());
        painter->drawText(layout.leftBox(line), Qt::AlignRight | Qt::AlignVCenter, text);
        painter->drawText(layout.rightBox(line), Qt::AlignLeft | Qt::AlignVCenter, text);
    }
    painter->setPen(gridPen(1.0));
    vertical(painter, scale.rect, scale.rect.left());
    vertical(painter, scale.rect, scale.rect.right());
    // Extreme marks are drawn only in the pane named "KLINE".
    if (input.name == QLatin1String("KLINE"))
        paintExtremeMarks(input);
    painter->restore();
}

// Highest high and lowest low of the window, marked with an arrow pointing
// at their bar; a mark that would leave the pane flips to the other side.
void ScalePainters::paintExtremeMarks(const ScaleInput& input) {
    FmlOpKLine record{};
    if (!input.ctx || !fml_ctx_op_k_line(input.ctx, &record, nullptr) || !record.high || !record.low)
        return;
    const int begin = std::max(input.begin, 0);
    // The window end is inclusive and is clamped to the record's last bar.
    const int end = std::min(input.end, record.head.bars - 1);
    int highBar = -1, lowBar = -1;
    for (int bar = begin; bar <= end; ++bar) {
        const float h = record.high[bar], l = record.low[bar];
        // A strict comparison keeps the earliest bar among equal highs or lows; invalid values are
        // skipped.
        if (h != FMLInvalidValue && (highBar < 0 || h > record.high[highBar]))
            highBar = bar;
        if (l != FMLInvalidValue && (lowBar < 0 || l < record.low[lowBar]))
            lowBar = bar;
    }
    if (highBar < 0 || lowBar < 0)
        return;

    // A show number of 0 means the whole window, as in the chart's own layout.
    const int slotCount = input.kShowNumber > 0 ? input.kShowNumber : input.end - input.begin + 1;
    const PaneScale& scale = input.scale;
    const BarGeometry geometry = BarGeometry::forSlots(scale.rect.width(), slotCount);
    QPainter* painter = input.painter;
    const QFontMetrics metrics = painter->fontMetrics();
    // Half the text box height. Example: ascent 11 and descent 3 give 7 + 1 = 8, so a 16-pixel box
    // is centred on the value's row.
    const int half = (metrics.ascent() + metrics.descent()) / 2 + metrics.descent() / 2;
    painter->setPen(ChartPaintStyle::flat());
    auto markX = [&](int bar) {
        // Centre of the bar's slot, counted from the window begin.
        return int((geometry.bar_width + geometry.bar_gap) * float(bar - input.begin) + float(scale.rect.left()) +
                   geometry.bar_width / 2.0f);
    };
    auto drawMark = [&](int bar, float value, bool preferLeft) {
        const int x = markX(bar);
        const int y = int(scale.row(value));
        const QString number = ValueText::fixed(value, input.decimals);
        const QString leftText = number + QStringLiteral("→");
        const QString rightText = QStringLiteral("←") + number;
        const int leftWidth = metrics.horizontalAdvance(leftText);
        const int rightWidth = metrics.horizontalAdvance(rightText);
        // The high is placed left of its bar when the text fits inside the left edge, otherwise
        // right. The low is placed right unless it would pass the right edge.
        const bool left = preferLeft ? x - leftWidth >= scale.rect.left() : x + rightWidth > scale.rect.right();
        if (left)
            painter->drawText(QRect(x - leftWidth, y - half, leftWidth, half * 2), Qt::AlignRight | Qt::AlignVCenter,
                              leftText);
        else
            painter->drawText(QRect(x, y - half, rightWidth, half * 2), Qt::AlignLeft | Qt::AlignVCenter, rightText);
    };
    drawMark(highBar, record.high[highBar], true);
    drawMark(lowBar, record.low[lowBar], false);
}

float ScalePainters::minuteBase(FmlContext* ctx, const PaneScale& scale) {
    FmlArgument* arg = ctx ? fml_get_argument(ctx, "_CC") : nullptr;
    const float* data = arg ? fml_argument_data_number(arg) : nullptr;
    // The base is the first "_CC" value when present, non-zero and valid; otherwise it is the
    // middle of the scale.
    if (data && fml_argument_data_count(arg) > 0 && data[0] != 0.0f && data[0] != FMLInvalidValue)
        return data[0];
    return (scale.max - scale.min) / 2.0f + scale.min;
}

void ScalePainters::makeSymmetric(float& max, float& min, float base, float minimumHalf) {
    // Example: base 10, max 10.3, min 9.9, minimumHalf 0.02 give d = 0.3, so the scale becomes 9.7
    // to 10.3.
    const float d = std::max({std::fabs(min - base), std::fabs(max - base), minimumHalf});
    max = base + d;
    min = base - d;
}

// A price pane's lines keep at least one price step (the security's last
// decimal) apart, so no two of its labels read alike; the base line lies
// in the middle, (levels + 1) / 2 lines above and below it.
float ScalePainters::minimumHalfRange(const QString& paneName, int decimals, int levels) {
    if (!ValueText::isPricePane(paneName))
        return 0.0f;
    // Integer halving. Example: decimals 2 with levels 5 gives 0.01 × 3 = 0.03; levels 4 gives
    // 0.01 × 2 = 0.02.
    return float(std::pow(10.0, -std::clamp(decimals, 0, 6)) * double((std::max(levels, 0) + 1) / 2));
}

PaneScale ScalePainters::paintMScale(const ScaleInput& input) {
    PaneScale scale = input.scale;
    if (!input.painter || !scale.usable())
        return scale;
    const float base = minuteBase(input.ctx, scale);
    makeSymmetric(scale.max, scale.min, base, minimumHalfRange(input.name, input.decimals, input.levels));

    QPainter* painter = input.painter;
    painter->save();
    painter->setFont(ChartPaintStyle::labelFont());
    const ScaleLayout layout(scale, input.levels, painter->fontMetrics(), ChartPaintStyle::labelColumnWidth());
    const int baseLine = layout.lineCount() / 2;
    const int last = layout.lineCount() - 1;
    // Used only as the tolerance for snapping the middle line onto the base.
    const float step = (scale.max - scale.min) / float(layout.lineCount() - 1);
    const int paneDecimals = ValueText::rangeDecimals(double(scale.max) - double(scale.min));
    QString previous;
    for (int line = 0; line < layout.lineCount(); ++line) {
        if (line == baseLine)
            painter->setPen(gridPen(2.0));
        else if (line == 0 || line == last)
            painter->setPen(gridPen(1.0));
        else
            painter->setPen(gridPen(1.0, Qt::DotLine));
        horizontal(painter, scale.rect, layout.row(line));

        // The middle line lies on the base up to rounding; it reads exactly 0.00%.
        float value = layout.value(line);
        if (std::fabs(value - base) < step * 1e-3f)
            value = base;
        // Lines above the base take the rising colour, lines below take the falling colour.
        const QColor& colour = line == baseLine  ? ChartPaintStyle::flat()
                               : line < baseLine ? ChartPaintStyle::rising()
                                                 : ChartPaintStyle::falling();
        painter->setPen(colour);
        const QString text = ValueText::scaleLabel(value, input.name, input.decimals, paneDecimals);
        // A repeated left label is skipped, but its percent label on the right is still drawn.
        if (text != previous)
            painter->drawText(layout.leftBox(line), Qt::AlignRight | Qt::AlignVCenter, text);
        previous = text;
        if (base != 0.0f)
            painter->drawText(layout.rightBox(line), Qt::AlignLeft | Qt::AlignVCenter,
                              ValueText::percentChange(value, base));
    }
    // Nine vertical rules at eighths of the width: solid at both edges and at the middle, dotted
    // between.
    for (int j = 0; j <= 8; ++j) {
        const bool solid = j == 0 || j == 4 || j == 8;
        painter->setPen(gridPen(1.0, solid ? Qt::SolidLine : Qt::DotLine));
        vertical(painter, scale.rect, int(scale.rect.left() + j * (scale.rect.width() * 0.125)));
    }
    painter->restore();
    return scale;
}
