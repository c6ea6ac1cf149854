/*
 * Streams stock tips to one subscriber. start() picks the filter (one security, a block's members
 * or the whole market), sends the newest page of the day's matching tips and records how far into
 * the day's list it has looked. refresh() then sends only tips appended since, and starts over
 * when the live market's day number changes. Tips are held as indices into live().tips(), and
 * deliver() turns a list of those indices into QuoteStockTip records for a single reply.
 */
#include "TipSubscription.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "SimMarket.h"

namespace vadizada {

// Kinds not listed get an empty label, not a null pointer.
const char* TipSubscription::tipText(int kind) {
    switch (kind) {
        case QUOTE_TIP_LARGE_BUY: return "大笔买入";
        case QUOTE_TIP_LARGE_SELL: return "大笔卖出";
        case QUOTE_TIP_RAPID_RISE: return "快速拉升";
        case QUOTE_TIP_RAPID_FALL: return "快速下跌";
        case QUOTE_TIP_LIMIT_UP: return "封涨停板";
        case QUOTE_TIP_LIMIT_DOWN: return "封跌停板";
        case QUOTE_TIP_LIMIT_UP_OPENED: return "打开涨停";
        case QUOTE_TIP_LIMIT_DOWN_OPENED: return "打开跌停";
        case QUOTE_TIP_NEW_HIGH: return "创当日新高";
        case QUOTE_TIP_NEW_LOW: return "创当日新低";
        case QUOTE_TIP_VOLUME_SURGE: return "分钟放量";
        default: return "";
    }
}

// Every kind not listed, including a limit-down being opened, falls to 4.
int TipSubscription::tipColor(int kind) {
    switch (kind) {
        case QUOTE_TIP_LARGE_BUY:
        case QUOTE_TIP_RAPID_RISE:
        case QUOTE_TIP_LIMIT_UP:
        case QUOTE_TIP_NEW_HIGH: return 1;
        case QUOTE_TIP_LARGE_SELL:
        case QUOTE_TIP_RAPID_FALL:
        case QUOTE_TIP_LIMIT_DOWN:
        case QUOTE_TIP_NEW_LOW: return 2;
        case QUOTE_TIP_LIMIT_UP_OPENED:
        case QUOTE_TIP_VOLUME_SURGE: return 3;
        default: return 4;
    }
}

// The checks run in priority order. If codes were given but the first was not found, security_ is
// -1, all_ is false and members_ is empty, so nothing matches. An unknown block leaves the same
// state.
bool TipSubscription::matches(int security) const {
    if (all_) return true;
    if (security_ >= 0) return security == security_;
    return security >= 0 && security < static_cast<int>(members_.size()) && members_[static_cast<size_t>(security)];
}

void TipSubscription::deliver(const std::vector<size_t>& tips) {
    const auto& all = market_.live().tips();
    // records_ is a member that is reused between calls, so the body pointer stays valid while
    // send() runs.
    records_.resize(tips.size());
    for (size_t i = 0; i < tips.size(); ++i) {
        const TipRecord& t = all[tips[i]];
        QuoteStockTip& r = records_[i];
        std::memset(&r, 0, sizeof r);
        r.info = market_.universe().at(t.security).info;
        // The time is cut to whole seconds: 1999 ms gives 1.
        r.time = t.timeMs / 1000;
        r.tip = tipText(t.kind);
        r.kind = t.kind;
        r.color = static_cast<int8_t>(tipColor(t.kind));
        switch (t.kind) {
            case QUOTE_TIP_LARGE_BUY:
            case QUOTE_TIP_LARGE_SELL:
                std::snprintf(r.value, sizeof r.value, "%.0f手", static_cast<double>(t.value));
                break;
            case QUOTE_TIP_RAPID_RISE:
            case QUOTE_TIP_RAPID_FALL:
                // A fraction shown as a signed percent: 0.0312 prints +3.12%.
                std::snprintf(r.value, sizeof r.value, "%+.2f%%", t.value * 100.0);
                break;
            case QUOTE_TIP_VOLUME_SURGE:
                std::snprintf(r.value, sizeof r.value, "%.1f倍", static_cast<double>(t.value));
                break;
            default:
                // The other kinds carry a price, printed with the security's decimals: 10.5 at
                // decimal 2 gives 10.50.
                std::snprintf(r.value, sizeof r.value, "%.*f", r.info.decimal, static_cast<double>(t.value));
                break;
        }
    }
    QuoteReply reply{};
    reply.type = QUOTE_REPLY_STOCK_TIP;
    reply.count = static_cast<uint32_t>(records_.size());
    reply.body = records_.data();
    send(reply);
}

void TipSubscription::start() {
    const Universe& u = market_.universe();
    // Only the first code is used, and an unknown code gives -1.
    security_ = settings_.codes.empty() ? -1 : u.find(settings_.codes.front());
    all_ = false;
    members_.clear();
    if (settings_.codes.empty()) {
        const int b = settings_.block != 0 ? u.findBlock(settings_.block) : -1;
        if (settings_.block == 0 || settings_.block == QUOTE_BLOCK_ALL) {
            all_ = true;
        } else if (b >= 0) {
            // One byte per security, set to 1 for the block's members.
            members_.assign(static_cast<size_t>(u.size()), 0);
            for (int m : u.blockAt(b).members) members_[static_cast<size_t>(m)] = 1;
        }
    }
    LiveMarket& live = market_.live();
    dayNumber_ = live.dayNumber();
    const auto& tips = live.tips();
    sent_.clear();
    for (size_t i = 0; i < tips.size(); ++i)
        if (matches(tips[i].security)) sent_.push_back(i);
    // The page size defaults to 100 and the oldest matches are dropped: 250 matches keep the last
    // 100.
    const size_t count = settings_.pageCount > 0 ? static_cast<size_t>(settings_.pageCount) : 100;
    if (sent_.size() > count) sent_.erase(sent_.begin(), sent_.end() - static_cast<long>(count));
    // The whole day's list counts as looked at, so refresh() starts after it. The first reply is
    // sent even when it holds no tips.
    seen_ = tips.size();
    deliver(sent_);
}

void TipSubscription::refresh() {
    if (!live_) return;
    LiveMarket& live = market_.live();
    // A new day restarts the list, because indices into the old day's tips no longer point at the
    // same records.
    if (live.dayNumber() != dayNumber_) {
        dayNumber_ = live.dayNumber();
        seen_ = 0;
        sent_.clear();
    }
    const auto& tips = live.tips();
    if (tips.size() <= seen_) return;
    std::vector<size_t> fresh;
    for (size_t i = seen_; i < tips.size(); ++i)
        if (matches(tips[i].security)) fresh.push_back(i);
    seen_ = tips.size();
    if (fresh.empty()) return;
    // A receiver drops its stored tips from the first one with the batch's
    // first time on: repeat those so none is lost.
    const int64_t firstSecond = tips[fresh.front()].timeMs / 1000;
    // For example, with two tips already sent at 10:00:05 and a fresh one in that same second, the
    // batch is those two followed by the fresh tips.
    std::vector<size_t> batch;
    for (size_t i : sent_)
        if (tips[i].timeMs / 1000 == firstSecond) batch.push_back(i);
    batch.insert(batch.end(), fresh.begin(), fresh.end());
    sent_.insert(sent_.end(), fresh.begin(), fresh.end());
    // Only the newest 1000 indices are kept, which also bounds the search for repeats above.
    const size_t keep = 1000;
    if (sent_.size() > keep) sent_.erase(sent_.begin(), sent_.end() - static_cast<long>(keep));
    deliver(batch);
}

}  // namespace vadizada
