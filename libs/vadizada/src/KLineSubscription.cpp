/*
 * Serves one K-line subscription. start builds series_ for the first code and delivers the newest
 * page, loadMore hands out older bars page by page, and refresh sends live changes. series_[lo_,
 * end) is what the receiver holds, and delivered_ counts it. lastSentTime_ is the newest time
 * sent, and for minute periods firstDay_ is the first trading day series_ covers.
 */
#include "KLineSubscription.h"

#include <algorithm>
#include <cstring>

#include "KLineBuilder.h"
#include "SimMarket.h"

namespace vadizada {

// Any option other than forward or backward means no adjustment.
int KLineSubscription::adjust() const {
    const int o = settings_.option;
    return o == QUOTE_ADJUST_FORWARD || o == QUOTE_ADJUST_BACKWARD ? o : QUOTE_ADJUST_NONE;
}

void KLineSubscription::deliver(const QuoteKPoint* points, size_t count) {
    // lastSentTime_ only moves forward, so sending an older page does not lower it.
    if (count > 0) lastSentTime_ = std::max(lastSentTime_, points[count - 1].time);
    QuoteKPoints body{};
    body.period = static_cast<uint16_t>(settings_.period);
    body.adjust = static_cast<uint16_t>(adjust());
    body.count = static_cast<uint32_t>(count);
    // body only borrows the caller's bars for the send call; nothing is copied here.
    body.points = const_cast<QuoteKPoint*>(points);
    if (security_ >= 0) body.info = market_.universe().at(security_).info;
    QuoteReply reply{};
    reply.type = QUOTE_REPLY_KLINE;
    reply.count = 1;
    reply.body = &body;
    send(reply);
}

void KLineSubscription::build() {
    KLineBuilder b(market_, security_, settings_.period, adjust());
    if (KLineBuilder::isDayPeriod(settings_.period)) {
        b.dayBars(series_);
    } else {
        const int skip = std::max(0, settings_.pageFirst);
        const int want = settings_.pageCount > 0 ? settings_.pageCount : 0;
        // A minute series is built just deep enough for the larger of the page size and the
        // earlier delivered extent, plus the pageFirst bars that are skipped. With no page size,
        // bars is 0, which asks for the full minute history.
        const int bars = want > 0 ? std::max(want, extentHint_) + skip : 0;
        firstDay_ = b.firstDayFor(bars);
        b.minuteBars(firstDay_, series_);
    }
}

void KLineSubscription::start() {
    // Without a code, or when find gives a negative result, one empty reply is sent, and loadMore
    // and refresh do nothing after that.
    security_ = settings_.codes.empty() ? -1 : market_.universe().find(settings_.codes.front());
    lastDay_ = market_.live().dayNumber();
    if (security_ < 0) {
        deliver(nullptr, 0);
        return;
    }
    build();
    const size_t n = series_.size();
    const size_t skip = static_cast<size_t>(std::max(0, settings_.pageFirst));
    size_t count = settings_.pageCount > 0 ? static_cast<size_t>(settings_.pageCount) : n;
    if (extentHint_ > 0) count = std::max(count, static_cast<size_t>(extentHint_));
    // The page ends pageFirst bars before the newest bar and holds count bars. Example: 1000 bars,
    // pageFirst 10 and pageCount 100 give hi = 990 and lo_ = 890, delivering series_[890, 990).
    const size_t hi = n > skip ? n - skip : 0;
    lo_ = hi > count ? hi - count : 0;
    delivered_ = hi - lo_;
    deliver(series_.data() + lo_, delivered_);
}

void KLineSubscription::loadMore(int count) {
    if (security_ < 0 || count <= 0) return;
    // Only a minute series whose undelivered older part is shorter than count is extended.
    if (!KLineBuilder::isDayPeriod(settings_.period) && lo_ < static_cast<size_t>(count)) {
        // Extend the minute series further back, keeping what was delivered.
        KLineBuilder b(market_, security_, settings_.period, adjust());
        // needed counts the bars the receiver already holds from lo_ on, plus the requested count.
        const int needed = static_cast<int>(series_.size() - lo_) + count;
        const int from = b.firstDayFor(needed);
        if (from < firstDay_) {
            const size_t before = series_.size();
            std::vector<QuoteKPoint> older;
            b.minuteBars(from, older);
            // Everything from the old first day on is already in series_.
            const int64_t oldFirst = series_.empty() ? INT64_MAX : series_.front().time;
            size_t keep = 0;
            while (keep < older.size() && older[keep].time < oldFirst) ++keep;
            older.resize(keep);
            series_.insert(series_.begin(), older.begin(), older.end());
            lo_ += series_.size() - before;
            firstDay_ = from;
        }
    }
    // Takes up to count bars just below lo_; when none are left, an empty reply is still sent.
    const size_t take = std::min(lo_, static_cast<size_t>(count));
    const size_t from = lo_ - take;
    out_.assign(series_.begin() + static_cast<long>(from), series_.begin() + static_cast<long>(lo_));
    lo_ = from;
    delivered_ += take;
    deliver(out_.data(), out_.size());
}

void KLineSubscription::refresh() {
    // Only live subscriptions showing the newest page refresh; a pageFirst offset keeps the view
    // fixed.
    if (!live_ || security_ < 0 || settings_.pageFirst > 0) return;
    LiveMarket& live = market_.live();
    if (live.dayNumber() != lastDay_) {
        // A new trading day: the finished day stays as it was delivered;
        // rebuild so the new day's bars attach to complete history.
        lastDay_ = live.dayNumber();
        // The rebuild reaches at least the delivered extent, and lo_ is set so the receiver's held
        // count stays the same.
        const size_t keep = delivered_;
        extentHint_ = static_cast<int>(keep);
        build();
        lo_ = series_.size() > keep ? series_.size() - keep : 0;
        // The receiver's newest bar (now final) and everything after it.
        size_t from = series_.size();
        while (from > 0 && series_[from - 1].time >= lastSentTime_) --from;
        if (from < series_.size()) {
            delivered_ = series_.size() - lo_;
            deliver(series_.data() + from, series_.size() - from);
        }
        return;
    }
    KLineBuilder b(market_, security_, settings_.period, adjust());
    b.liveBars(liveBars_);
    if (liveBars_.empty()) return;
    // Replace the tail of the series from the first live bar on, and send the
    // bars that changed.
    const int64_t firstTime = liveBars_.front().time;
    size_t pos = series_.size();
    while (pos > 0 && series_[pos - 1].time >= firstTime) --pos;
    size_t firstChanged = liveBars_.size();
    // Finds the first live bar that differs, byte for byte, from the stored bar at the same
    // offset.
    for (size_t i = 0; i < liveBars_.size(); ++i) {
        const size_t at = pos + i;
        if (at >= series_.size() || std::memcmp(&series_[at], &liveBars_[i], sizeof(QuoteKPoint)) != 0) {
            firstChanged = i;
            break;
        }
    }
    // Nothing changed and no old bars follow the live ones, so no message is sent.
    if (firstChanged == liveBars_.size() && pos + liveBars_.size() == series_.size()) return;
    const size_t oldSize = series_.size();
    series_.resize(pos);
    series_.insert(series_.end(), liveBars_.begin(), liveBars_.end());
    // delivered_ grows only by the bars added past the old end.
    if (series_.size() > oldSize) delivered_ += series_.size() - oldSize;
    if (firstChanged > 0) --firstChanged;  // resend the last unchanged bar too: it anchors the merge
    deliver(liveBars_.data() + firstChanged, liveBars_.size() - firstChanged);
}

}  // namespace vadizada
