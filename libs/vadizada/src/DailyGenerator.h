// Generates the daily history of one security (stocks, funds, bonds)
// backwards from its anchor close on the last generated day: each day's
// return loads on the market and industry factors plus its own noise with
// clustered volatility, is pulled gently towards a long-run trend, respects
// the price limits and the tick, and crosses ex-dates of dividends, bonus
// shares and rights issues. Every draw is addressed by (security, day), so
// any tail of the history can be built alone and always equal.
#pragma once

#include <vector>

#include "HistoryTypes.h"
#include "MarketFactors.h"
#include "Security.h"

namespace vadizada {

class DailyGenerator {
public:
    DailyGenerator(const MarketFactors& factors, const Security& security);

    // First calendar index that has a bar (listing or history start).
    int firstIndex() const { return first_; }
    // Bars of the days [from, factors.lastIndex()], ascending. With
    // shape = false open, high and low equal the close (index building).
    void generate(int from, std::vector<DayBar>& out, std::vector<DividendEvent>* events, bool shape = true) const;

    // The events with ex-dates in [from, last], ascending (amounts only; the
    // prices come from generate()).
    void plannedEvents(int from, std::vector<std::pair<int, DividendEvent>>& out) const;

private:
    double regime(int index) const;
    double roundTick(double v) const;

    const MarketFactors& f_;
    const Security& s_;
    int first_;
    int last_;
    double growth_;
};

}  // namespace vadizada
