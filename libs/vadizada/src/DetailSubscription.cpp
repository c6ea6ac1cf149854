/*
 * Streams the live day's ticks of the first requested code as one growing list. start sends an
 * initial page and sets listStart_, known_ and delivered_. refresh then sends only ticks beyond
 * known_, numbered from delivered_ so the caller can append them. When the live day number
 * changes, the list restarts and the whole day is sent again.
 */
#include "DetailSubscription.h"

#include <algorithm>
#include <cstring>

#include "SimMarket.h"

namespace vadizada {

// body.points points into ticks_, so it is meaningful only during send. With no security, the body
// stays zeroed apart from the count and points.
void DetailSubscription::deliver(size_t from, size_t to, uint32_t firstNo) {
    LiveMarket& live = market_.live();
    QuoteDetailPoints body{};
    body.first_no = firstNo;
    if (security_ >= 0) {
        const Security& s = market_.universe().at(security_);
        body.pre_close = live.state(security_).preClose;
        std::memcpy(body.code, s.info.code, sizeof body.code);
        std::memcpy(body.name, s.info.name, sizeof body.name);
        body.decimal = s.info.decimal;
        body.market = s.info.market;
        body.total = live.state(security_).tickNo;
        body.date = live.day().date;
    }
    body.count = static_cast<uint32_t>(to - from);
    body.points = ticks_.data() + from;
    QuoteReply reply{};
    reply.type = QUOTE_REPLY_DETAIL;
    reply.count = 1;
    reply.body = &body;
    send(reply);
}

void DetailSubscription::start() {
    // With no codes, or a code find does not locate, security_ is negative, and start still sends
    // one reply with no points.
    security_ = settings_.codes.empty() ? -1 : market_.universe().find(settings_.codes.front());
    LiveMarket& live = market_.live();
    dayNumber_ = live.dayNumber();
    ticks_.clear();
    if (security_ >= 0) live.ticks(security_, ticks_);
    const size_t n = ticks_.size();
    // A pageCount of 0 means every tick so far.
    const size_t count = settings_.pageCount > 0 ? static_cast<size_t>(settings_.pageCount) : n;
    size_t from, to;
    if (settings_.pageFirst < 0) {
        // A negative first row takes the latest page: n = 500 and count = 100 give ticks 400 to
        // 500.
        from = n > count ? n - count : 0;
        to = n;
    } else {
        from = std::min(n, static_cast<size_t>(settings_.pageFirst));
        to = std::min(n, from + count);
    }
    listStart_ = from;
    known_ = to;
    delivered_ = static_cast<uint32_t>(to - from);
    deliver(from, to, 0);
}

void DetailSubscription::refresh() {
    if (!live_ || security_ < 0) return;
    LiveMarket& live = market_.live();
    if (live.dayNumber() != dayNumber_) {
        // A new day starts a new list.
        dayNumber_ = live.dayNumber();
        live.ticks(security_, ticks_);
        listStart_ = 0;
        known_ = ticks_.size();
        delivered_ = static_cast<uint32_t>(known_);
        deliver(0, known_, 0);
        return;
    }
    if (live.state(security_).tickNo <= known_) return;
    // A page that started at a tick number and is full takes no more.
    if (settings_.pageFirst >= 0 && settings_.pageCount > 0 && delivered_ >= static_cast<uint32_t>(settings_.pageCount))
        return;
    live.ticks(security_, ticks_);
    size_t to = ticks_.size();
    if (settings_.pageFirst >= 0 && settings_.pageCount > 0)
        to = std::min(to, listStart_ + static_cast<size_t>(settings_.pageCount));
    if (to <= known_) return;
    const size_t from = known_;
    known_ = to;
    // New ticks continue the list numbering after those already delivered.
    const uint32_t firstNo = delivered_;
    delivered_ += static_cast<uint32_t>(to - from);
    deliver(from, to, firstNo);
}

}  // namespace vadizada
