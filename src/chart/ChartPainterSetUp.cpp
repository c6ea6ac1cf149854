/*
 * Adapts the chart's painter signatures to the input structs that the scale and crosshair painters
 * read, and registers them by name. Each adapter builds a ScaleInput or CrosshairInput from the
 * pane's PaneScale and the quote's decimals, then forwards the call to ScalePainters or
 * CrosshairPainter. installChartPainters puts the four adapters into ChartPainters' tables and
 * then lets OutputRenderers install its own entries.
 */
#include "chart/ChartPainterSetUp.h"

#include "chart/ChartPainters.h"
#include "chart/CrosshairPainter.h"
#include "chart/OutputRenderers.h"
#include "chart/ScalePainters.h"
#include "chart/ValueText.h"

namespace {

// Both scale adapters share this builder, so the K and minute scales always read the same fields.
// The decimals come from the quote's code info, not from the pane.
ScaleInput scaleInput(FmlContext* ctx, QPainter* painter, int levels, const CTXData& pane, int begin, int end,
                      int kShowNumber, const QString& name, const QuoteCodeInfo& codeInfo) {
    ScaleInput input;
    input.ctx = ctx;
    input.painter = painter;
    input.scale = PaneScale::of(pane);
    input.levels = levels;
    input.begin = begin;
    input.end = end;
    input.kShowNumber = kShowNumber;
    input.name = name;
    input.decimals = ValueText::decimalsOf(codeInfo);
    return input;
}

void kScale(FmlContext* ctx, QPainter* painter, int levels, CTXData& pane, int begin, int end, int kShowNumber,
            const QString& name, const QuoteCodeInfo& codeInfo) {
    ScalePainters::paintKScale(scaleInput(ctx, painter, levels, pane, begin, end, kShowNumber, name, codeInfo));
}

// The symmetric range is written back: the crosshair and the pointer
// mapping then use what the grid shows.
void mScale(FmlContext* ctx, QPainter* painter, int levels, CTXData& pane, int begin, int end, int kShowNumber,
            const QString& name, const QuoteCodeInfo& codeInfo) {
    // An unusable scale returns before anything is painted, so the pane's range is left as it was.
    if (!PaneScale::of(pane).usable())
        return;
    const PaneScale painted =
        ScalePainters::paintMScale(scaleInput(ctx, painter, levels, pane, begin, end, kShowNumber, name, codeInfo));
    // Only max and min are copied back from the painted scale; the rest of the pane is unchanged.
    pane.max = painted.max;
    pane.min = painted.min;
}

// Each variant gets its own template instance, so each registration receives a plain function
// pointer with the CrosshairPainter signature.
template <CrosshairPainter::Variant V>
void crosshair(FmlContext* ctx, QPainter* painter, const CTXData& pane, int mouseX, int mouseY, int, int,
               bool showLines, const QString& name, const QuoteCodeInfo& codeInfo) {
    CrosshairInput input;
    input.ctx = ctx;
    input.painter = painter;
    input.scale = PaneScale::of(pane);
    input.mouseX = mouseX;
    input.mouseY = mouseY;
    input.showLines = showLines;
    input.name = name;
    input.decimals = ValueText::decimalsOf(codeInfo);
    CrosshairPainter::paint(input, V);
}

}  // namespace

// Each call writes its own table entry keyed by name or type, so the order of these registrations
// does not matter.
void installChartPainters() {
    ChartPainters::registerScalePainter(QStringLiteral("KSCALES"), &kScale);
    ChartPainters::registerScalePainter(QStringLiteral("MSCALES"), &mScale);
    ChartPainters::registerCrosshairPainter(QStringLiteral("KCROSSHAIR"), &crosshair<CrosshairPainter::Variant::KLine>);
    ChartPainters::registerCrosshairPainter(QStringLiteral("MCROSSHAIR"), &crosshair<CrosshairPainter::Variant::Minute>);
    OutputRenderers::install();
}
