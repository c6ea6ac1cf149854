#include "SimBackend.h"

#include <fstream>
#include <sstream>

#include "BoardSubscription.h"
#include "Engine.h"
#include "ReferenceData.h"

namespace vadizada {

SimBackend::SimBackend(const SimOptions& options, const QuoteServerDesc* server)
    : options_(options), server_(server ? server : &fallback_) {}

SimBackend::~SimBackend() = default;

void SimBackend::loadDataDirectory() {
    if (options_.dataDir.empty()) return;
    auto read = [this](const char* name, std::string& out) {
        std::ifstream in(options_.dataDir + "/" + name, std::ios::binary);
        if (!in) return false;
        std::ostringstream ss;
        ss << in.rdbuf();
        out = ss.str();
        return !out.empty();
    };
    std::string text;
    // Bad files are skipped the way quote_block_load() skips bad texts.
    if (read("board.json", text)) ReferenceData::instance().loadBlocks(text.data(), static_cast<int>(text.size()));
    if (read("stock_rzrq.json", text)) ReferenceData::instance().loadMargin(text.data(), static_cast<int>(text.size()));
    if (read("stock_rating.json", text)) ReferenceData::instance().loadRatings(text.data(), static_cast<int>(text.size()));
}

void SimBackend::start(ReplySink& sink) {
    sink_ = &sink;
    loadDataDirectory();
    market_ = std::make_unique<SimMarket>(options_);
    market_->applyReferenceData();
    market_->publishCatalogue();
    publishClock();
    sendServerState(1);
    sendCodeTable();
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

std::unique_ptr<Subscription> SimBackend::make(const Command& c, bool live) {
    const ContextSettings& s = c.settings;
    if (s.type == QUOTE_TYPE_MARKET && s.period == QUOTE_PERIOD_REALTIME)
        return std::make_unique<BoardSubscription>(*market_, *sink_, c.ctx, s, live);
    return nullptr;
}

void SimBackend::subscribe(const Command& c, int extent) {
    auto sub = make(c, true);
    if (!sub) {
        subscriptions_.erase(c.ctx->id);
        return;
    }
    if (extent > 0) sub->setExtent(extent);
    Subscription* raw = sub.get();
    subscriptions_[c.ctx->id] = std::move(sub);
    raw->start();
}

void SimBackend::request(const Command& c) {
    auto sub = make(c, false);
    if (sub) sub->start();
}

void SimBackend::handle(const Command& c) {
    if (market_->applyReferenceData()) sendCodeTable();
    switch (c.kind) {
        case Command::Kind::Subscribe: subscribe(c, 0); break;
        case Command::Kind::Request:
            subscriptions_.erase(c.ctx->id);
            request(c);
            break;
        case Command::Kind::Update: {
            auto it = subscriptions_.find(c.ctx->id);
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
            if (it != subscriptions_.end()) it->second->loadMore(c.count);
            break;
        }
        case Command::Kind::SimAdvance: market_->clock().advance(c.time); break;
        case Command::Kind::SimJump: market_->clock().jumpTo(c.time); break;
        case Command::Kind::SimTrade: break;
    }
    publishClock();
}

std::chrono::milliseconds SimBackend::poll() {
    if (market_->applyReferenceData()) sendCodeTable();
    publishClock();
    for (auto& kv : subscriptions_) {
        if (sink_->stopping()) break;
        kv.second->refresh();
    }
    if (options_.clock == SimOptions::ClockMode::Manual) return std::chrono::milliseconds(200);
    return std::chrono::milliseconds(options_.intervalMs);
}

void SimBackend::stop() { subscriptions_.clear(); }

}  // namespace vadizada
