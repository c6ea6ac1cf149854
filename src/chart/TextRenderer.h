#pragma once

#include "chart/RenderTarget.h"

// Text outputs: numbers at prices (operation type 3), a text at prices
// (5) and a text at a fixed place in the pane (9).
class TextRenderer {
public:
    static void renderNumber(const RenderTarget& target, FmlOp op);
    static void renderString(const RenderTarget& target, FmlOp op);
    static void renderFixString(const RenderTarget& target, FmlOp op);
};
