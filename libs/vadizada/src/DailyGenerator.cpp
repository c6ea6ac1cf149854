/*
 * Builds one security's daily bars by walking backwards from the last calendar index, starting at
 * the anchor price and deriving each earlier close from that day's drawn return. The constructor
 * fixes the index range [first_, last_] and a per-security trend growth. plannedEvents draws at
 * most one corporate event per calendar year in that range. generate consumes the planned events
 * during its backward walk and turns each one into the price step of its ex-date. Every draw is
 * hashed from the seed, a salt and the day, so the only state carried between days is the walk
 * itself.
 */
#include "DailyGenerator.h"

#include <algorithm>
#include <cmath>

#include "ChinaTime.h"
#include "Random.h"
#include "TradingCalendar.h"

namespace vadizada {

namespace {
// Salts keep the hash streams of different quantities apart for the same seed and day.
enum Salt : uint64_t { kReturn = 1, kRegime, kGap, kHigh, kLow, kVolume, kDividend, kAmount };
}

DailyGenerator::DailyGenerator(const MarketFactors& factors, const Security& security)
    : f_(factors), s_(security), last_(factors.lastIndex()) {
    const auto& cal = TradingCalendar::instance();
    // A listDate of 0 or below means no listing date, so the bars start at the history start.
    const int listed = security.listDate > 0 ? cal.indexOf(dayOfDate(security.listDate)) : 0;
    // Clamped so first_ never exceeds last_, which leaves at least the last day in range.
    first_ = std::min(last_, std::max(MarketFactors::historyStartIndex(), listed));
    // Annual trend growth: 0.05 plus 0.08 times a draw from the security's seed. generate spreads
    // it over 250 trading days a year.
    growth_ = 0.05 + 0.08 * normalOf(hashOf(security.seed, 0x47524F57));
}

// Knots sit every 40 indices and are interpolated in the exponent. For example, index 100 is block
// 2 with frac 0.5, halfway between knots 2 and 3.
double DailyGenerator::regime(int index) const {
    // Volatility regimes of about two months, interpolated between knots.
    const int block = index / 40;
    const double frac = (index % 40) / 40.0;
    const double a = normalOf(hashOf(s_.seed, kRegime, static_cast<uint64_t>(block)));
    const double b = normalOf(hashOf(s_.seed, kRegime, static_cast<uint64_t>(block + 1)));
    return std::exp(0.3 * (a + (b - a) * frac));
}


// Rounds to the nearest tick multiple; for example, tick 0.01 turns 10.237 into 10.24.
double DailyGenerator::roundTick(double v) const { return fastRound(v / s_.tick) * s_.tick; }

void DailyGenerator::plannedEvents(int from, std::vector<std::pair<int, DividendEvent>>& out) const {
    out.clear();
    if (s_.info.type != QUOTE_SECURITY_STOCK) return;
    const auto& cal = TradingCalendar::instance();
    int y0, y1, m, d;
    civilFromDays(cal.dayAt(std::max(from, first_)), y0, m, d);
    civilFromDays(cal.dayAt(last_), y1, m, d);
    const int listedYear = s_.listDate / 10000;
    for (int y = y0; y <= y1; ++y) {
        if (y <= listedYear) continue;
        const uint64_t h = hashOf(s_.seed, kDividend, static_cast<uint64_t>(y));
        const double u = unitOf(h);
        // Earnings shrink by 6% for each year before the final year; three years back, eps is
        // scaled by exp(-0.18), about 0.835.
        const double eps = s_.eps * std::exp(-0.06 * (y1 - y));
        // A year keeps its event only when u is at most 0.7 for a positive eps, otherwise at most
        // 0.08.
        if (u > (eps > 0 ? 0.7 : 0.08)) continue;
        // The ex-date is the index for 1 June plus 0 to 39 trading days taken from higher bits of
        // the same hash.
        const int index = cal.indexOf(daysFromCivil(y, 6, 1)) + static_cast<int>((h >> 20) % 40);
        // An event on the first bar is skipped because its record date and pre-close need the
        // previous day.
        if (index <= std::max(from, first_) || index > last_) continue;
        DividendEvent e;
        e.date = dateOfDay(cal.dayAt(index));
        e.recordDate = dateOfDay(cal.dayAt(index - 1));
        Stream r(h);
        // Cash is 15% to 55% of eps, rounded to 0.001 and at least 0.01.
        if (eps > 0) e.cash = std::max(0.01, std::round(eps * (0.15 + 0.4 * r.unit()) * 1000.0) / 1000.0);
        if (r.unit() < 0.12) e.bonusShares = r.range(1, 10) / 10.0;
        if (r.unit() < 0.02) e.rightsShares = r.range(1, 3) / 10.0;
        if (e.cash < 0.005 && e.bonusShares == 0 && e.rightsShares == 0) continue;
        out.emplace_back(index, e);
    }
}

void DailyGenerator::generate(int from, std::vector<DayBar>& out, std::vector<DividendEvent>* events, bool shape) const {
    out.clear();
    if (events) events->clear();
    from = std::max(from, first_);
    if (from > last_) return;
    std::vector<std::pair<int, DividendEvent>> planned;
    plannedEvents(from, planned);
    size_t nextEvent = planned.size();  // walked backwards

    out.resize(static_cast<size_t>(last_ - from + 1));
    const auto& cal = TradingCalendar::instance();
    const double minPrice = s_.info.type == QUOTE_SECURITY_BOND ? 50.0 : std::max(s_.tick * 50, 0.2);
    const double lim = s_.limitRate;
    // close holds day t's close; each iteration derives the close of day t-1 from it.
    double close = s_.anchorPrice;
    // Regime knots are shared by 40 days; the trend target moves by a
    // constant factor a day: both are stepped rather than recomputed.
    int knot = INT32_MIN;
    double knotA = 0, knotB = 0;
    double target = s_.anchorPrice;
    // Walking back divides out one day's growth; growth 0.05 gives a factor of exp(-0.0002).
    const double targetStep = std::exp(-growth_ / 250.0);
    for (int t = last_; t >= from; --t) {
        DayBar& bar = out[static_cast<size_t>(t - from)];
        if (shape) bar.date = dateOfDay(cal.dayAt(t));
        bar.close = static_cast<float>(close);
        if (t / 40 != knot) {
            knot = t / 40;
            knotA = std::exp(0.3 * normalOf(hashOf(s_.seed, kRegime, static_cast<uint64_t>(knot))));
            knotB = std::exp(0.3 * normalOf(hashOf(s_.seed, kRegime, static_cast<uint64_t>(knot + 1))));
        }
        const double frac = (t % 40) / 40.0;
        const double reg = knotA + (knotB - knotA) * frac;
        const double r0 = s_.beta * f_.market(t) + 0.7 * f_.industry(s_.industry, t) +
                          s_.volatility * f_.volScale(t) * reg *
                              fastNormalOf(hashOf(s_.seed, kReturn, static_cast<uint64_t>(t)));
        const double gap = close / target - 1.0;
        // Mean reversion adds 1% of log(close/target). For gaps under 0.3 a third-order series
        // replaces log1p; gap 0.1 gives 0.1 - 0.005 + 0.000333 ≈ 0.0953.
        double r = r0 + 0.01 * (std::fabs(gap) < 0.3 ? gap - 0.5 * gap * gap + gap * gap * gap / 3.0 : std::log1p(gap));
        target *= targetStep;
        // The cap stays 3% inside the limit so the derived previous close keeps today's close
        // within the band; with no limit it is ±15%.
        const double cap = lim > 0 ? lim * 0.97 : 0.15;
        r = std::clamp(r, -cap, cap);
        double ref = std::max(minPrice, roundTick(close / (1.0 + r)));
        if (lim > 0) {
            // Tick rounding can leave today's close beyond the limit computed from ref, so ref
            // moves to the nearest tick whose limit reaches it; the next line handles the down
            // limit the same way.
            if (close > roundTick(ref * (1 + lim)) + 1e-9) ref = std::ceil(close / (1 + lim) / s_.tick - 1e-9) * s_.tick;
            if (close < roundTick(ref * (1 - lim)) - 1e-9) ref = std::floor(close / (1 - lim) / s_.tick + 1e-9) * s_.tick;
        }
        double prevClose = ref;
        while (nextEvent > 0 && planned[nextEvent - 1].first > t) --nextEvent;
        // On an ex-date ref becomes the ex-right reference price. The real previous close is
        // recovered by inverting ref = (prev - cash + 0.75·prev·rights) / k. For example, ref 10,
        // bonus 0.3 and cash 0.5 give k 1.3 and prev 13.5.
        if (nextEvent > 0 && planned[nextEvent - 1].first == t) {
            DividendEvent e = planned[nextEvent - 1].second;
            const double k = 1.0 + e.bonusShares + e.rightsShares;
            double prev = (ref * k + e.cash) / (1.0 + 0.75 * e.rightsShares);
            prev = roundTick(prev);
            // The rights price is rounded to cents after prev was tick-rounded, so refPrice is
            // recomputed from the rounded values.
            e.rightsPrice = e.rightsShares > 0 ? std::round(0.75 * prev * 100.0) / 100.0 : 0.0;
            e.preClose = prev;
            e.refPrice = (prev - e.cash + e.rightsPrice * e.rightsShares) / k;
            ref = e.refPrice;
            prevClose = prev;
            if (events) events->push_back(e);
            --nextEvent;
        }
        bar.preClose = static_cast<float>(ref);
        // The intraday range widens with the day's move; r0 = 0.02 multiplies sigma by 1.4.
        const double sigma = s_.volatility * f_.volScale(t) * (1.0 + std::fabs(r0) * 20.0);
        const double up = lim > 0 ? roundTick(ref * (1 + lim)) : 1e12;
        const double dn = lim > 0 ? roundTick(ref * (1 - lim)) : 0.0;
        if (shape) {
            const double gap = 0.3 * sigma * normalOf(hashOf(s_.seed, kGap, static_cast<uint64_t>(t)));
            const double open = std::clamp(roundTick(ref * (1 + gap)), dn, up);
            const double hiBase = std::max(open, close), loBase = std::min(open, close);
            // The high is at least max(open, close) and at most the up limit; the low mirrors this
            // down to the down limit.
            const double hi = std::clamp(
                roundTick(hiBase * (1 + 0.45 * sigma * std::fabs(normalOf(hashOf(s_.seed, kHigh, t))))), hiBase, up);
            const double lo = std::clamp(
                roundTick(loBase * (1 - 0.45 * sigma * std::fabs(normalOf(hashOf(s_.seed, kLow, t))))), dn, loBase);
            bar.open = static_cast<float>(open);
            bar.high = static_cast<float>(hi);
            bar.low = static_cast<float>(lo);
        } else {
            bar.open = bar.high = bar.low = bar.close;
        }
        const double move = std::fabs(close / ref - 1.0);
        const double z = fastNormalOf(hashOf(s_.seed, kVolume, static_cast<uint64_t>(t)));
        const double lognormal = 1.0 + 0.3 * z + 0.045 * z * z;  // exp(0.3 z), second order
        double turnover = s_.turnover * f_.activity(t) * lognormal * (0.6 + move / std::max(0.004, s_.volatility) * 0.4);
        turnover = std::min(turnover, 0.6);
        const double lot = s_.info.type == QUOTE_SECURITY_BOND ? 10.0 : 100.0;
        // Volume is whole lots, 100 shares or 10 for bonds, and at least one lot.
        const double vol = std::max(lot, fastRound(static_cast<double>(s_.floatShares) * turnover / lot) * lot);
        bar.vol = static_cast<int64_t>(vol);
        const double mid = shape ? (bar.open + bar.high + bar.low + bar.close) / 4.0 : (ref + close) / 2.0;
        bar.sum = fastRound(vol * mid);
        // On an ex-date the next day's close is the unadjusted pre-close, not the reference price.
        close = std::max(minPrice, prevClose);
    }
    // Events were collected newest first.
    if (events) std::reverse(events->begin(), events->end());
}

}  // namespace vadizada
