/*
 * Builds the painters' scale from a pane and answers whether there is anything to map and how many
 * rows a unit of value takes. BarGeometry::forSlots derives bar width and gap from a pane width
 * and slot count.
 */
#include "chart/PaneScale.h"

#include <algorithm>

#include "chart/CTXData.h"

PaneScale PaneScale::of(const CTXData& pane) {
    PaneScale scale;
    scale.max = pane.max;
    scale.min = pane.min;
    scale.rect = pane.rect;
    scale.bar_width = pane.bar_width;
    scale.bar_gap = pane.bar_gap;
    return scale;
}

bool PaneScale::usable() const {
    // The largest float. A max at -kEmpty or a min at kEmpty marks an empty extreme.
    constexpr float kEmpty = 3.4028235e38f;
    return max > -kEmpty && min < kEmpty && max >= min && rect.width() > 0 && rect.height() > 0;
}

float PaneScale::factor() const {
    if (max == min)
        return 1.0f;
    return float(rect.height()) / (max - min);
}

BarGeometry BarGeometry::forSlots(int rectWidth, int slotCount) {
    BarGeometry g;
    const int count = std::max(slotCount, 1);
    g.bar_gap = 1.0f;
    // Example: width 400 and 50 slots give (400 - 50) / 50 = 7, so width 7 with gap 1. Width 100
    // and 200 slots give gap 0 and width 0.5.
    const float w = float(rectWidth - count) / float(count);
    if (w >= 1.0f) {
        g.bar_width = w;
    } else {
        g.bar_gap = 0.0f;
        g.bar_width = float(rectWidth) / float(count);
    }
    g.bar_width = std::min(g.bar_width, float(rectWidth / 8) - g.bar_gap);
    return g;
}
