/*
 * Turns a security's daily history, stored past minute bars and the live market state into
 * QuoteKPoint series. Day, week and month bars go through addDay, which merges consecutive days
 * with the same periodKey into one point. Minute periods go through addMinuteDay, which groups
 * each day's minutes into step-sized points. Both scale prices by factorOn and pass a running
 * previous close by reference, so each point's pre_close is the close of the point before it. h_
 * is taken from HistoryStore::daily when the builder is constructed.
 */
#include "KLineBuilder.h"

#include <algorithm>
#include <cmath>

#include "ChinaTime.h"
#include "TradingCalendar.h"

namespace vadizada {

namespace {
constexpr int kMinutes = TradingCalendar::kSessionMinutes;

int64_t mondayOf(int64_t day) { return day - (weekdayOfDay(day) + 6) % 7; }

// Last trading day of the week or month that contains `day`.
int64_t periodEnd(int64_t day, int period) {
    // A week ends on its Friday (Monday + 4) and a month on its last calendar day. The point is
    // stamped at the last trading day on or before that end, falling back to day itself when the
    // trading day found lies before it.
    const auto& cal = TradingCalendar::instance();
    int64_t end;
    if (period == QUOTE_PERIOD_WEEK) {
        end = mondayOf(day) + 4;
    } else if (period == QUOTE_PERIOD_MONTH) {
        int y, m, d;
        civilFromDays(day, y, m, d);
        end = (m == 12 ? daysFromCivil(y + 1, 1, 1) : daysFromCivil(y, m + 1, 1)) - 1;
    } else {
        return day;
    }
    const int idx = cal.indexOnOrBefore(end);
    const int64_t last = cal.dayAt(idx);
    return last >= day ? last : day;
}

// The key is the Monday's day number for weeks, yyyymm for months, and otherwise the day number,
// so under the day period every day is its own point.
int periodKey(int64_t day, int period) {
    if (period == QUOTE_PERIOD_WEEK) return static_cast<int>(mondayOf(day));
    if (period == QUOTE_PERIOD_MONTH) {
        int y, m, d;
        civilFromDays(day, y, m, d);
        return y * 100 + m;
    }
    return static_cast<int>(day);
}
}  // namespace

int KLineBuilder::minutesOf(int period) {
    switch (period) {
        case QUOTE_PERIOD_MIN1: return 1;
        case QUOTE_PERIOD_MIN5: return 5;
        case QUOTE_PERIOD_MIN15: return 15;
        case QUOTE_PERIOD_MIN30: return 30;
        case QUOTE_PERIOD_MIN60: return 60;
        default: return 0;
    }
}

KLineBuilder::KLineBuilder(SimMarket& market, int security, int period, int adjust)
    : m_(market), sec_(security), period_(period), adjust_(adjust), s_(market.universe().at(security)),
      h_(market.history().daily(security)) {}

double KLineBuilder::factorOn(int date) const {
    if (adjust_ != QUOTE_ADJUST_FORWARD && adjust_ != QUOTE_ADJUST_BACKWARD) return 1.0;
    double f = 1.0;
    for (const auto& e : h_.events) {
        if (adjust_ == QUOTE_ADJUST_FORWARD && e.date > date) f /= e.factor();
        if (adjust_ == QUOTE_ADJUST_BACKWARD && e.date <= date) f *= e.factor();
    }
    return f;
}

bool KLineBuilder::liveDayBar(DayBar& out) const {
    const LiveMarket& live = m_.live();
    const TraderState& st = live.state(sec_);
    // An index needs only a positive open to count as traded, while any other security needs
    // volume.
    const bool traded = st.vol > 0 || (s_.isIndex() && st.open > 0);
    if (!traded) return false;
    out.date = live.day().date;
    out.open = st.open;
    out.high = st.high;
    out.low = st.low;
    out.close = static_cast<float>(st.price);
    out.preClose = st.preClose;
    out.vol = st.vol;
    out.sum = st.sum;
    return true;
}

void KLineBuilder::addDay(const DayBar& d, std::vector<QuoteKPoint>& out, int& lastKey, double& prevClose) {
    const int64_t day = dayOfDate(d.date);
    const int key = periodKey(day, period_);
    const double f = factorOn(d.date);
    const float o = static_cast<float>(d.open * f), hi = static_cast<float>(d.high * f);
    const float lo = static_cast<float>(d.low * f), c = static_cast<float>(d.close * f);
    // A new point starts on the first day or when the key changes. Its pre_close is the previous
    // point's close, or for the very first point the day's own preClose, adjusted.
    if (out.empty() || key != lastKey) {
        QuoteKPoint p{};
        p.time = chinaTime(periodEnd(day, period_), 15, 0);
        p.open = o;
        p.high = hi;
        p.low = lo;
        p.pre_close = out.empty() ? static_cast<float>(d.preClose * f) : static_cast<float>(prevClose);
        out.push_back(p);
        lastKey = key;
    }
    QuoteKPoint& p = out.back();
    p.high = std::max(p.high, hi);
    p.low = std::min(p.low, lo);
    p.close = c;
    // Volume and amount add up over the period; negative values add nothing and the amount is
    // rounded to whole yuan. Turnover is a percentage of float shares, recomputed from the running
    // volume.
    p.vol += static_cast<uint64_t>(std::max<int64_t>(0, d.vol));
    p.sum += static_cast<uint64_t>(std::max(0.0, std::round(d.sum)));
    p.date = d.date;
    p.turnover = s_.floatShares > 0 ? static_cast<float>(static_cast<double>(p.vol) / s_.floatShares * 100.0) : 0.0f;
    p.avg_price = p.vol > 0 ? static_cast<float>(static_cast<double>(p.sum) / static_cast<double>(p.vol)) : p.close;
    prevClose = c;
}

void KLineBuilder::dayBars(std::vector<QuoteKPoint>& out) {
    out.clear();
    out.reserve(h_.bars.size() + 1);
    int lastKey = 0;
    double prev = 0;
    for (const auto& d : h_.bars) addDay(d, out, lastKey, prev);
    DayBar today;
    // The live day is added only when it is newer than the last completed bar, so a day already in
    // the history is not counted twice.
    if (liveDayBar(today) && (h_.bars.empty() || h_.bars.back().date < today.date)) addDay(today, out, lastKey, prev);
}

void KLineBuilder::addMinuteDay(int dayIndex, const MinuteBar* bars, int count, float preClose,
                                std::vector<QuoteKPoint>& out, double& prevClose) {
    const auto& cal = TradingCalendar::instance();
    const int64_t day = cal.dayAt(dayIndex);
    const int date = dateOfDay(day);
    const double f = factorOn(date);
    const int step = minutesOf(period_);
    // carry holds the last close seen. A minute with zero volume and a zero open counts as
    // untraded and takes carry for all four prices, so such a minute appears as a flat bar at the
    // previous close.
    double carry = preClose;
    // prevClose is seeded from preClose only for the first point of the whole series; later days
    // continue from the previous day's last point.
    if (out.empty()) prevClose = preClose * f;
    for (int start = 0; start < count; start += step) {
        QuoteKPoint p{};
        // The last group of a session may be shorter, because end is capped at the session length.
        // When count is below a full session, only the begun minutes are read, but the point's
        // time still uses end.
        const int end = std::min(kMinutes, start + step);
        p.time = static_cast<int64_t>(TradingCalendar::minuteEndTime(day, end - 1));
        p.date = date;
        bool any = false;
        for (int m = start; m < std::min(end, count); ++m) {
            const MinuteBar& b = bars[m];
            const bool touched = b.vol != 0 || b.open != 0;
            const double o = touched ? b.open : carry, hi = touched ? b.high : carry;
            const double lo = touched ? b.low : carry, c = touched ? b.close : carry;
            if (!any) {
                p.open = static_cast<float>(o * f);
                p.high = static_cast<float>(hi * f);
                p.low = static_cast<float>(lo * f);
                any = true;
            }
            p.high = std::max(p.high, static_cast<float>(hi * f));
            p.low = std::min(p.low, static_cast<float>(lo * f));
            p.close = static_cast<float>(c * f);
            p.vol += static_cast<uint64_t>(std::max<int64_t>(0, b.vol));
            p.sum += static_cast<uint64_t>(std::max(0.0, std::round(b.sum)));
            carry = c;
        }
        p.pre_close = static_cast<float>(prevClose);
        p.turnover = s_.floatShares > 0 ? static_cast<float>(static_cast<double>(p.vol) / s_.floatShares * 100.0) : 0.0f;
        p.avg_price = p.vol > 0 ? static_cast<float>(static_cast<double>(p.sum) / static_cast<double>(p.vol))
                                : static_cast<float>(carry);
        prevClose = p.close;
        out.push_back(p);
    }
}

int KLineBuilder::oldestMinuteDay() const {
    const int live = m_.live().day().dayIndex;
    const auto& cal = TradingCalendar::instance();
    // Without a listDate the listing bound is 0, so only the 500-day limit and the history start
    // apply.
    const int listed = s_.listDate > 0 ? cal.indexOf(dayOfDate(s_.listDate)) : 0;
    return std::max({live - kMinuteHistoryDays, listed, MarketFactors::historyStartIndex()});
}

int KLineBuilder::firstDayFor(int bars) const {
    const int step = minutesOf(period_);
    // perDay is the number of bars per session, rounded up. Example: for 30-minute bars 240 / 30
    // gives 8, so 100 bars need ceil(100 / 8) = 13 days before the live day. bars ≤ 0 asks for the
    // full 500 days.
    const int perDay = (kMinutes + step - 1) / step;
    const int days = bars <= 0 ? kMinuteHistoryDays : (bars + perDay - 1) / perDay;
    return std::max(oldestMinuteDay(), m_.live().day().dayIndex - days);
}

void KLineBuilder::minuteBars(int fromDay, std::vector<QuoteKPoint>& out) {
    out.clear();
    const int live = m_.live().day().dayIndex;
    double prev = 0;
    fromDay = std::max(fromDay, oldestMinuteDay());
    const int step = minutesOf(period_);
    out.reserve(static_cast<size_t>(std::max(0, live - fromDay + 1)) * static_cast<size_t>((kMinutes + step - 1) / step));
    // Stops before the live day, whose bars come from liveBars. A day without a full set of stored
    // minutes is skipped, and prev carries across the gap.
    for (int d = fromDay; d < live; ++d) {
        const auto& bars = m_.history().minutes(sec_, d);
        if (bars.size() != static_cast<size_t>(kMinutes)) continue;
        // The day's previous close: the first minute's open is as good a
        // reference as any for a day whose bar was not built.
        addMinuteDay(d, bars.data(), kMinutes, out.empty() ? bars[0].open : static_cast<float>(prev), out, prev);
    }
    std::vector<QuoteKPoint> today;
    liveBars(today);
    // The live day's first pre_close is set to the last past bar's close, so the two parts join.
    if (!today.empty() && !out.empty()) today.front().pre_close = out.back().close;
    out.insert(out.end(), today.begin(), today.end());
}

void KLineBuilder::liveBars(std::vector<QuoteKPoint>& out) {
    out.clear();
    // For day periods the live point is rebuilt together with the completed days of the same week
    // or month, so the single point returned covers the period to date.
    if (isDayPeriod(period_)) {
        DayBar today;
        if (!liveDayBar(today)) return;
        const int64_t day = dayOfDate(today.date);
        const int key = periodKey(day, period_);
        int lastKey = 0;
        double prev = 0;
        // Completed days of the same week or month come first.
        std::vector<QuoteKPoint> tmp;
        size_t first = h_.bars.size();
        // Steps back over completed bars with the same key and an earlier date to find where the
        // current period begins.
        while (first > 0 && periodKey(dayOfDate(h_.bars[first - 1].date), period_) == key &&
               h_.bars[first - 1].date < today.date)
            --first;
        for (size_t i = first; i < h_.bars.size() && h_.bars[i].date < today.date; ++i)
            addDay(h_.bars[i], tmp, lastKey, prev);
        addDay(today, tmp, lastKey, prev);
        out.push_back(tmp.back());
        return;
    }
    const LiveMarket& live = m_.live();
    const int n = live.minutesBegun();
    // No minute has begun yet, so there are no live minute bars.
    if (n <= 0) return;
    double prev = live.state(sec_).preClose * factorOn(live.day().date);
    std::vector<QuoteKPoint> tmp;
    tmp.reserve(static_cast<size_t>(n));
    // addMinuteDay() sets the first bar's previous close from `prev` only
    // when `out` is empty, so seed it explicitly.
    addMinuteDay(live.day().dayIndex, live.minutes(sec_), n, live.state(sec_).preClose, tmp, prev);
    // out is replaced only after the whole tmp series is built.
    out.swap(tmp);
}

}  // namespace vadizada
