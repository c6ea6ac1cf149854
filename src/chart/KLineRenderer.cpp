/*
 * Draws formula K-line operations. render reads the operation record from the engine context and
 * sends it to one of two painters: the price area for style -11, or candles otherwise. Candles are
 * built from PixelShapes fills on whole pixels, hollow when rising and solid when falling, over
 * the bar range the RenderTarget visits. The price area collects its points in the shared
 * per-thread point buffer, closes them down to the pane's bottom for a gradient fill, and strokes
 * only the original points as the line. Both paths take their colours through
 * OutputStyle::resolve, so uncoloured outputs keep their palette positions.
 */
#include "chart/KLineRenderer.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>

#include "chart/ChartPaintStyle.h"
#include "chart/OutputStyle.h"
#include "chart/PixelShapes.h"

namespace {

// Record style that selects the price-area form instead of candles.
constexpr int kPriceAreaStyle = -11;
// Record style that paints rising and falling candles alike in the chart's parameter colour.
constexpr int kOverlayColourStyle = -9;

// Missing values in engine series carry FMLInvalidValue and are compared exactly.
bool valid(float v) { return v != FMLInvalidValue; }

}  // namespace

void KLineRenderer::render(const RenderTarget& target, FmlOp op) {
    FmlOpKLine record{};
    // A record the engine cannot return leaves nothing to draw.
    if (!fml_ctx_op_k_line(target.ctx, &record, op))
        return;
    if (record.head.style == kPriceAreaStyle) {
        renderPriceArea(target, record);
        return;
    }
    OutputStyle::resolve(record.head);  // keeps the palette in step; candles use fixed colours
    // Candles need all four price series and a scale with a range and an area; a record missing
    // any series pointer draws nothing.
    if (target.scale.usable() && record.high && record.open && record.low && record.close)
        renderCandles(target, record);
}

int KLineRenderer::bodyWidth(float barWidth, float barGap) {
    // Example: width 9 with gap 1 gives 8, which drops to 7 so the wick column has three pixels on
    // each side; width 8.5 gives int(7.5) = 7, which is kept as it is.
    const int w = int(std::max(1.0f, barWidth - barGap));
    return std::max(1, (w % 2 == 1) ? w : w - 1);
}

void KLineRenderer::renderCandles(const RenderTarget& target, const FmlOpKLine& record) {
    const PaneScale& scale = target.scale;
    QColor up = ChartPaintStyle::rising();
    QColor down = ChartPaintStyle::falling();
    if (record.head.style == kOverlayColourStyle)
        up = down = ChartPaintStyle::parameterColour(target.ctx);
    const int body = bodyWidth(scale.bar_width, scale.bar_gap);
    const int half = body / 2;

    // Close of the last valid bar drawn, used for the flat-bar rule. It starts at 0, so a flat
    // first bar with a positive close counts as rising.
    float previousClose = 0.0f;
    const int end = target.visitEnd(record.head.bars);
    for (int bar = target.visitBegin(); bar < end; ++bar) {
        const float o = record.open[bar], c = record.close[bar];
        const float h = record.high[bar], l = record.low[bar];
        // A bar with any missing price is skipped and does not update previousClose.
        if (!valid(o) || !valid(c) || !valid(h) || !valid(l))
            continue;
        // A flat bar (open equals close) counts as rising only when its close is above the
        // previous valid bar's close.
        const bool rising = o < c || (o == c && c > previousClose);
        previousClose = c;
        const int x = scale.centre(target.slot(bar));
        // Rows grow downward, so a higher price has a smaller row; rows are truncated to whole
        // pixels.
        const int yO = int(scale.row(o)), yC = int(scale.row(c));
        const int yH = int(scale.row(h)), yL = int(scale.row(l));
        const int top = rising ? yC : yO;
        // The close row is the top of a rising body; a height of at least one pixel keeps a flat
        // body visible as a line.
        const int height = std::max(1, rising ? yO - yC : yC - yO);
        const QColor& colour = rising ? up : down;

        if (rising)
            PixelShapes::outline(target.painter, x - half, top, body, height, colour);
        else
            PixelShapes::fill(target.painter, x - half, top, body, height, colour);
        // Upper wick from the high row to the row just above the body; it is skipped when the high
        // lies inside the body.
        if (yH < top)
            PixelShapes::column(target.painter, x, yH, top - 1, colour);
        // Lower wick from the first row below the body down to the low row.
        if (yL >= top + height)
            PixelShapes::column(target.painter, x, top + height, yL, colour);
    }
}

// The minute price as a line over a gradient area down to the pane's
// bottom. It takes the first two palette colours: the line is the first.
// Points sit in pixel centres so that the line stays sharp.
void KLineRenderer::renderPriceArea(const RenderTarget& target, const FmlOpKLine& record) {
    // Both palette calls come before the early returns, so the palette moves on by two positions
    // even when nothing is drawn.
    const QColor lineColour = OutputStyle::resolve(FmlOpHead{});
    OutputStyle::resolve(FmlOpHead{});
    const PaneScale& scale = target.scale;
    // The price is read from the record's high series.
    if (!scale.usable() || !record.high)
        return;
    std::vector<QPointF>& points = PixelShapes::pointBuffer();
    const int end = target.visitEnd(record.head.bars);
    for (int bar = target.visitBegin(); bar < end; ++bar) {
        const float v = record.high[bar];
        if (valid(v))
            points.emplace_back(qreal(scale.centre(target.slot(bar))) + 0.5, qreal(int(scale.row(v))) + 0.5);
    }
    if (points.empty())
        return;
    const qreal bottom = scale.bottomEdge();
    // The line uses only the first lineCount points. The two points added next close the polygon
    // along the bottom edge, from the last x back to the first.
    const size_t lineCount = points.size();
    points.emplace_back(points[lineCount - 1].x(), bottom);
    points.emplace_back(points[0].x(), bottom);

    QPainter* painter = target.painter;
    // save and restore undo the pen, brush and gradient, so the next renderer starts from the
    // caller's painter state.
    painter->save();
    // A vertical gradient from the pane's top to its bottom edge.
    QLinearGradient gradient(0, scale.rect.top(), 0, bottom);
    gradient.setColorAt(0, QColor(30, 57, 100, 150));
    gradient.setColorAt(1, QColor(0, 0, 0, 10));
    painter->setPen(Qt::NoPen);
    painter->setBrush(gradient);
    painter->drawPolygon(points.data(), int(points.size()), Qt::WindingFill);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(OutputStyle::thin(lineColour));
    // Only the first lineCount points are stroked, so the closing edges along the bottom are
    // filled but not drawn as line.
    painter->drawPolyline(points.data(), int(lineCount));
    painter->restore();
}
