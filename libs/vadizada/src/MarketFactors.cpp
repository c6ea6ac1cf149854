/*
 * Builds the seeded daily factor series over calendar indices, from five days before history start
 * up to lastIndex. A GARCH(1,1) variance drives the market return and volatility scale, and also
 * scales the 30 industry series. at() maps a calendar index onto these series and returns a
 * fallback outside them.
 */
#include "MarketFactors.h"

#include <algorithm>
#include <cmath>

#include "ChinaTime.h"
#include "Random.h"
#include "TradingCalendar.h"

namespace vadizada {

int MarketFactors::historyStartIndex() {
    return TradingCalendar::instance().indexOf(daysFromCivil(2005, 1, 4));
}

MarketFactors::MarketFactors(uint64_t seed, int lastIndex)
    : firstIndex_(historyStartIndex() - 5), lastIndex_(std::max(lastIndex, historyStartIndex())) {
    const size_t n = static_cast<size_t>(lastIndex_ - firstIndex_ + 1);
    market_.resize(n);
    volScale_.resize(n);
    activity_.resize(n);
    // GARCH(1,1) with a long-run daily volatility of 1.3 %.
    const double longRun = 0.013 * 0.013;
    // omega = 0.000169 × 0.02 ≈ 3.38e-6, which makes longRun the variance's mean level.
    const double alpha = 0.08, beta = 0.90, omega = longRun * (1 - alpha - beta);
    double h = longRun, prev = 0;
    Stream s(hashOf(seed, 0x4D4B54));
    for (size_t i = 0; i < n; ++i) {
        // Today's variance reacts to yesterday's return.
        h = omega + alpha * prev * prev + beta * h;
        const double r = std::sqrt(h) * s.normal() + 0.0002;
        // Daily market returns are clamped to ±9 %.
        market_[i] = static_cast<float>(std::clamp(r, -0.09, 0.09));
        // At long-run variance this is 1; four times that variance gives 2.
        volScale_[i] = static_cast<float>(std::sqrt(h / longRun));
        activity_[i] = static_cast<float>(std::exp(0.15 * s.normal()) * (0.7 + 0.3 * std::sqrt(h / longRun)));
        prev = r;
    }
    industries_.resize(30);
    for (int k = 0; k < 30; ++k) {
        // Each industry draws from its own stream, so industry series are independent of one
        // another.
        Stream si(hashOf(seed, 0x494E44, static_cast<uint64_t>(k)));
        auto& v = industries_[static_cast<size_t>(k)];
        v.resize(n);
        double ar = 0;
        for (size_t i = 0; i < n; ++i) {
            // Slightly persistent sector swings: themes run for a while.
            ar = 0.1 * ar + 0.008 * si.normal() * volScale_[i];
            v[i] = static_cast<float>(ar);
        }
    }
}

double MarketFactors::at(const std::vector<float>& v, int index, double fallback) const {
    const int i = index - firstIndex_;
    if (i < 0 || i >= static_cast<int>(v.size())) return fallback;
    return v[static_cast<size_t>(i)];
}

double MarketFactors::industry(int industry, int index) const {
    // An unknown industry contributes no move.
    if (industry < 0 || industry >= static_cast<int>(industries_.size())) return 0.0;
    return at(industries_[static_cast<size_t>(industry)], index);
}

}  // namespace vadizada
