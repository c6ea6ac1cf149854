#pragma once

#include <QPen>

#include "chart/RenderTarget.h"

// Line outputs (operation type 1): the plain outputs of a formula, drawn
// by style as a polyline broken at missing values, as colour sticks from
// the zero line (2), as volume bars (4) or in the overlay colour (-8).
class LineRenderer {
public:
    static void render(const RenderTarget& target, FmlOp op);

private:
    static void renderColourSticks(const RenderTarget& target, const float* values, int length);
    static void renderVolumeBars(const RenderTarget& target, const float* values, int length);
    static void renderPolyline(const RenderTarget& target, const float* values, int length, const QPen& pen);
};
