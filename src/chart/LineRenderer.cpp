/*
 * Draws a formula's line operations. render reads the line record, resolves its colour, and picks
 * a painter by the record's style. Styles FML_STYLE_NODRAW and -7 still take their palette
 * position but draw nothing. Colour sticks and volume bars are columns and boxes measured from the
 * zero row and built from PixelShapes. The remaining styles are polylines stroked with a QPen and
 * split at missing values. Volume bars judge rise and fall from the formula's O and C series when
 * the engine has both, and from the pane's bars otherwise.
 */
#include "chart/LineRenderer.h"

#include <QPainter>

#include <algorithm>

#include "chart/ChartPaintStyle.h"
#include "chart/OutputStyle.h"
#include "chart/PixelShapes.h"

namespace {

constexpr int kColourStickStyle = 2;
constexpr int kVolumeStyle = 4;
// Style drawn as a one-pixel polyline in the chart's parameter colour.
constexpr int kOverlayColourStyle = -8;
// Style that keeps its palette position but is not drawn.
constexpr int kHiddenStyle = -7;

bool valid(float v) { return v != FMLInvalidValue; }

// A series the formula obtained from the chart, or null.
const float* contextSeries(FmlContext* ctx, const char* name, int length) {
    FmlArgument* arg = fml_get_argument(ctx, name);
    // A series shorter than the requested length counts as absent, so indexing by bar stays inside
    // it.
    if (!arg || fml_argument_data_count(arg) < length)
        return nullptr;
    return fml_argument_data_number(arg);
}

}  // namespace

void LineRenderer::render(const RenderTarget& target, FmlOp op) {
    FmlOpLine record{};
    if (!fml_ctx_op_line(target.ctx, &record, op))
        return;
    // Resolved before the style checks, so a hidden or undrawable output still takes its palette
    // position.
    const QColor colour = OutputStyle::resolve(record.head);
    const int style = record.head.style;
    if (style == FML_STYLE_NODRAW || style == kHiddenStyle || !record.values || !target.scale.usable())
        return;
    switch (style) {
    case kColourStickStyle:
        renderColourSticks(target, record.values, record.head.bars);
        break;
    case kVolumeStyle:
        renderVolumeBars(target, record.values, record.head.bars);
        break;
    case kOverlayColourStyle:
        renderPolyline(target, record.values, record.head.bars,
                       OutputStyle::thin(ChartPaintStyle::parameterColour(target.ctx)));
        break;
    default:
        renderPolyline(target, record.values, record.head.bars, OutputStyle::pen(record.head, colour));
        break;
    }
}

void LineRenderer::renderColourSticks(const RenderTarget& target, const float* values, int length) {
    const PaneScale& scale = target.scale;
    // Row of the value 0; each stick runs from this row up or down to its value's row.
    const int zero = int(scale.row(0.0f));
    const int end = target.visitEnd(length);
    for (int bar = target.visitBegin(); bar < end; ++bar) {
        const float v = values[bar];
        if (!valid(v))
            continue;
        // Positive values take the rising colour; zero and negative values take the falling
        // colour.
        const QColor& colour = v > 0.0f ? ChartPaintStyle::rising() : ChartPaintStyle::falling();
        PixelShapes::column(target.painter, scale.centre(target.slot(bar)), zero, int(scale.row(v)), colour);
    }
}

// Coloured by the bar's own open and close: hollow red when it rose (or
// closed unchanged above the previous close), solid green otherwise.
void LineRenderer::renderVolumeBars(const RenderTarget& target, const float* values, int length) {
    const PaneScale& scale = target.scale;
    const float* opens = contextSeries(target.ctx, "O", length);
    const float* closes = contextSeries(target.ctx, "C", length);
    // The pane's bars are used only when they cover at least length bars.
    const KDataSet* bars = target.bars && int(target.bars->size()) >= length ? target.bars : nullptr;
    // Unlike candle bodies, volume bars are not forced to an odd width.
    const int width = int(std::max(1.0f, scale.bar_width - scale.bar_gap));
    const int zero = int(scale.row(0.0f));

    float previousClose = 0.0f;
    const int end = target.visitEnd(length);
    for (int bar = target.visitBegin(); bar < end; ++bar) {
        float o = FMLInvalidValue, c = FMLInvalidValue;
        if (opens && closes) {
            o = opens[bar];
            c = closes[bar];
        } else if (bars) {
            o = (*bars)[size_t(bar)].open;
            c = (*bars)[size_t(bar)].close;
        }
        const bool rising = o < c || (o == c && c > previousClose);
        // previousClose is updated before the volume check, so a bar without a volume value still
        // sets the close that the next bar compares against.
        previousClose = c;
        const float v = values[bar];
        if (!valid(v))
            continue;
        const int y = int(scale.row(v));
        // The box spans from the zero row to the value row in either direction. Example: zero row
        // 200 and value row 150 give top 150 and height 50.
        const int top = std::min(y, zero);
        const int height = std::max(1, std::abs(zero - y));
        // With an even width such as 4, the pixels run from centre - 2 to centre + 1.
        const int left = scale.centre(target.slot(bar)) - width / 2;
        if (rising)
            PixelShapes::outline(target.painter, left, top, width, height, ChartPaintStyle::rising());
        else
            PixelShapes::fill(target.painter, left, top, width, height, ChartPaintStyle::falling());
    }
}

// Runs of valid values are drawn one by one; a missing value ends a run,
// so no segment ever bridges a gap. Points sit in pixel centres.
void LineRenderer::renderPolyline(const RenderTarget& target, const float* values, int length, const QPen& pen) {
    const PaneScale& scale = target.scale;
    QPainter* painter = target.painter;
    // save and restore keep the pen and brush set here from leaking into later renderers.
    painter->save();
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    std::vector<QPointF>& run = PixelShapes::pointBuffer();
    // flush draws the pending run, a single point as a dot and longer runs as a polyline, then
    // empties the run for the next one.
    auto flush = [&]() {
        if (run.size() == 1)
            painter->drawPoint(run[0]);
        else if (run.size() > 1)
            painter->drawPolyline(run.data(), int(run.size()));
        run.clear();
    };
    const int end = target.visitEnd(length);
    for (int bar = target.visitBegin(); bar < end; ++bar) {
        const float v = values[bar];
        if (!valid(v)) {
            // A missing value closes the current run, so the next valid value starts a new one.
            flush();
            continue;
        }
        // Half-pixel offsets place each point in the middle of its pixel.
        run.emplace_back(qreal(scale.centre(target.slot(bar))) + 0.5, qreal(int(scale.row(v))) + 0.5);
    }
    // Draws the run still open when the walk ends.
    flush();
    painter->restore();
}
