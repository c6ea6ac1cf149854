#pragma once

#include "chart/RenderTarget.h"

struct CTXData;

// Dispatch of a formula run's drawing operations to the renderer of their
// kind: 1 line, 2 stick, 3 number, 5 string, 6 band, 7 icon, 8 literal
// number, 9 fixed string, 10 rect, 11 K-line; every other type draws
// nothing.
class OutputRenderers {
public:
    using Renderer = void (*)(const RenderTarget& target, FmlOp op);

    static Renderer forType(int type);
    static void render(int type, const RenderTarget& target, FmlOp op);
    // Every operation of ctx in output order, with the palette restarted:
    // what one pane of an output layer paints.
    static void renderAll(const RenderTarget& target);

    // The target of one pane of a chart: its scale and the data set its
    // formula ran on.
    static RenderTarget targetFor(FmlContext* ctx, QPainter* painter, const CTXData& pane, int first, int last);

    // Registers one renderer per operation type with the chart's output
    // layers (ChartPainters).
    static void install();
};
