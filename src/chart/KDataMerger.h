#pragma once

#include "chart/KData.h"
#include "vadizada.h"

// Turns K-line and minute replies into bars and merges them into a data set
// by time. Holds the scratch buffers it reuses, so after warm-up a reply of
// a known size costs no allocation.
class KDataMerger {
public:
    // Bars of a K-line reply, oldest first; p_close of the first is its own open.
    void convert(const QuoteKPoints& k, KDataSet& out) const;
    // Bars of a minute reply; p_close of the first is the day's previous close.
    void convert(const QuoteMinPoints& m, KDataSet& out) const;

    // Merges the new bars into the set (rules in the implementation).
    void merge(KDataSet& set, const KDataSet& incoming);

    // Bar 0 gets its own close, every other bar the close of the bar before.
    static void recomputePrevClose(KDataSet& set);

    // Rebuilds an overlaid set to the length of set 0, walking both by time:
    // set-0 bars without a counterpart become missing bars.
    void align(const KDataSet& base, KDataSet& overlay);

    // ((year - 1900) * 100 + month) * 100 + day of the China calendar date:
    // a bar's day is the market's day wherever the terminal runs.
    static int32_t chinaDate(int64_t seconds);

private:
    KDataSet m_scratch;
};
