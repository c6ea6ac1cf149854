#pragma once

#include <array>
#include <cstdint>

#include "vadizada.h"

// Counts the securities of a board into the twelve buckets of the rise/fall
// distribution, in display order: 涨停, >8%, 6-8%, 4-6%, 2-4%, 0-2% (rises),
// then 0-2%, 2-4%, 4-6%, 6-8%, >8%, 跌停 (falls).
//
// A security at its upper (lower) limit price counts as 涨停 (跌停) whatever
// its change rate (ST stocks stop at 5 %, ChiNext and STAR at 20 %). The
// others fall into the bucket of their change rate, each bucket holding its
// upper bound (exactly 2 % is "0-2%"). Flat, suspended and not yet priced
// securities are in no bucket. Reads close, rise_limit, fall_limit, rf_rate
// and suspended; allocates nothing.
class RiseFallCounter {
public:
    static constexpr int kBuckets = 12;
    using Counts = std::array<uint32_t, kBuckets>;

    struct Totals {
        uint32_t rise = 0;
        uint32_t flat = 0;
        uint32_t fall = 0;
    };

    static Totals count(const QuoteRealTimeMarket* records, uint32_t n, Counts& counts);

private:
    static int bucketOf(const QuoteRealTimeMarket& r);
};
