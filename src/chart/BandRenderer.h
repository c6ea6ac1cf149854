#pragma once

#include "chart/RenderTarget.h"

// Band outputs (operation type 6): the area between two series, in colour
// 1 where the first lies above the second and colour 2 where it lies below.
class BandRenderer {
public:
    static void render(const RenderTarget& target, FmlOp op);
};
