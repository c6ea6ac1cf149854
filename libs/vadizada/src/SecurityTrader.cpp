/*
 * Simulates one security's trades through one trading day, each draw a hash of the seed, the
 * security's seed, the day index and the tick's coordinates, so a tick comes out the same whenever
 * it is computed. The constructor fixes the day's mean tick volume, tick volatility and an
 * optional news move. begin resets a TraderState to the previous close and its limits, nextTime
 * walks minutes and their tick counts to find the next tick time, and applyNext draws that tick's
 * price and volume. applyNext and applyForced both go through trade, which updates the state, the
 * minute bar and the TickOut.
 */
#include "SecurityTrader.h"

#include <algorithm>
#include <cmath>

#include "Random.h"
#include "TradingCalendar.h"

namespace vadizada {

namespace {
// Share of stocks with a news move on a given day.
constexpr double kNewsMoveRate = 0.02;
// How far (in standard deviations) a tick's draw must go to open a limit.
constexpr double kOpenDraw = 2.5;
}  // namespace

SecurityTrader::SecurityTrader(const Security& s, const DayContext& day, uint64_t seed)
    : s_(s), day_(day), seed_(hashOf(seed, s.seed, static_cast<uint64_t>(day.dayIndex))) {
    lot_ = s.info.type == QUOTE_SECURITY_BOND ? 10.0 : 100.0;
    const double activity = std::max(0.5, s.activity);
    // Mean tick volume: the day's expected float turnover over 240 minutes of activity ticks; 1.13
    // is about the mean of exp(0.5·N) in ticksIn. A float of 1e8 at turnover 0.01 and activity 5
    // gives about 737 shares.
    vbar_ = std::max(lot_, static_cast<double>(s.floatShares) * s.turnover / (240.0 * activity * 1.13));
    const double regime = std::exp(0.3 * normalOf(hashOf(seed_, 0x5247)));
    // Splits daily volatility over 240·activity ticks so their variances add up to the day's: 0.02
    // at activity 4 gives about 0.00065 per tick.
    sigmaTick_ = s.volatility * regime * day.volScale / std::sqrt(240.0 * activity);
    const uint64_t news = hashOf(seed_, 0x4E455753);
    if (s.limitRate > 0 && s.info.type == QUOTE_SECURITY_STOCK && unitOf(news) < kNewsMoveRate) {
        // The move starts in minutes 0..199, lasts 20..79 minutes, is upward with probability 0.6
        // and is one to two limit rates large, so it can carry the price to the limit.
        eventStart_ = static_cast<int>(unitOf(hashOf(news, 1)) * 200);
        eventLength_ = 20 + static_cast<int>(unitOf(hashOf(news, 2)) * 60);
        const double sign = unitOf(hashOf(news, 3)) < 0.6 ? 1.0 : -1.0;
        eventReturn_ = sign * s.limitRate * (1.0 + unitOf(hashOf(news, 4)));
    }
}

// A price at its limit stays sealed while the news move lasts, and after it
// opens only on a strong draw: the queue at the limit takes most orders.
double SecurityTrader::sealedPrice(const TraderState& st, int minute, double price, double draw) const {
    // eventDrift with one tick is non-zero exactly while the news move lasts.
    const bool newsOn = eventDrift(minute, 1) != 0.0;
    if (st.price >= st.riseLimit && price < st.riseLimit && (newsOn || draw > -kOpenDraw)) return st.riseLimit;
    if (st.price <= st.fallLimit && price > st.fallLimit && (newsOn || draw < kOpenDraw)) return st.fallLimit;
    return price;
}

double SecurityTrader::eventDrift(int minute, int ticksInMinute) const {
    if (eventStart_ < 0 || minute < eventStart_ || minute >= eventStart_ + eventLength_) return 0.0;
    // The news return is spread evenly over its minutes and ticks: 0.15 over 30 minutes of 4 ticks
    // is 0.00125 per tick.
    return eventReturn_ / (static_cast<double>(eventLength_) * std::max(1, ticksInMinute));
}

double SecurityTrader::roundTick(double v) const { return std::round(v / s_.tick) * s_.tick; }

void SecurityTrader::begin(TraderState& st, double preClose) const {
    st = TraderState{};
    st.price = preClose;
    st.preClose = static_cast<float>(preClose);
    if (s_.limitRate > 0) {
        // With a pre-close of 10.00 and a rate of 0.1 the limits are 11.00 and 9.00; with no limit
        // they stay at TraderState's defaults.
        st.riseLimit = static_cast<float>(roundTick(preClose * (1 + s_.limitRate)));
        st.fallLimit = static_cast<float>(roundTick(preClose * (1 - s_.limitRate)));
    }
}

int SecurityTrader::ticksIn(int minute) const {
    // U-shaped intensity: busy after the open and before the close.
    const double u = 0.7 + 1.2 * std::exp(-minute / 12.0) + 0.7 * std::exp(-(239 - minute) / 12.0);
    const double lambda = std::max(0.5, s_.activity) * u * std::exp(0.5 * normalOf(hashOf(seed_, 0x4B, minute)));
    // Adding a uniform before the floor rounds at random, so the expected tick count equals
    // lambda; no minute gets more than 240.
    return static_cast<int>(std::min(240.0, std::floor(lambda + unitOf(hashOf(seed_, 0x4B4B, minute)))));
}

int64_t SecurityTrader::nextTime(TraderState& st) const {
    // nextTime does not advance k, so calling it twice gives the same time until applyNext
    // consumes the tick.
    while (st.minute < TradingCalendar::kSessionMinutes) {
        if (st.ticksInMinute < 0) st.ticksInMinute = ticksIn(st.minute);
        if (st.k < st.ticksInMinute) {
            const double u = unitOf(hashOf(seed_, 0x54, static_cast<uint64_t>(st.minute), static_cast<uint64_t>(st.k)));
            // Tick k of K lands at (k + u)/K of the minute, keeping ticks in order: K = 4, k = 1,
            // u = 0.5 gives 22500 ms after the minute starts.
            return st.minute * 60000LL +
                   static_cast<int64_t>(60000.0 * (st.k + u) / st.ticksInMinute);
        }
        ++st.minute;
        st.k = 0;
        st.ticksInMinute = -1;
    }
    // kDayMs signals that the session has no more ticks.
    return kDayMs;
}

void SecurityTrader::trade(TraderState& st, MinuteBar* minutes, int64_t elapsedMs, double price, int64_t vol, char dir,
                           int trades, TickOut& out) const {
    out.before = static_cast<float>(st.price);
    const float p = static_cast<float>(price);
    st.price = price;
    // The day's first trade sets open, high and low.
    if (st.vol == 0) st.open = st.high = st.low = p;
    st.high = std::max(st.high, p);
    st.low = std::min(st.low, p);
    st.vol += vol;
    st.sum += vol * price;
    st.curVol = vol;
    if (dir == 'B') st.red += vol;
    else if (dir == 'S') st.green += vol;
    // A time at or past the end of the session is booked into the last minute's bar.
    const int minute = std::min<int>(static_cast<int>(elapsedMs / 60000), TradingCalendar::kSessionMinutes - 1);
    MinuteBar& b = minutes[minute];
    if (b.vol == 0 && b.open == 0) b.open = b.high = b.low = p;
    b.high = std::max(b.high, p);
    b.low = std::min(b.low, p);
    b.close = p;
    b.vol += vol;
    b.sum += vol * price;
    const int64_t second = elapsedMs / 1000;
    // secondSeq counts trades within one second and restarts at 0 in a new second or when no trade
    // came before.
    st.secondSeq = st.lastTradeMs >= 0 && st.lastTradeMs / 1000 == second ? st.secondSeq + 1 : 0;
    st.lastTradeMs = elapsedMs;
    st.lastMs = elapsedMs;
    out.elapsedMs = elapsedMs;
    out.price = p;
    out.vol = vol;
    out.direction = dir;
    out.trades = trades;
    out.number = st.tickNo++;
    out.secondSeq = st.secondSeq;
}

void SecurityTrader::applyNext(TraderState& st, MinuteBar* minutes, TickOut& out) const {
    const int64_t t = nextTime(st);
    const int m = st.minute;
    // K is at least 1 so the division of factor returns is safe in a minute of zero ticks.
    const int K = std::max(1, st.ticksInMinute);
    const uint64_t h = hashOf(seed_, 0x54494B, static_cast<uint64_t>(m), static_cast<uint64_t>(st.k));
    // Each tick carries its share of the market minute (times beta) and 0.7 of the industry
    // minute, plus idiosyncratic noise and the news drift.
    const double ret = (s_.beta * day_.marketMinute(m) + 0.7 * day_.industryMinute(s_.industry, m)) / K +
                       sigmaTick_ * normalOf(h) + eventDrift(m, K);
    double price = roundTick(st.price * (1 + ret));
    if (s_.limitRate > 0) {
        price = std::clamp(price, static_cast<double>(st.fallLimit), static_cast<double>(st.riseLimit));
        // The draw that moved the price also decides whether a sealed limit opens.
        price = sealedPrice(st, m, price, normalOf(h));
    }
    price = std::max(price, s_.tick);
    const uint64_t hv = hashOf(h, 0x56);
    // exp(0.9·N − 0.405) has mean 1 because 0.405 = 0.9²/2, so ticks average vbar_ before the rare
    // block trades.
    double mult = std::exp(0.9 * normalOf(hv) - 0.405);
    if (unitOf(hashOf(h, 0x424947)) < 0.003) mult *= 25;  // block trades
    // Volume is whole lots, at least one lot.
    const int64_t vol = static_cast<int64_t>(std::max(1.0, std::round(vbar_ * mult / lot_)) * lot_);
    // A rising price is a buy and a falling one a sell; an unchanged price takes its side from a
    // hash bit.
    char dir = price > st.price ? 'B' : price < st.price ? 'S' : ((hv >> 40) & 1 ? 'B' : 'S');
    const int trades = 1 + static_cast<int>(vol / (vbar_ * 2 + 1)) + static_cast<int>((hv >> 48) % 4);
    // k advances before trade so the next nextTime call moves on to the following tick.
    ++st.k;
    trade(st, minutes, t, price, vol, dir, trades, out);
}

void SecurityTrader::applyForced(TraderState& st, MinuteBar* minutes, const ForcedTrade& f, TickOut& out) const {
    double price = roundTick(f.price);
    // Forced trades are clamped to the limits but are not held by a sealed limit and do not
    // consume a simulated tick.
    if (s_.limitRate > 0) price = std::clamp(price, static_cast<double>(st.fallLimit), static_cast<double>(st.riseLimit));
    price = std::max(price, s_.tick);
    trade(st, minutes, f.elapsedMs, price, f.vol, f.side, 1 + static_cast<int>(f.vol / (vbar_ * 2 + 1)), out);
}

}  // namespace vadizada
