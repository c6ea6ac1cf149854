/*
 * Maps each operation type number to its renderer and drives the painting. renderAll restarts the
 * palette and walks the engine's operations in sequence. render checks the target and then calls
 * the renderer that forType finds. targetFor builds a RenderTarget from a pane's scale, window and
 * data set. install registers, for each type below ChartPainters::kOperationTypes, a template
 * adapter that builds that target and calls render, or null where kByType holds no renderer.
 */
#include "chart/OutputRenderers.h"

#include <array>
#include <initializer_list>
#include <utility>

#include "chart/BandRenderer.h"
#include "chart/CTXData.h"
#include "chart/ChartPainters.h"
#include "chart/IconRenderer.h"
#include "chart/KLineRenderer.h"
#include "chart/LineRenderer.h"
#include "chart/ShapeRenderer.h"
#include "chart/TextRenderer.h"

namespace {

// Indexed by operation type; the null entries at 0 and 4 draw nothing.
const std::array<OutputRenderers::Renderer, 12> kByType = {
    nullptr,                              // 0
    &LineRenderer::render,                // 1 line
    &ShapeRenderer::renderStick,          // 2 stick
    &TextRenderer::renderNumber,          // 3 number
    nullptr,                              // 4
    &TextRenderer::renderString,          // 5 string
    &BandRenderer::render,                // 6 band
    &IconRenderer::render,                // 7 icon
    &ShapeRenderer::renderLiteralNumber,  // 8 literal number
    &TextRenderer::renderFixString,       // 9 fixed string
    &ShapeRenderer::renderRect,           // 10 rect
    &KLineRenderer::render,               // 11 K-line
};

}  // namespace

OutputRenderers::Renderer OutputRenderers::forType(int type) {
    // Negative types and types past the table have no renderer.
    if (type < 0 || type >= int(kByType.size()))
        return nullptr;
    return kByType[size_t(type)];
}

void OutputRenderers::render(int type, const RenderTarget& target, FmlOp op) {
    // Without a context or a painter nothing is drawn.
    if (!target.ctx || !target.painter)
        return;
    if (Renderer renderer = forType(type))
        renderer(target, op);
}

void OutputRenderers::renderAll(const RenderTarget& target) {
    // Restarting the palette first makes uncoloured outputs take colours from the palette's start
    // on every paint.
    ChartPainters::resetPalette();
    const int count = fml_ctx_op_count(target.ctx, -1);
    for (int i = 0; i < count; ++i) {
        int type = 0;
        FmlOp op = nullptr;
        // Operations the engine cannot return are skipped; the walk goes on with the next index.
        if (fml_ctx_op_seq_get(target.ctx, i, &type, &op))
            render(type, target, op);
    }
}

RenderTarget OutputRenderers::targetFor(FmlContext* ctx, QPainter* painter, const CTXData& pane, int first, int last) {
    RenderTarget target;
    target.ctx = ctx;
    target.painter = painter;
    target.scale = PaneScale::of(pane);
    target.first = first;
    target.last = last;
    target.bars = pane.kdata;
    return target;
}

namespace {

// The chart's renderer seam passes the pane itself; one adapter per type.
template <int Type>
void renderPaneOperation(FmlContext* ctx, QPainter* painter, const CTXData& pane, int first, int last, FmlOp op) {
    OutputRenderers::render(Type, OutputRenderers::targetFor(ctx, painter, pane, first, last), op);
}

// Expands to one registration per type. The initializer_list only carries the pack expansion, and
// each of its elements is 0 through the comma operator.
template <int... Types>
void registerAll(std::integer_sequence<int, Types...>) {
    (void)std::initializer_list<int>{
        (ChartPainters::registerOutputRenderer(
             Types, OutputRenderers::forType(Types) ? &renderPaneOperation<Types> : nullptr),
         0)...};
}

}  // namespace

// Types without a renderer are registered with a null adapter.
void OutputRenderers::install() { registerAll(std::make_integer_sequence<int, ChartPainters::kOperationTypes>()); }
