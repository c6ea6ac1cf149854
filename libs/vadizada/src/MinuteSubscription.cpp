/*
 * Builds the time-share reply of one security for one day and keeps it current while the live day
 * goes on. start picks the security from the first requested code and the shown day, which is
 * either the live day or the trading day on or before the requested time, then sends the whole
 * day. refresh, for a context that follows the live day, resends the whole day when the live day
 * number changes and otherwise sends only the minutes changed since the last send. sendDay takes
 * bars from the live market for the live day and from history for past days, carrying the last
 * traded price through minutes with no trades.
 */
#include "MinuteSubscription.h"

#include <algorithm>
#include <cmath>

#include "ChinaTime.h"
#include "SimMarket.h"
#include "TradingCalendar.h"

namespace vadizada {

namespace {
constexpr int kMinutes = TradingCalendar::kSessionMinutes;
}

void MinuteSubscription::start() {
    const Universe& u = market_.universe();
    // An empty code list gives -1; sendDay then sends a reply with no points and refresh stays
    // silent.
    security_ = settings_.codes.empty() ? -1 : u.find(settings_.codes.front());
    const auto& cal = TradingCalendar::instance();
    LiveMarket& live = market_.live();
    const int liveIndex = live.day().dayIndex;
    // A requested time maps to the trading day on or before its China date, and a later day is
    // clamped to the live day.
    dayIndex_ = settings_.time > 0 ? cal.indexOnOrBefore(chinaDayOf(settings_.time)) : liveIndex;
    if (dayIndex_ >= liveIndex) dayIndex_ = liveIndex;
    // Only the live day grows, so a past day is sent once and never refreshed.
    followsLive_ = settings_.time == 0 || dayIndex_ == liveIndex;
    // Recorded so that refresh can tell when the live market has moved to a new day.
    dayNumber_ = live.dayNumber();
    sendDay(true);
}

void MinuteSubscription::sendDay(bool full) {
    LiveMarket& live = market_.live();
    const auto& cal = TradingCalendar::instance();
    QuoteMinPoints body{};
    body.update = full ? 0 : 1;
    points_.clear();
    int first = 0;
    if (security_ >= 0) {
        const Security& s = market_.universe().at(security_);
        body.info = s.info;
        const int64_t day = cal.dayAt(dayIndex_);
        body.date = dateOfDay(day);
        const MinuteBar* bars = nullptr;
        int count = 0;
        float preClose = 0;
        if (dayIndex_ == live.day().dayIndex) {
            bars = live.minutes(security_);
            count = live.minutesBegun();
            preClose = live.state(security_).preClose;
            body.rise_limit = live.state(security_).riseLimit;
            body.fall_limit = live.state(security_).fallLimit;
        } else {
            const auto& past = market_.history().minutes(security_, dayIndex_);
            // A past day without a full session of bars is sent with no points and a zero
            // pre-close.
            if (past.size() == static_cast<size_t>(kMinutes)) {
                bars = past.data();
                count = kMinutes;
                const SecurityHistory& h = market_.history().daily(security_);
                const int k = dayIndex_ - h.firstIndex;
                // The daily history gives the pre-close when it covers the day; otherwise the
                // first minute's open stands in.
                preClose = k >= 0 && k < static_cast<int>(h.bars.size()) ? h.bars[static_cast<size_t>(k)].preClose
                                                                          : past.front().open;
                if (s.limitRate > 0) {
                    // Limits come from the pre-close rounded to the tick: a pre-close of 10.00
                    // with rate 0.1 and tick 0.01 gives 11.00 and 9.00.
                    body.rise_limit = static_cast<float>(std::round(preClose * (1 + s.limitRate) / s.tick) * s.tick);
                    body.fall_limit = static_cast<float>(std::round(preClose * (1 - s.limitRate) / s.tick) * s.tick);
                }
            }
        }
        body.pre_close = preClose;
        body.minutes = static_cast<uint32_t>(count);
        // carry starts at the pre-close, so minutes before the first trade show the pre-close as
        // their price.
        double carry = preClose, cumSum = 0, cumPrice = 0;
        int64_t cumVol = 0;
        points_.reserve(static_cast<size_t>(count));
        for (int m = 0; m < count; ++m) {
            const MinuteBar& b = bars[m];
            // A bar with zero volume and zero open was never traded; its price, high and low
            // repeat the carried close.
            const bool touched = b.vol != 0 || b.open != 0;
            if (touched) carry = b.close;
            cumVol += b.vol;
            cumSum += b.sum;
            cumPrice += carry;
            QuoteMinPoint p{};
            p.time = static_cast<uint32_t>(TradingCalendar::minuteEndTime(day, m));
            p.minute = static_cast<uint32_t>(m);
            p.price = static_cast<float>(carry);
            // Indices have no money-weighted average: show the mean level.
            p.avg_price = s.isIndex() ? static_cast<float>(cumPrice / (m + 1))
                                      : (cumVol > 0 ? static_cast<float>(cumSum / static_cast<double>(cumVol)) : 0.0f);
            p.vol = static_cast<uint64_t>(std::max<int64_t>(0, b.vol));
            p.sum = static_cast<uint64_t>(std::max(0.0, std::round(b.sum)));
            p.high = touched ? b.high : static_cast<float>(carry);
            p.low = touched ? b.low : static_cast<float>(carry);
            points_.push_back(p);
        }
        // An update resends the last minute sent before, which may have changed, and every newer
        // one: with 5 minutes sent and 7 begun, points 4 to 6 go out.
        if (!full) first = std::max(0, sentMinutes_ - 1);
        sentMinutes_ = count;
        sentVersion_ = live.version(security_);
    }
    body.count = static_cast<uint32_t>(points_.size() - static_cast<size_t>(first));
    // The reply points into points_, which is only cleared by the next sendDay.
    body.points = points_.data() + first;
    QuoteReply reply{};
    reply.type = QUOTE_REPLY_MINUTE;
    reply.count = 1;
    reply.body = &body;
    send(reply);
}

void MinuteSubscription::refresh() {
    // Past days and contexts without a security get no updates.
    if (!live_ || !followsLive_ || security_ < 0) return;
    LiveMarket& live = market_.live();
    if (live.dayNumber() != dayNumber_) {
        dayNumber_ = live.dayNumber();
        dayIndex_ = live.day().dayIndex;
        sendDay(true);
        return;
    }
    // Nothing is sent when neither the count of begun minutes nor the security's version has
    // moved.
    if (live.minutesBegun() == sentMinutes_ && live.version(security_) == sentVersion_) return;
    sendDay(false);
}

}  // namespace vadizada
