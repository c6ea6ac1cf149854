#pragma once

#include <QRect>

struct CTXData;

// The scale of one pane as the painters read it: the value range, the
// rectangle it maps onto and the bar geometry. Kept apart from CTXData so
// that painters can be driven with explicit inputs.
struct PaneScale {
    float max = 0.0f;
    float min = 0.0f;
    QRect rect;
    float bar_width = 1.0f;
    float bar_gap = 0.0f;

    static PaneScale of(const CTXData& pane);

    // False for a pane whose outputs gave no value (the empty extremes are
    // kept) or that has no area: painters draw nothing then.
    bool usable() const;

    float pitch() const { return bar_width + bar_gap; }
    // Rows per value unit; 1 when the range is flat.
    float factor() const;
    // Row of value v: rect.top at max, rect.top + height at min.
    float row(float v) const { return (max - v) * factor() + float(rect.top()); }
    // Value shown at row y.
    float valueAt(float y) const { return max - (y - float(rect.top())) / factor(); }
    // Pixel column of the centre of window slot j.
    int centre(int slot) const { return int(float(rect.left()) + float(slot) * pitch() + bar_width / 2.0f); }
    // Row just below the rectangle, where the value min lies.
    int bottomEdge() const { return rect.top() + rect.height(); }
};

// Bar geometry of a pane of the given width showing `slots` bars: one pixel
// gap while every body keeps at least one pixel, no gap otherwise, and never
// wider than an eighth of the pane.
struct BarGeometry {
    float bar_width = 1.0f;
    float bar_gap = 0.0f;

    static BarGeometry forSlots(int rectWidth, int slotCount);
};
