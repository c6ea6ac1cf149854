#pragma once

#include "chart/KData.h"
#include "chart/PaneScale.h"
#include "voridedeze.h"

class QPainter;

// Everything a formula-output renderer reads besides the operation itself:
// the context holding the records, the painter, the pane's scale and the
// window of bars to visit (first .. last - 1, absolute bar numbers). `bars`
// is the data set the formula ran on; it stands in for the "O" and "C"
// series when the formula did not read them. It may be null.
struct RenderTarget {
    FmlContext* ctx = nullptr;
    QPainter* painter = nullptr;
    PaneScale scale;
    int first = 0;
    int last = 0;
    const KDataSet* bars = nullptr;

    // The bars to visit for series of `length` values: the window limited
    // to the series, so a record shorter than the window is never overrun.
    int visitBegin() const { return first < 0 ? 0 : first; }
    int visitEnd(int length) const { return last < length ? last : length; }
    int slot(int bar) const { return bar - first; }
};
