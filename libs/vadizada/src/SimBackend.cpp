/*
 * Runs the simulated exchange behind the engine's backend interface. start() reads optional
 * reference files, builds the SimMarket, announces the server and its code table, then opens and
 * trades the day up to the clock. Every command first applies newly loaded reference data and
 * trades up to the clock, then creates, replaces or drops a Subscription keyed by its context id.
 * Live subscriptions stay in subscriptions_ and are refreshed on each poll() and after the
 * simulation commands, while one-shot requests are started and not kept. start() must come before
 * handle() or poll(), which both use market_ and sink_.
 */
#include "SimBackend.h"

#include <fstream>
#include <sstream>

#include "BoardSubscription.h"
#include "DetailSubscription.h"
#include "DividendSubscription.h"
#include "KLineSubscription.h"
#include "MinuteSubscription.h"
#include "TipSubscription.h"
#include "Engine.h"
#include "ReferenceData.h"

namespace vadizada {

SimBackend::SimBackend(const SimOptions& options, const QuoteServerDesc* server)
    : options_(options), server_(server ? server : &fallback_) {}

SimBackend::~SimBackend() = default;

void SimBackend::loadDataDirectory() {
    // Without a data directory nothing is read here.
    if (options_.dataDir.empty()) return;
    // Returns false for a missing or empty file, so the loaders below only ever get non-empty
    // text; the whole file is read in binary mode so its bytes reach the parser unchanged.
    auto read = [this](const char* name, std::string& out) {
        std::ifstream in(options_.dataDir + "/" + name, std::ios::binary);
        if (!in) return false;
        std::ostringstream ss;
        ss << in.rdbuf();
        out = ss.str();
        return !out.empty();
    };
    // Reused across the three reads; each successful read replaces its whole content.
    std::string text;
    // Bad files are skipped the way quote_block_load() skips bad texts.
    if (read("board.json", text)) ReferenceData::instance().loadBlocks(text.data(), static_cast<int>(text.size()));
    if (read("stock_rzrq.json", text)) ReferenceData::instance().loadMargin(text.data(), static_cast<int>(text.size()));
    if (read("stock_rating.json", text)) ReferenceData::instance().loadRatings(text.data(), static_cast<int>(text.size()));
}

// The files are loaded before the market exists, so applyReferenceData() can merge their blocks
// into the new universe before the catalogue is published and the first code table goes out.
void SimBackend::start(ReplySink& sink) {
    sink_ = &sink;
    loadDataDirectory();
    market_ = std::make_unique<SimMarket>(options_);
    market_->applyReferenceData();
    market_->publishCatalogue();
    publishClock();
    // Connected first: the universe is known before the day is traded up to
    // the clock, which may take a moment.
    sendServerState(1);
    sendCodeTable();
    market_->open();
    // Published again because open() may take a while and a real or demo clock has moved on
    // meanwhile.
    publishClock();
}

void SimBackend::publishClock() {
    Engine::instance().manualClock().store(options_.clock == SimOptions::ClockMode::Manual);
    Engine::instance().simNow().store(market_->clock().nowMs());
}

void SimBackend::sendServerState(int state) {
    QuoteServerState body{server_, state};
    QuoteReply reply{};
    reply.type = QUOTE_REPLY_SERVER_STATE;
    reply.count = 1;
    reply.body = &body;
    sink_->deliver(reply, nullptr);
}

void SimBackend::sendCodeTable() {
    std::vector<QuoteCodeInfo> table = market_->universe().codeTable();
    QuoteReply reply{};
    reply.type = QUOTE_REPLY_CODES;
    reply.count = static_cast<uint32_t>(table.size());
    reply.body = table.data();
    sink_->deliver(reply, nullptr);
}

// The dividend and tip types take precedence over the period; otherwise any period other than
// realtime, detail or minute gives a K-line subscription. live is true for kept subscriptions and
// false for one-shot requests.
std::unique_ptr<Subscription> SimBackend::make(const Command& c, bool live) {
    const ContextSettings& s = c.settings;
    if (s.type == QUOTE_TYPE_DIVIDEND) return std::make_unique<DividendSubscription>(*market_, *sink_, c.ctx, s, live);
    if (s.type == QUOTE_TYPE_STOCK_TIP) return std::make_unique<TipSubscription>(*market_, *sink_, c.ctx, s, live);
    switch (s.period) {
        case QUOTE_PERIOD_REALTIME: return std::make_unique<BoardSubscription>(*market_, *sink_, c.ctx, s, live);
        case QUOTE_PERIOD_DETAIL: return std::make_unique<DetailSubscription>(*market_, *sink_, c.ctx, s, live);
        case QUOTE_PERIOD_MINUTE: return std::make_unique<MinuteSubscription>(*market_, *sink_, c.ctx, s, live);
        default: return std::make_unique<KLineSubscription>(*market_, *sink_, c.ctx, s, live);
    }
}

void SimBackend::subscribe(const Command& c, int extent) {
    auto sub = make(c, true);
    if (!sub) {
        subscriptions_.erase(c.ctx->id);
        return;
    }
    // A positive extent carries over how far an earlier subscription of the same context had
    // loaded; 0 leaves the new subscription's own default.
    if (extent > 0) sub->setExtent(extent);
    Subscription* raw = sub.get();
    // Assigning replaces, and so destroys, any earlier subscription of the same context before the
    // new one starts; raw is kept because sub is moved away here.
    subscriptions_[c.ctx->id] = std::move(sub);
    raw->start();
}

void SimBackend::request(const Command& c) {
    auto sub = make(c, false);
    if (sub) sub->start();
}

void SimBackend::handle(const Command& c) {
    // Reference data and the market are brought up to date first, so whatever the command creates
    // starts from the current state.
    if (market_->applyReferenceData()) sendCodeTable();
    market_->advance();
    switch (c.kind) {
        case Command::Kind::Subscribe: subscribe(c, 0); break;
        case Command::Kind::Request:
            // A request replaces a live subscription of the same context with a single reply.
            subscriptions_.erase(c.ctx->id);
            request(c);
            break;
        case Command::Kind::Update: {
            auto it = subscriptions_.find(c.ctx->id);
            // Keeps the extent loaded so far (for example after LoadMore) when the context is
            // subscribed again; 0 when it had no subscription.
            const int extent = it == subscriptions_.end() ? 0 : it->second->extent();
            if (c.oneShot) {
                request(c);
            } else {
                subscribe(c, extent);
            }
            break;
        }
        case Command::Kind::Cancel:
        case Command::Kind::Release: subscriptions_.erase(c.ctx->id); break;
        case Command::Kind::LoadMore: {
            auto it = subscriptions_.find(c.ctx->id);
            // LoadMore for a context with no live subscription is ignored.
            if (it != subscriptions_.end()) it->second->loadMore(c.count);
            break;
        }
        // The market moves: its updates go out before the next command is
        // handled, so replies follow the order of the calls.
        case Command::Kind::SimAdvance:
            // On a clock that is not manual, or with a non-positive time, advance() changes
            // nothing, but the subscriptions are still refreshed.
            market_->clock().advance(c.time);
            refreshAll();
            break;
        case Command::Kind::SimJump:
            market_->clock().jumpTo(c.time);
            refreshAll();
            break;
        case Command::Kind::SimTrade: {
            // A key the universe does not know places no trade; the refresh still runs.
            const int sec = market_->universe().find(c.key);
            if (sec >= 0) market_->live().forceTrade(sec, c.price, c.volume, c.side);
            refreshAll();
            break;
        }
    }
    publishClock();
}

void SimBackend::refreshAll() {
    market_->advance();
    publishClock();
    for (auto& kv : subscriptions_) {
        // Once the sink is stopping, the remaining subscriptions are not refreshed in this round.
        if (sink_->stopping()) break;
        kv.second->refresh();
    }
}

std::chrono::milliseconds SimBackend::poll() {
    if (market_->applyReferenceData()) sendCodeTable();
    refreshAll();
    // A manual clock is polled every 200 ms whatever the interval option says; the other modes use
    // intervalMs (500 by default).
    if (options_.clock == SimOptions::ClockMode::Manual) return std::chrono::milliseconds(200);
    return std::chrono::milliseconds(options_.intervalMs);
}

// Only the subscriptions are dropped; the market and the sink pointer are left as they are.
void SimBackend::stop() { subscriptions_.clear(); }

}  // namespace vadizada
