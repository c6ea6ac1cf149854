// Fills real-time records for a set of market fields, and gives the sort key
// of a field.
#pragma once

#include <cstdint>

#include "LiveQuote.h"
#include "Security.h"

namespace vadizada {

class SnapshotFiller {
public:
    static void fill(QuoteRealTimeMarket& out, const Security& s, const LiveQuote& q, uint64_t fields, int64_t blockId);
    // Numeric sort key of a field (text fields use compareText).
    static double sortKey(int field, const Security& s, const LiveQuote& q);
    static bool isTextField(int field);
    static int compareText(int field, const Security& a, const Security& b);
};

}  // namespace vadizada
