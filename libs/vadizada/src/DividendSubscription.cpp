/*
 * Answers a dividend request once by turning the first code's generated events into reply points,
 * each timed at 09:30 China time on its ex-date. With no codes, or a code find does not locate, it
 * sends an empty list. points_ holds the points while send runs.
 */
#include "DividendSubscription.h"

#include "ChinaTime.h"
#include "SimMarket.h"

namespace vadizada {

void DividendSubscription::start() {
    points_.clear();
    const int sec = settings_.codes.empty() ? -1 : market_.universe().find(settings_.codes.front());
    if (sec >= 0) {
        for (const auto& e : market_.history().daily(sec).events) {
            QuoteDividendPoint p{};
            p.time = chinaTime(dayOfDate(e.date), 9, 30);
            p.bonus_shares = e.bonusShares;
            p.rights_shares = e.rightsShares;
            p.rights_price = e.rightsPrice;
            p.cash = e.cash;
            p.date = e.date;
            p.record_date = e.recordDate;
            p.factor = e.factor();
            p.pre_close = e.preClose;
            p.ref_price = e.refPrice;
            points_.push_back(p);
        }
    }
    QuoteDividendPoints body{};
    body.count = static_cast<uint32_t>(points_.size());
    body.points = points_.data();
    QuoteReply reply{};
    reply.type = QUOTE_REPLY_DIVIDEND;
    reply.count = 1;
    reply.body = &body;
    send(reply);
}

}  // namespace vadizada
