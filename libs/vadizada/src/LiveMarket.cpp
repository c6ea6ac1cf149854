/*
 * Runs the current trading day of every security in the universe. The constructor sizes the
 * per-security arrays through grow(). start() opens a day, and on that first day beginDay seeds
 * five-day and year-end figures from generated daily history. advance() then trades each non-index
 * security tick by tick up to the clock. Each tick passes through the tip checks in noteTick.
 * Index minute bars are then rebuilt from their members, and the quotes of changed securities are
 * rewritten. Once the clock reaches the next session's 9:30, completeDay() hands the day to the
 * history and beginDay() opens the next one. forceTrade() injects a trade, and ticks() replays the
 * day's ticks together with those forced trades.
 */
#include "LiveMarket.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "ChinaTime.h"
#include "DailyGenerator.h"
#include "IndexAggregator.h"
#include "Random.h"
#include "StopSignal.h"
#include "TradingCalendar.h"

namespace vadizada {

namespace {
constexpr int kMinutes = TradingCalendar::kSessionMinutes;
// A minute's volume this many times the five-day average minute raises a tip.
constexpr double kSurgeRatio = 10.0;
// A minute with neither volume nor an open price had no trade; callers carry the previous close
// through such minutes.
bool touched(const MinuteBar& b) { return b.vol != 0 || b.open != 0; }
}  // namespace

// The quote vector is held by pointer, and grow() resizes it along with every per-security array.
LiveMarket::LiveMarket(Universe& universe, std::vector<LiveQuote>& quotes, HistoryStore& history,
                       const MarketFactors& factors, uint64_t seed)
    : u_(universe), quotes_(&quotes), history_(history), factors_(factors), seed_(seed) {
    grow();
}

// Resizing keeps existing entries, so only securities added since the last call get fresh state
// below. Index membership is rebuilt from scratch each time, and members that are themselves
// indices are left out of indicesOf_.
void LiveMarket::grow() {
    const size_t n = static_cast<size_t>(u_.size());
    const size_t old = states_.size();
    states_.resize(n);
    minutes_.resize(n * kMinutes);
    forced_.resize(n);
    weights_.resize(n, 0);
    recentClose_.resize(n);
    recentVol_.resize(n);
    yearClose_.resize(n, 0);
    changed_.resize(n, 0);
    // -100 keeps the first quiet-time checks (minute - last >= 10 or 30) passing from minute 0.
    lastAlert_.resize(n, -100);
    base5Minute_.resize(n, -1);
    base5Value_.resize(n, 0);
    dayHigh_.resize(n, 0);
    dayLow_.resize(n, 0);
    lastHighTip_.resize(n, -100);
    lastLowTip_.resize(n, -100);
    lastSurgeTip_.resize(n, -100);
    quotes_->resize(n);
    indices_.clear();
    indicesOf_.assign(n, {});
    for (int i = 0; i < static_cast<int>(n); ++i) {
        if (!u_.at(i).isIndex()) continue;
        indices_.push_back(i);
        for (int m : u_.constituents(i))
            if (!u_.at(m).isIndex()) indicesOf_[static_cast<size_t>(m)].push_back(i);
    }
    // Securities that join during a day (block indices from reference data)
    // start flat at their anchor.
    if (day_.dayIndex >= 0) {
        // Only the newly added range [old, n) is initialised here; its five-day closes equal the
        // anchor and its volumes are zero.
        for (size_t i = old; i < n; ++i) {
            const Security& s = u_.at(static_cast<int>(i));
            SecurityTrader(s, day_, seed_).begin(states_[i], s.anchorPrice);
            recentClose_[i].fill(static_cast<float>(s.anchorPrice));
            recentVol_[i].fill(0);
            yearClose_[i] = s.anchorPrice;
            refreshQuote(static_cast<int>(i));
        }
    }
}

int LiveMarket::minutesBegun() const {
    if (elapsedMs_ <= 0) return 0;
    // Example: 1 ms gives 1, 60000 ms gives 1, 60001 ms gives 2; the result is capped at kMinutes.
    return std::min<int>(kMinutes, static_cast<int>((elapsedMs_ - 1) / 60000) + 1);
}

int LiveMarket::dayIndexAt(int64_t nowMs) {
    const auto& cal = TradingCalendar::instance();
    const int64_t day = chinaDayOf(nowMs / 1000);
    int idx = cal.indexOnOrBefore(day);
    // Before 09:30 China time on a trading day, that day's session has not begun, so the previous
    // trading day is the live one.
    if (cal.dayAt(idx) == day && chinaSecondOfDay(nowMs / 1000) < 9 * 3600 + 30 * 60) --idx;
    return idx;
}

void LiveMarket::start(int64_t nowMs) {
    beginDay(dayIndexAt(nowMs), true);
    advance(nowMs);
}

// Fills the five-day closes and volumes and the previous year's close from generated daily bars.
// Indices get theirs from their members' bars, aggregated by float shares.
void LiveMarket::seedFromHistory(int dayIndex) {
    const auto& cal = TradingCalendar::instance();
    const int last = factors_.lastIndex();
    int y, m, d;
    civilFromDays(cal.dayAt(dayIndex), y, m, d);
    // yearEnd is the last trading day on or before 31 December of the year before the live day.
    const int yearEnd = cal.indexOnOrBefore(daysFromCivil(y, 1, 1) - 1);
    // from is the earlier of the fifth-last factor day and yearEnd, but never before history
    // start. The generated span therefore covers both the five tail days and the year-end close
    // when they lie in range.
    const int from = std::max(MarketFactors::historyStartIndex(), std::min(last - 4, yearEnd));
    const size_t span = static_cast<size_t>(std::max(0, last - from + 1));
    std::vector<IndexAggregator::Sums> sums(indices_.size());
    std::unordered_map<int, size_t> slot;
    for (size_t k = 0; k < indices_.size(); ++k) {
        sums[k].reset(span);
        slot[indices_[k]] = k;
    }
    std::vector<DayBar> bars;
    // Slot i holds day last-4+i, with the newest in slot 4. Days outside the generated bars fall
    // back to the anchor price and zero volume. A yearEnd outside the bars uses the first bar's
    // pre-close, or the anchor when there are none.
    auto takeTail = [&](int sec, const std::vector<DayBar>& b, int start) {
        auto& rc = recentClose_[static_cast<size_t>(sec)];
        auto& rv = recentVol_[static_cast<size_t>(sec)];
        const double anchor = u_.at(sec).anchorPrice;
        for (int i = 0; i < 5; ++i) {
            const int t = last - 4 + i;
            const int k = t - start;
            if (k >= 0 && k < static_cast<int>(b.size())) {
                rc[static_cast<size_t>(i)] = b[static_cast<size_t>(k)].close;
                rv[static_cast<size_t>(i)] = b[static_cast<size_t>(k)].vol;
            } else {
                rc[static_cast<size_t>(i)] = static_cast<float>(anchor);
                rv[static_cast<size_t>(i)] = 0;
            }
        }
        const int k = yearEnd - start;
        yearClose_[static_cast<size_t>(sec)] =
            k >= 0 && k < static_cast<int>(b.size()) ? b[static_cast<size_t>(k)].close : (b.empty() ? anchor : b.front().preClose);
    };
    for (int sec = 0; sec < u_.size(); ++sec) {
        const Security& s = u_.at(sec);
        if (s.isIndex()) continue;
        // The stop request is polled on every 16th security. On stop the loop ends, and the
        // remaining securities keep their earlier arrays.
        if (sec % 16 == 15 && stopRequested()) break;
        DailyGenerator g(factors_, s);
        const int start = std::max(from, g.firstIndex());
        g.generate(start, bars, nullptr, false);
        takeTail(sec, bars, start);
        // A member's bars are added to the sums of every index it belongs to, weighted by float
        // shares.
        for (int ix : indicesOf_[static_cast<size_t>(sec)])
            IndexAggregator::addMember(bars, start, from, static_cast<double>(s.floatShares), sums[slot[ix]]);
    }
    IndexAggregator agg(u_, factors_);
    for (size_t k = 0; k < indices_.size(); ++k) {
        agg.barsFromSums(u_.at(indices_[k]), indices_[k], from, sums[k], bars);
        // Index bars begin at from, so from is passed as their start.
        takeTail(indices_[k], bars, from);
    }
}

void LiveMarket::beginDay(int dayIndex, bool first) {
    // The year is read from the previous day's date before build() replaces it, so a year change
    // can be detected below.
    const int previousYear = day_.date / 10000;
    day_.build(seed_, dayIndex, factors_.volScale(factors_.lastIndex()));
    ++dayNumber_;
    elapsedMs_ = 0;
    indexMinute_ = 0;
    // Seeding happens after day_ is built and before the traders begin, so the seeded quotes below
    // already carry the five-day figures.
    if (first) seedFromHistory(dayIndex);
    for (int sec = 0; sec < u_.size(); ++sec) {
        const size_t i = static_cast<size_t>(sec);
        const Security& s = u_.at(sec);
        double preClose = s.anchorPrice;
        if (!first) {
            // Later days open from yesterday's last price. On the first day of a new year, that
            // price also becomes the previous year's close.
            preClose = states_[i].price;
            if (day_.date / 10000 != previousYear) yearClose_[i] = preClose;
        }
        SecurityTrader(s, day_, seed_).begin(states_[i], preClose);
        // Index weights are fixed for the whole day at float shares times the pre-close.
        weights_[i] = static_cast<double>(s.floatShares) * preClose;
        forced_[i].clear();
        lastAlert_[i] = -100;
        base5Minute_[i] = -1;
        dayHigh_[i] = dayLow_[i] = 0;
        lastHighTip_[i] = lastLowTip_[i] = lastSurgeTip_[i] = -100;
        changed_[i] = 1;
    }
    // All minute bars are cleared before the quotes are rebuilt, so untouched minutes mean no
    // trade today.
    std::fill(minutes_.begin(), minutes_.end(), MinuteBar{});
    tips_.clear();
    for (int sec = 0; sec < u_.size(); ++sec) refreshQuote(sec);
}

void LiveMarket::completeDay() {
    const size_t n = static_cast<size_t>(u_.size());
    std::vector<DayBar> bars(n);
    // The minute bars are copied so that the filling below reaches only the history copy; the live
    // minutes_ keeps untouched minutes recognisable.
    std::vector<MinuteBar> minutes(minutes_);
    for (size_t i = 0; i < n; ++i) {
        const TraderState& st = states_[i];
        DayBar& b = bars[i];
        b.date = day_.date;
        b.preClose = st.preClose;
        // A security without volume, other than an index that has opened, gets open, high and low
        // equal to its close.
        const bool traded = st.vol > 0 || (u_.at(static_cast<int>(i)).isIndex() && st.open > 0);
        b.close = static_cast<float>(st.price);
        b.open = traded ? st.open : b.close;
        b.high = traded ? st.high : b.close;
        b.low = traded ? st.low : b.close;
        b.vol = st.vol;
        b.sum = st.sum;
        float carry = st.preClose;
        for (int m = 0; m < kMinutes; ++m) {
            MinuteBar& mb = minutes[i * kMinutes + static_cast<size_t>(m)];
            if (touched(mb)) carry = mb.close;
            else mb.open = mb.high = mb.low = mb.close = carry;
        }
        auto& rc = recentClose_[i];
        auto& rv = recentVol_[i];
        // The rotation drops the oldest day and puts today in slot 4.
        std::rotate(rc.begin(), rc.begin() + 1, rc.end());
        std::rotate(rv.begin(), rv.begin() + 1, rv.end());
        rc[4] = b.close;
        rv[4] = b.vol;
    }
    history_.completeDay(day_.dayIndex, bars, std::move(minutes));
}

bool LiveMarket::advance(int64_t nowMs) {
    // A clock earlier than the last one seen is ignored and reports nothing traded.
    if (nowMs < nowMs_) return false;
    nowMs_ = nowMs;
    bool any = false;
    const auto& cal = TradingCalendar::instance();
    // Each pass trades the live day up to the clock. If the clock has reached the next session's
    // open, the day is completed and the loop goes again, so a gap of several days is traded one
    // day at a time.
    for (;;) {
        const int64_t target = day_.elapsedAt(nowMs);
        if (target > elapsedMs_) {
            std::fill(changed_.begin(), changed_.end(), 0);
            const size_t tipsBefore = tips_.size();
            for (int sec = 0; sec < u_.size(); ++sec) {
                // On stop this returns without moving elapsedMs_.
                if (sec % 16 == 15 && stopRequested()) return any;
                if (!u_.at(sec).isIndex()) tradeTo(sec, target);
            }
            // Securities trade one after another: put the step's tips in time order.
            std::stable_sort(tips_.begin() + static_cast<long>(tipsBefore), tips_.end(),
                             [](const TipRecord& a, const TipRecord& b) { return a.timeMs < b.timeMs; });
            const int from = indexMinute_;
            // elapsedMs_ is set before minutesBegun() is read, so to reflects the new target.
            elapsedMs_ = target;
            // Example: target 125000 ms gives 3 minutes begun, so to is 2. Index minutes from..2
            // are rebuilt, and indexMinute_ stays at 2 because minute 2 can still change.
            const int to = minutesBegun() - 1;
            if (to >= 0) updateIndices(from, to);
            indexMinute_ = std::max(0, to);
            for (int sec = 0; sec < u_.size(); ++sec)
                if (changed_[static_cast<size_t>(sec)]) {
                    refreshQuote(sec);
                    any = true;
                }
        }
        // 09:30 of the next calendar trading day, in milliseconds.
        const int64_t nextOpen = chinaTime(cal.dayAt(day_.dayIndex + 1), 9, 30) * 1000;
        if (nowMs < nextOpen || stopRequested()) break;
        // Finish the day (its last ticks were traded above), then open the next.
        completeDay();
        beginDay(day_.dayIndex + 1, false);
        any = true;
    }
    return any;
}

// Applies every scheduled tick due at or before elapsedMs and before the end of the day. The
// trader is rebuilt for each call, and all progress lives in the security's TraderState.
void LiveMarket::tradeTo(int sec, int64_t elapsedMs) {
    const Security& s = u_.at(sec);
    TraderState& st = states_[static_cast<size_t>(sec)];
    SecurityTrader tr(s, day_, seed_);
    MinuteBar* bars = &minutes_[static_cast<size_t>(sec) * kMinutes];
    TickOut out;
    // The average tick volume is the yardstick for the large-trade tip in noteTick.
    const double vbar = tr.averageTickVolume();
    for (int64_t next = tr.nextTime(st); next < SecurityTrader::kDayMs && next <= elapsedMs; next = tr.nextTime(st)) {
        tr.applyNext(st, bars, out);
        noteTick(sec, out, vbar);
        changed_[static_cast<size_t>(sec)] = 1;
    }
}

// Returns the close of the latest traded minute at or before minute-5, or the pre-close when there
// is none. Example: minute 12 scans minutes 7 down to 0; any minute below 5 gives the pre-close.
double LiveMarket::base5(int sec, int minute) const {
    const MinuteBar* bars = minutes(sec);
    for (int m = minute - 5; m >= 0; --m)
        if (touched(bars[m])) return bars[m].close;
    return states_[static_cast<size_t>(sec)].preClose;
}

void LiveMarket::raise(int sec, int64_t elapsedMs, int16_t kind, float value) {
    // Once kMaxTips are held, further tips are dropped until beginDay clears the list.
    if (tips_.size() >= kMaxTips) return;
    tips_.push_back(TipRecord{sec, day_.timeAt(elapsedMs), kind, value});
}

// The tip kinds, their triggers and quiet times are listed in README.md.
void LiveMarket::noteTick(int sec, const TickOut& t, double averageTickVolume) {
    const Security& s = u_.at(sec);
    // Only stocks raise tips.
    if (!s.isStock()) return;
    const double amount = static_cast<double>(t.vol) * t.price;
    // Example: an average tick of 2000 shares needs at least 30000 shares, and at a price of 10.00
    // that is 300000 in amount. That is below 1e6, so no tip is raised. The tip value is the
    // volume divided by 100.
    if (t.vol >= 15 * averageTickVolume && amount >= 1e6)
        raise(sec, t.elapsedMs, t.direction == 'S' ? QUOTE_TIP_LARGE_SELL : QUOTE_TIP_LARGE_BUY,
              static_cast<float>(t.vol / 100));
    if (s.limitRate > 0) noteLimits(sec, t);
    noteRapidMove(sec, t);
    noteExtremes(sec, t);
    noteVolumeSurge(sec, t);
}

// Each check compares the price before and after the tick, so a tip is raised only on crossing a
// limit. Further trades at the limit raise none.
void LiveMarket::noteLimits(int sec, const TickOut& t) {
    const TraderState& st = states_[static_cast<size_t>(sec)];
    if (t.price >= st.riseLimit && t.before < st.riseLimit) raise(sec, t.elapsedMs, QUOTE_TIP_LIMIT_UP, t.price);
    if (t.before >= st.riseLimit && t.price < st.riseLimit) raise(sec, t.elapsedMs, QUOTE_TIP_LIMIT_UP_OPENED, t.price);
    if (t.price <= st.fallLimit && t.before > st.fallLimit) raise(sec, t.elapsedMs, QUOTE_TIP_LIMIT_DOWN, t.price);
    if (t.before <= st.fallLimit && t.price > st.fallLimit)
        raise(sec, t.elapsedMs, QUOTE_TIP_LIMIT_DOWN_OPENED, t.price);
}

void LiveMarket::noteRapidMove(int sec, const TickOut& t) {
    const int minute = static_cast<int>(t.elapsedMs / 60000);
    int16_t& last = lastAlert_[static_cast<size_t>(sec)];
    // After a rapid-move tip, the security stays quiet for 10 minutes.
    if (minute - last < 10) return;
    const size_t i = static_cast<size_t>(sec);
    // The base is cached per minute, so base5's backward scan runs at most once per minute per
    // security.
    if (base5Minute_[i] != minute) {
        base5Minute_[i] = static_cast<int16_t>(minute);
        base5Value_[i] = static_cast<float>(base5(sec, minute));
    }
    const double base = base5Value_[i];
    const double r5 = base > 0 ? t.price / base - 1.0 : 0.0;
    // Example: base 10.00 and price 10.21 give r5 = 0.021, which raises RAPID_RISE.
    if (r5 >= 0.02 || r5 <= -0.02) {
        raise(sec, t.elapsedMs, r5 > 0 ? QUOTE_TIP_RAPID_RISE : QUOTE_TIP_RAPID_FALL, static_cast<float>(r5));
        last = static_cast<int16_t>(minute);
    }
}

// A new high or low of the day counts once the first half hour has set the
// day's range, and only for a security already 3 % away from its previous
// close; a run of new highs (lows) raises one tip per 30 minutes.
void LiveMarket::noteExtremes(int sec, const TickOut& t) {
    const size_t i = static_cast<size_t>(sec);
    const TraderState& st = states_[i];
    const int minute = static_cast<int>(t.elapsedMs / 60000);
    // The previous high and low are kept so the checks below compare against the range before this
    // tick.
    const float high = dayHigh_[i], low = dayLow_[i];
    dayHigh_[i] = high == 0 ? t.price : std::max(high, t.price);
    dayLow_[i] = low == 0 ? t.price : std::min(low, t.price);
    // The first trade only sets the range. Example: pre-close 10, previous high 10.25 and a trade
    // at 10.31 in minute 45 give a rate of 0.031, which raises NEW_HIGH; the next one can come no
    // earlier than minute 75.
    if (high == 0 || minute < 30 || st.preClose <= 0) return;
    const double rate = t.price / st.preClose - 1.0;
    if (t.price > high && rate >= 0.03 && minute - lastHighTip_[i] >= 30) {
        raise(sec, t.elapsedMs, QUOTE_TIP_NEW_HIGH, t.price);
        lastHighTip_[i] = static_cast<int16_t>(minute);
    }
    if (t.price < low && rate <= -0.03 && minute - lastLowTip_[i] >= 30) {
        raise(sec, t.elapsedMs, QUOTE_TIP_NEW_LOW, t.price);
        lastLowTip_[i] = static_cast<int16_t>(minute);
    }
}

// The volume of the trade's minute so far against the average minute volume
// of the last five days; one tip per 30 minutes.
void LiveMarket::noteVolumeSurge(int sec, const TickOut& t) {
    const size_t i = static_cast<size_t>(sec);
    // Trades at or after the session's last minute count into the last minute bar.
    const int minute = std::min<int>(static_cast<int>(t.elapsedMs / 60000), kMinutes - 1);
    if (minute - lastSurgeTip_[i] < 30) return;
    const auto& rv = recentVol_[i];
    // Five days of volume spread over five sessions of minutes. Example: five days of 4800000
    // shares give 20000 per minute, so a surge needs at least 200000 shares in one minute.
    const double average = static_cast<double>(rv[0] + rv[1] + rv[2] + rv[3] + rv[4]) / (5.0 * kMinutes);
    // Without volume history there is nothing to compare against, so no tip is raised.
    if (average <= 0) return;
    const double ratio = static_cast<double>(minutes(sec)[minute].vol) / average;
    if (ratio >= kSurgeRatio) {
        raise(sec, t.elapsedMs, QUOTE_TIP_VOLUME_SURGE, static_cast<float>(ratio));
        lastSurgeTip_[i] = static_cast<int16_t>(minute);
    }
}

bool LiveMarket::forceTrade(int sec, float price, int64_t volume, char side) {
    if (sec < 0 || sec >= u_.size() || u_.at(sec).isIndex()) return false;
    // A forced trade is accepted only while the session runs: after its first millisecond and
    // before the day's end.
    if (elapsedMs_ <= 0 || elapsedMs_ >= SecurityTrader::kDayMs) return false;
    const Security& s = u_.at(sec);
    SecurityTrader tr(s, day_, seed_);
    ForcedTrade f{elapsedMs_, price, volume, side};
    TraderState& st = states_[static_cast<size_t>(sec)];
    TickOut out;
    tr.applyForced(st, &minutes_[static_cast<size_t>(sec) * kMinutes], f, out);
    // The recorded price is the one the trader actually applied, so ticks() replays the same
    // trade.
    f.price = out.price;
    forced_[static_cast<size_t>(sec)].push_back(f);
    noteTick(sec, out, tr.averageTickVolume());
    const auto& owners = indicesOf_[static_cast<size_t>(sec)];
    // The owner indices' flags are cleared so that, after the recomputation, a set flag means this
    // trade moved that index.
    for (int ix : owners) changed_[static_cast<size_t>(ix)] = 0;
    const int to = minutesBegun() - 1;
    // Only the owner indices are recomputed, from the first open index minute. indexMinute_ is
    // left for advance() to move.
    if (to >= 0) updateIndices(std::min(indexMinute_, to), to, &owners);
    refreshQuote(sec);
    for (int ix : owners)
        if (changed_[static_cast<size_t>(ix)]) refreshQuote(ix);
    return true;
}

// Each index level is its pre-close times the weight-averaged ratio of member price to pre-close,
// rounded to 0.01. Example: weights 100 and 300 with ratios 1.02 and 0.99 give 399/400 = 0.9975,
// so a pre-close of 3000 gives 2992.50.
void LiveMarket::updateIndices(int from, int to, const std::vector<int>* only) {
    if (to < from) return;
    const size_t span = static_cast<size_t>(to - from + 1);
    std::vector<double> acc(span), den(span), sum(span);
    std::vector<int64_t> vol(span);
    for (int ix : only ? *only : indices_) {
        std::fill(acc.begin(), acc.end(), 0);
        std::fill(den.begin(), den.end(), 0);
        std::fill(sum.begin(), sum.end(), 0);
        std::fill(vol.begin(), vol.end(), 0);
        double openAcc = 0, openDen = 0;
        int rise = 0, flat = 0, fall = 0, all = 0;
        for (int j : u_.constituents(ix)) {
            const Security& m = u_.at(j);
            if (m.isIndex()) continue;
            const TraderState& st = states_[static_cast<size_t>(j)];
            // Members without a pre-close cannot give a ratio and are skipped entirely, including
            // from the breadth counts.
            if (st.preClose <= 0) continue;
            const MinuteBar* bars = minutes(j);
            const double w = weights_[static_cast<size_t>(j)];
            double carry = st.preClose;
            // The carry starts at the last traded close before from, so untouched minutes in the
            // range keep that member's price.
            for (int m2 = from - 1; m2 >= 0; --m2)
                if (touched(bars[m2])) {
                    carry = bars[m2].close;
                    break;
                }
            for (int mm = from; mm <= to; ++mm) {
                const MinuteBar& b = bars[mm];
                if (touched(b)) carry = b.close;
                const size_t k = static_cast<size_t>(mm - from);
                acc[k] += w * carry / st.preClose;
                den[k] += w;
                vol[k] += b.vol;
                sum[k] += b.sum;
            }
            // Only a rebuild from minute 0 computes the weighted opening level.
            if (from == 0) {
                openAcc += w * (touched(bars[0]) ? bars[0].open : st.preClose) / st.preClose;
                openDen += w;
            }
            ++all;
            // Compare as the snapshot shows them (single precision).
            const float price = static_cast<float>(st.price);
            // A member without volume counts as flat, whatever its price.
            if (st.vol == 0 || price == st.preClose) ++flat;
            else if (price > st.preClose) ++rise;
            else ++fall;
        }
        TraderState& xs = states_[static_cast<size_t>(ix)];
        MinuteBar* xb = &minutes_[static_cast<size_t>(ix) * kMinutes];
        const double pre = xs.preClose;
        auto level = [pre](double a, double d) { return std::round((d > 0 ? pre * a / d : pre) * 100.0) / 100.0; };
        const double before = xs.price;
        for (int mm = from; mm <= to; ++mm) {
            const size_t k = static_cast<size_t>(mm - from);
            const float close = static_cast<float>(level(acc[k], den[k]));
            MinuteBar& b = xb[mm];
            float open = b.open;
            // An untouched index minute opens at the weighted opening level for minute 0,
            // otherwise at the previous minute's close or the pre-close. A touched minute keeps
            // its first open across rebuilds, while high and low only widen.
            if (!touched(b)) {
                if (mm == 0) open = static_cast<float>(level(openAcc, openDen));
                else open = touched(xb[mm - 1]) ? xb[mm - 1].close : static_cast<float>(pre);
                b.high = b.low = open;
            }
            b.open = open;
            b.close = close;
            b.high = std::max({b.high, open, close});
            b.low = std::min({b.low, open, close});
            // Volume and amount are overwritten rather than added, because they are recomputed
            // from the members' totals each time.
            b.vol = vol[k];
            b.sum = sum[k];
        }
        // Day figures from the minute bars.
        float hi = 0, lo = 0;
        int64_t dayVol = 0;
        double daySum = 0;
        // Day figures are summed over the touched minutes 0..to.
        for (int mm = 0; mm <= to; ++mm) {
            const MinuteBar& b = xb[mm];
            if (!touched(b)) continue;
            hi = hi == 0 ? b.high : std::max(hi, b.high);
            lo = lo == 0 ? b.low : std::min(lo, b.low);
            dayVol += b.vol;
            daySum += b.sum;
        }
        xs.open = xb[0].open;
        xs.high = hi;
        xs.low = lo;
        xs.price = xb[to].close;
        // Only a change of price or volume stamps lastMs and flags the index for a quote refresh.
        const bool moved = xs.price != before || xs.vol != dayVol;
        xs.vol = dayVol;
        xs.sum = daySum;
        // The breadth counts go straight into the quote, and refreshQuote carries them over.
        LiveQuote& q = (*quotes_)[static_cast<size_t>(ix)];
        q.rise = static_cast<int16_t>(rise);
        q.flat = static_cast<int16_t>(flat);
        q.fall = static_cast<int16_t>(fall);
        q.all = static_cast<int16_t>(all);
        if (moved) {
            xs.lastMs = elapsedMs_;
            changed_[static_cast<size_t>(ix)] = 1;
        }
    }
}

// Rebuilds the whole quote from zero, bumping the version and keeping the breadth counts that
// updateIndices wrote.
void LiveMarket::refreshQuote(int sec) {
    const size_t i = static_cast<size_t>(sec);
    const Security& s = u_.at(sec);
    const TraderState& st = states_[i];
    LiveQuote& q = (*quotes_)[i];
    const uint32_t version = q.version + 1;
    const int16_t rise = q.rise, flat = q.flat, fall = q.fall, all = q.all;
    q = LiveQuote{};
    q.version = version;
    q.rise = rise;
    q.flat = flat;
    q.fall = fall;
    q.all = all;
    q.preClose = st.preClose;
    q.riseLimit = st.riseLimit;
    q.fallLimit = st.fallLimit;
    q.timestampMs = day_.timeAt(st.lastMs);
    const auto& rc = recentClose_[i];
    const auto& rv = recentVol_[i];
    // Slot 0 is the close five completed days ago; d5AvgVol is shares per minute over those five
    // days.
    q.d5Close = rc[0];
    q.d5AvgVol = (rv[0] + rv[1] + rv[2] + rv[3] + rv[4]) / (5 * kMinutes);
    q.yearClose = yearClose_[i];
    const bool traded = st.vol > 0 || (s.isIndex() && st.open > 0);
    // An untraded security reports only the pre-close, limits, five-day and year-end fields.
    if (!traded) return;
    q.open = st.open;
    q.high = st.high;
    q.low = st.low;
    q.close = static_cast<float>(st.price);
    q.vol = st.vol;
    q.sum = st.sum;
    q.curVol = st.curVol;
    q.redVol = st.red;
    q.greenVol = st.green;
    const int minute = std::max(0, minutesBegun() - 1);
    // Example: with 8 minutes begun, minute is 7 and base5(8) scans back from minute 3.
    const double b5 = base5(sec, minute + 1);
    q.m5Rate = b5 > 0 ? static_cast<float>(st.price / b5 - 1.0) : 0.0f;
    if (s.isIndex()) return;
    const bool atUp = s.limitRate > 0 && q.close >= st.riseLimit;
    const bool atDown = s.limitRate > 0 && q.close <= st.fallLimit;
    q.limitState = atUp ? 1 : atDown ? -1 : 0;
    // The book around the last price, drawn per trade so it is stable
    // between trades.
    const SecurityTrader tr(s, day_, seed_);
    // The book is drawn from a hash that includes the tick count, so it only changes when the
    // security trades.
    const uint64_t h = hashOf(seed_, s.seed, 0x424F4F4B, st.tickNo);
    const double tick = s.tick;
    // Example: close 10.00, tick 0.01 and an odd hash give bid 9.99 and ask 10.00, so the levels
    // run 9.99..9.95 and 10.00..10.04. An even hash gives bid 10.00 and ask 10.01. At the upper
    // limit the bid is the close and there is no ask; at the lower limit it is the reverse.
    double bid = atUp ? q.close : q.close - ((h & 1) ? tick : 0.0);
    if (atDown) bid = 0;
    double ask = atDown ? q.close : (bid > 0 ? bid + tick : q.close + tick);
    if (atUp) ask = 0;
    for (int l = 0; l < 5; ++l) {
        const double bp = bid > 0 ? bid - l * tick : 0;
        const double ap = ask > 0 ? ask + l * tick : 0;
        // Price levels beyond the day's limits stay empty.
        const bool bidOk = bp > 0 && (s.limitRate == 0 || bp >= st.fallLimit - 1e-6);
        const bool askOk = ap > 0 && (s.limitRate == 0 || ap <= st.riseLimit + 1e-6);
        const double depth = tr.averageTickVolume() * 3.0;
        // The first level on the locked side is 40 times deeper.
        const double vb = depth * std::exp(0.8 * normalOf(hashOf(h, 1, static_cast<uint64_t>(l)))) * (atUp && l == 0 ? 40 : 1);
        const double va = depth * std::exp(0.8 * normalOf(hashOf(h, 2, static_cast<uint64_t>(l)))) * (atDown && l == 0 ? 40 : 1);
        q.buyPrice[l] = bidOk ? static_cast<float>(std::round(bp / tick) * tick) : 0.0f;
        q.sellPrice[l] = askOk ? static_cast<float>(std::round(ap / tick) * tick) : 0.0f;
        // Volumes are rounded to whole lots, at least one lot.
        q.buyVol[l] = bidOk ? static_cast<int64_t>(std::max(1.0, std::round(vb / tr.lot())) * tr.lot()) : 0;
        q.sellVol[l] = askOk ? static_cast<int64_t>(std::max(1.0, std::round(va / tr.lot())) * tr.lot()) : 0;
    }
}

// Rebuilds the tick list by replaying the trader from a fresh state with the same pre-close into
// scratch minutes. Recorded forced trades are slotted in before the first scheduled tick that is
// later than them. On equal times, the scheduled tick goes first.
void LiveMarket::ticks(int sec, std::vector<QuoteDetailPoint>& out) const {
    out.clear();
    if (sec < 0 || sec >= u_.size() || u_.at(sec).isIndex()) return;
    const Security& s = u_.at(sec);
    SecurityTrader tr(s, day_, seed_);
    TraderState st;
    tr.begin(st, states_[static_cast<size_t>(sec)].preClose);
    std::vector<MinuteBar> scratch(kMinutes);
    const auto& forced = forced_[static_cast<size_t>(sec)];
    size_t fi = 0;
    TickOut t;
    out.reserve(states_[static_cast<size_t>(sec)].tickNo);
    auto emit = [&] {
        QuoteDetailPoint p{};
        p.time = static_cast<uint32_t>(day_.timeAt(t.elapsedMs) / 1000);
        p.second_seq = t.secondSeq;
        p.price = t.price;
        p.number = t.number;
        p.vol = t.vol;
        p.trades = t.trades;
        p.direction = t.direction;
        out.push_back(p);
    };
    for (;;) {
        const int64_t next = tr.nextTime(st);
        while (fi < forced.size() && forced[fi].elapsedMs < next && forced[fi].elapsedMs <= elapsedMs_) {
            tr.applyForced(st, scratch.data(), forced[fi++], t);
            emit();
        }
        if (next > elapsedMs_ || next >= SecurityTrader::kDayMs) break;
        tr.applyNext(st, scratch.data(), t);
        emit();
    }
    // Forced trades after the last scheduled tick, up to the current time.
    while (fi < forced.size() && forced[fi].elapsedMs <= elapsedMs_) {
        tr.applyForced(st, scratch.data(), forced[fi++], t);
        emit();
    }
}

}  // namespace vadizada
