/*
 * Maps each quote record to a bucket index and tallies buckets and rise, flat and fall totals in
 * one pass. Limit prices are tested first, then change-rate steps.
 */
#include "models/RiseFallCounter.h"

namespace {

// Limit prices are on the 0.01 tick; half a tick absorbs float rounding.
constexpr float kHalfTick = 0.005f;
constexpr int kLimitUp = 0;
constexpr int kLimitDown = 11;
constexpr int kFlat = -1;
constexpr int kNotTrading = -2;

// 0 for (0, 2 %], 1 for (2 %, 4 %], ... 4 above 8 %.
int stepOf(float magnitude) {
    if (magnitude <= 0.02f) return 0;
    if (magnitude <= 0.04f) return 1;
    if (magnitude <= 0.06f) return 2;
    if (magnitude <= 0.08f) return 3;
    return 4;
}

}  // namespace

int RiseFallCounter::bucketOf(const QuoteRealTimeMarket& r) {
    if (r.suspended || r.close <= 0.0f) return kNotTrading;
    // Limits are tested before the rate, so a limit hit wins: close 10.995 against rise_limit
    // 11.00 still counts as limit-up.
    if (r.rise_limit > 0.0f && r.close >= r.rise_limit - kHalfTick) return kLimitUp;
    if (r.fall_limit > 0.0f && r.close <= r.fall_limit + kHalfTick) return kLimitDown;
    // For example, rf_rate 0.05 is step 2 and gives bucket 3, and -0.05 gives bucket 8.
    if (r.rf_rate > 0.0f) return 5 - stepOf(r.rf_rate);  // rises: 5 is 0-2%, 1 is >8%
    if (r.rf_rate < 0.0f) return 6 + stepOf(-r.rf_rate);  // falls: 6 is 0-2%, 10 is >8%
    return kFlat;
}

RiseFallCounter::Totals RiseFallCounter::count(const QuoteRealTimeMarket* records, uint32_t n, Counts& counts) {
    counts.fill(0);
    Totals totals;
    if (!records) return totals;
    for (uint32_t i = 0; i < n; ++i) {
        const int bucket = bucketOf(records[i]);
        if (bucket >= 0) {
            ++counts[size_t(bucket)];
            // Buckets 0 to 5 are the rise side, limit-up included, and 6 to 11 are the fall side.
            if (bucket < 6) ++totals.rise;
            else ++totals.fall;
        } else if (bucket == kFlat) {
            ++totals.flat;
        }
    }
    return totals;
}
