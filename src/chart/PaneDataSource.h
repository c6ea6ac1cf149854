#pragma once

#include "chart/KData.h"
#include "voridedeze.h"

// The chart's side of the formula engine: the host function "DYNAINFO" and
// the miss callback that serves a pane's formula the names it reads from
// the pane's data set.
class PaneDataSource {
public:
    // user: the chart's current-data pointer (const KDataSet* const*).
    // n = 3: p_close of bar 0 (for minute data the day's previous close);
    // n = 11: avg_price of the last bar. Fails without bars or for other n.
    static int dynaInfo(void* user, int argc, FmlArgument* const* args);

    // user: the pane (CTXData*). Returns 1 for a served name, else 0.
    static int missCallback(void* user, FmlContext* ctx, FmlArgument* arg, const char* name);
};
