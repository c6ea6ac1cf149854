#pragma once

#include "chart/RenderTarget.h"

// Sticks (operation type 2), rectangles (10) and literal-number lines (8).
class ShapeRenderer {
public:
    static void renderStick(const RenderTarget& target, FmlOp op);
    static void renderRect(const RenderTarget& target, FmlOp op);
    static void renderLiteralNumber(const RenderTarget& target, FmlOp op);

    // Stick width in pixels for a width factor: never below one pixel.
    static int stickWidth(float barWidth, float barGap, float factor);
};
