/*
 * Computes an index's daily bars from its members' generated bars. addMember folds each member's
 * days into per-day Sums, where slot k is day from + k; barsFromSums then turns the sums into bars
 * by walking the level back from the index's anchor price on the last day. build runs a
 * DailyGenerator for every non-index member before calling barsFromSums once, so the sums must be
 * complete before the bars are made.
 */
#include "IndexAggregator.h"

#include <algorithm>
#include <cmath>

#include "ChinaTime.h"
#include "DailyGenerator.h"
#include "Random.h"
#include "StopSignal.h"
#include "TradingCalendar.h"

namespace vadizada {

void IndexAggregator::addMember(const std::vector<DayBar>& bars, int barsFrom, int from, double floatShares, Sums& sums) {
    for (size_t i = 0; i < bars.size(); ++i) {
        const int t = barsFrom + static_cast<int>(i);
        if (t < from) continue;
        const size_t k = static_cast<size_t>(t - from);
        if (k >= sums.num.size()) break;
        const DayBar& b = bars[i];
        if (b.preClose <= 0) continue;
        const double w = floatShares * b.preClose;
        sums.num[k] += w * (b.close / b.preClose - 1.0);
        sums.den[k] += w;
        sums.vol[k] += b.vol;
        sums.sum[k] += b.sum;
    }
}

void IndexAggregator::barsFromSums(const Security& index, int indexNo, int from, const Sums& sums,
                                   std::vector<DayBar>& out) const {
    (void)indexNo;
    const auto& cal = TradingCalendar::instance();
    const int last = f_.lastIndex();
    // n is zero when from lies after the last index, which leaves out empty.
    const size_t n = static_cast<size_t>(std::max(0, last - from + 1));
    out.resize(n);
    double level = index.anchorPrice;
    // Runs from the last day backwards: the anchor is the last close, and each day's preClose is
    // its close divided by (1 + r). That preClose becomes the close of the day before. Example:
    // anchor 3000 and r = 0.02 give preClose 3000 / 1.02 ≈ 2941.18. A day where no member
    // contributed has r = 0, so the level stays flat.
    for (int t = last; t >= from; --t) {
        const size_t k = static_cast<size_t>(t - from);
        const double r = sums.den[k] > 0 ? sums.num[k] / sums.den[k] : 0.0;
        const double prev = level / (1.0 + r);
        DayBar& b = out[k];
        b.date = dateOfDay(cal.dayAt(t));
        b.close = static_cast<float>(std::round(level * 100.0) / 100.0);
        b.preClose = static_cast<float>(std::round(prev * 100.0) / 100.0);
        // The intraday shape of an index is its own: the members' highs do
        // not happen at one moment.
        const double sigma = 0.008 * f_.volScale(t);
        // The open, high and low come from hashes of the index seed and the day, so every build
        // repeats them. The open leans a quarter of the day's return toward the close, and high
        // and low widen the open–close range by a multiple of sigma.
        const double open = prev * (1 + 0.25 * r + 0.2 * sigma * normalOf(hashOf(index.seed, 11, t)));
        const double hi = std::max(open, level) * (1 + 0.4 * sigma * std::fabs(normalOf(hashOf(index.seed, 12, t))));
        const double lo = std::min(open, level) * (1 - 0.4 * sigma * std::fabs(normalOf(hashOf(index.seed, 13, t))));
        b.open = static_cast<float>(std::round(open * 100.0) / 100.0);
        b.high = static_cast<float>(std::round(hi * 100.0) / 100.0);
        b.low = static_cast<float>(std::round(lo * 100.0) / 100.0);
        // Rounding to cents can leave high below the open or close, or low above them; these lines
        // restore low ≤ open, close ≤ high.
        b.high = std::max({b.high, b.open, b.close});
        b.low = std::min({b.low, b.open, b.close});
        b.vol = sums.vol[k];
        b.sum = sums.sum[k];
        level = prev;
    }
}

void IndexAggregator::build(int index, int from, std::vector<DayBar>& out) const {
    const Security& s = u_.at(index);
    // Days before the history start never get bars, whatever from the caller asks for.
    from = std::max(from, MarketFactors::historyStartIndex());
    const int last = f_.lastIndex();
    Sums sums;
    sums.reset(static_cast<size_t>(std::max(0, last - from + 1)));
    std::vector<DayBar> bars;
    bars.reserve(static_cast<size_t>(last - from + 1));
    int visited = 0;
    for (int m : u_.constituents(index)) {
        // Every 16th member checks for a stop request; on a stop the index is built from the
        // members summed so far.
        if (++visited % 16 == 0 && stopRequested()) break;
        const Security& member = u_.at(m);
        if (member.isIndex()) continue;
        DailyGenerator g(f_, member);
        // Generation begins at the later of from and the member's first day, and addMember
        // receives that start so the member's bar 0 lines up with it.
        const int start = std::max(from, g.firstIndex());
        g.generate(start, bars, nullptr, false);
        addMember(bars, start, from, static_cast<double>(member.floatShares), sums);
    }
    barsFromSums(s, index, from, sums, out);
}

}  // namespace vadizada
