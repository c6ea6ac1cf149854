#pragma once

#include "chart/RenderTarget.h"

// Candles (operation type 11) and, for style -11, the price-area form of
// the minute chart.
class KLineRenderer {
public:
    static void render(const RenderTarget& target, FmlOp op);

    // Body width of a candle: the slot without its gap, made odd so the
    // wick sits in the middle; at least one pixel.
    static int bodyWidth(float barWidth, float barGap);

private:
    static void renderCandles(const RenderTarget& target, const FmlOpKLine& record);
    static void renderPriceArea(const RenderTarget& target, const FmlOpKLine& record);
};
