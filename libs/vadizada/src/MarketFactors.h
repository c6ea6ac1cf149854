// The common drivers of the generated history: a market return with
// volatility clustering (GARCH) and one return per industry, per trading day
// of the calendar up to the last generated day. Every stock's daily return
// loads on them, so stocks move together and indices built from stocks
// move like markets.
#pragma once

#include <cstdint>
#include <vector>

namespace vadizada {

class MarketFactors {
public:
    MarketFactors(uint64_t seed, int lastIndex);

    int lastIndex() const { return lastIndex_; }
    int firstIndex() const { return firstIndex_; }
    // Calendar trading-day index of the first generated day (2005-01-04).
    static int historyStartIndex();

    double market(int index) const { return at(market_, index); }
    double industry(int industry, int index) const;
    // Market volatility relative to its long-run level (about 1).
    double volScale(int index) const { return at(volScale_, index, 1.0); }
    // Market-wide activity multiplier of volume.
    double activity(int index) const { return at(activity_, index, 1.0); }

private:
    double at(const std::vector<float>& v, int index, double fallback = 0.0) const;

    int firstIndex_;
    int lastIndex_;
    std::vector<float> market_;
    std::vector<float> volScale_;
    std::vector<float> activity_;
    std::vector<std::vector<float>> industries_;
};

}  // namespace vadizada
