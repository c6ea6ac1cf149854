// Builds the daily history of an index security from its constituents: the
// day's return is the float-cap weighted return of the members (each against
// its own reference close, so ex-dates do not drag the index), volumes and
// amounts are summed, and the level is walked back from the index's anchor.
#pragma once

#include <vector>

#include "HistoryTypes.h"
#include "MarketFactors.h"
#include "Universe.h"

namespace vadizada {

class IndexAggregator {
public:
    IndexAggregator(const Universe& universe, const MarketFactors& factors) : u_(universe), f_(factors) {}

    // Bars of the days [from, factors.lastIndex()] of index security `index`.
    void build(int index, int from, std::vector<DayBar>& out) const;

    // Per-day sums over members, reused by the live market to seed every
    // index at once: weighted return numerators and denominators, volume and
    // amount, for days [from, last].
    struct Sums {
        std::vector<double> num, den, sum;
        std::vector<int64_t> vol;
        void reset(size_t n) {
            num.assign(n, 0);
            den.assign(n, 0);
            sum.assign(n, 0);
            vol.assign(n, 0);
        }
    };
    static void addMember(const std::vector<DayBar>& bars, int barsFrom, int from, double floatShares, Sums& sums);
    // Index bars from sums (level walked back from the anchor).
    void barsFromSums(const Security& index, int indexNo, int from, const Sums& sums, std::vector<DayBar>& out) const;

private:
    const Universe& u_;
    const MarketFactors& f_;
};

}  // namespace vadizada
