/*
 * Mirrors the exchange's market into UniverseSnapshot objects by driving the quote library's
 * engine. The engine thread delivers every reply through the static onReply, which looks up the
 * request's Pending entry in pending_ by context, fills it and wakes changed_. The loader thread
 * waits for the code table, builds the block lists with loadBlocks, then rebuilds the whole
 * snapshot with refreshMarket every refreshSeconds. Each request goes through requestBoard or
 * dividends, then await, then forget: register, wait, unregister and release. Dividend lookups
 * take the same path with a short wait and a per-security cache.
 */
#include "EngineUniverse.h"

#include <vadizada.h>

#include <chrono>
#include <cstdio>
#include <cstring>

namespace backoffice {

namespace {

using namespace std::chrono_literals;

// Board requests run on the loader thread and may wait long; a dividend lookup blocks its caller,
// so it gets a short wait and an answer reused for a cache period counted in steady-clock seconds.
constexpr auto kReplyTimeout = 20s;
constexpr auto kDividendTimeout = 1s;
constexpr int64_t kDividendCacheSeconds = 600;

// The engine's fixed-size char arrays need not end in a NUL: strnlen stops at the array size, so a
// field filled to its last byte yields all of its bytes and no more.
std::string fixedText(const char* text, size_t size) { return std::string(text, strnlen(text, size)); }

// The steady clock is monotonic, so cache ages computed from it are unaffected by wall-clock
// changes.
int64_t steadySeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Splits one engine record into its identity part (profile) and its price part (quote); callers
// index both vectors alike, so position i of each describes the same security.
void decodeRecord(const QuoteRealTimeMarket& r, SecurityProfile& p, SecurityQuote& q) {
    p.code = fixedText(r.info.code, sizeof r.info.code);
    p.name = fixedText(r.info.name, sizeof r.info.name);
    p.pinyin = fixedText(r.info.pinyin, sizeof r.info.pinyin);
    p.market = r.info.market;
    p.decimals = r.info.decimal;
    p.type = r.info.type;
    // The text block is optional: without it these fields keep their defaults, and a null string
    // inside it becomes empty.
    if (r.texts) {
        p.industry = r.texts->industry ? r.texts->industry : "";
        p.region = r.texts->region ? r.texts->region : "";
        p.concept = r.texts->concept ? r.texts->concept : "";
    }
    p.industryBlock = r.industry_block;
    p.regionBlock = r.region_block;
    p.conceptBlock = r.concept_block;
    p.totalShares = r.total_shares;
    p.floatShares = r.float_shares;
    p.eps = r.eps;
    p.netAssetPerShare = r.ps_net_asset;
    p.rating = r.rating;
    // Engine flags are integers; any nonzero value counts as true.
    p.margin = r.margin != 0;
    p.blockId = r.block_id;

    // A record counts as quoted when it has a timestamp or a positive previous close; e.g.
    // timestamp 0 with pre_close 10.5 is valid, timestamp 0 with pre_close 0 is not.
    q.valid = r.timestamp != 0 || r.pre_close > 0;
    q.timestamp = r.timestamp;
    q.preClose = r.pre_close;
    q.open = r.open;
    q.high = r.high;
    q.low = r.low;
    q.close = r.close;
    q.volume = r.vol;
    q.amount = r.sum;
    q.changeRate = r.rf_rate;
    q.turnover = r.swap;
    q.amplitude = r.amplitude;
    q.pe = r.pe;
    q.riseLimit = r.rise_limit;
    q.fallLimit = r.fall_limit;
    q.volumeRatio = r.vol_rate;
    q.yearChangeRate = r.y_rf_rate;
    q.fiveDayChangeRate = r.d5_rf_rate;
    q.suspended = r.suspended != 0;
    q.riseCount = r.rise_count;
    q.flatCount = r.flat_count;
    q.fallCount = r.fall_count;
    q.allCount = r.all_count;
}

// The code is copied up to the key's capacity and cut off beyond it; value-initialisation
// zero-fills the rest, so a shorter code is followed by zero bytes.
QuoteCodeKey keyOf(const std::string& code, int market) {
    QuoteCodeKey key{};
    std::memcpy(key.code, code.data(), std::min(code.size(), sizeof key.code));
    key.market = static_cast<int8_t>(market);
    return key;
}

}  // namespace

// One outstanding request: filled on the engine thread, read by the loader.
struct EngineUniverse::Pending {
    // ctx identifies the request to the engine and keys pending_; done is set once under mutex_
    // when the reply lands, and the vectors are read only after await has seen it.
    quote_ctx_t* ctx = nullptr;
    bool done = false;
    std::vector<SecurityProfile> profiles;
    std::vector<SecurityQuote> quotes;
    std::vector<DividendEvent> dividends;
};

// onReply reaches the universe through this one registered instance; the callback's first argument
// is not used.
std::atomic<EngineUniverse*> EngineUniverse::instance_{nullptr};

EngineUniverse::EngineUniverse(Options options)
    : options_(std::move(options)), snapshot_(std::make_shared<UniverseSnapshot>()) {}

// Shutdown order matters: the loader is joined first so it sends no more requests, then the engine
// is stopped and its thread joined so no callback runs, and only then are contexts still
// registered released.
EngineUniverse::~EngineUniverse() {
    stopping_ = true;
    changed_.notify_all();
    if (loaderThread_.joinable()) loaderThread_.join();
    quote_engine_shutdown();
    if (engineThread_.joinable()) engineThread_.join();
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& [ctx, pending] : pending_) quote_ctx_release(pending->ctx);
    pending_.clear();
    EngineUniverse* self = this;
    // The slot is cleared only if it still holds this universe.
    instance_.compare_exchange_strong(self, nullptr);
}

bool EngineUniverse::start() {
    EngineUniverse* expected = nullptr;
    // Claims the single engine slot atomically; a second universe fails here before loading
    // anything.
    if (!instance_.compare_exchange_strong(expected, this)) {
        std::fprintf(stderr, "exchange engine: another universe already runs the engine\n");
        return false;
    }
    // Each non-empty reference text goes to its own loader before the engine thread starts; a
    // refused one is only logged and start carries on.
    for (const std::string* text : {&options_.boardJson, &options_.marginJson, &options_.ratingJson}) {
        if (text->empty()) continue;
        int rc = text == &options_.boardJson    ? quote_block_load(text->data(), static_cast<int>(text->size()))
                 : text == &options_.marginJson ? quote_margin_load(text->data(), static_cast<int>(text->size()))
                                                : quote_rating_load(text->data(), static_cast<int>(text->size()));
        if (rc < 0) std::fprintf(stderr, "exchange engine: a reference file was refused (%d)\n", rc);
    }
    // When quote_engine_run returns anything but QUOTE_OK, the failure flag wakes every waiter, so
    // the loader and waitUntilLoaded stop waiting.
    engineThread_ = std::thread([this] {
        QuoteServerDesc server{options_.url.c_str(), options_.name.c_str(), options_.type.c_str()};
        QuoteEngineConfig config{0, "", &server, 0};
        int rc = quote_engine_run(&config, &EngineUniverse::onReply);
        if (rc != QUOTE_OK) {
            std::fprintf(stderr, "exchange engine refused \"%s\" (%d)\n", options_.url.c_str(), rc);
            engineFailed_ = true;
            changed_.notify_all();
        }
    });
    loaderThread_ = std::thread([this] { loaderLoop(); });
    return true;
}

bool EngineUniverse::waitUntilLoaded(std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(mutex_);
    // The predicate alone is also true on stop or failure; the extra emptiness check makes only a
    // published, non-empty snapshot count as loaded.
    return changed_.wait_for(lock, timeout, [this] { return !snapshot_->empty() || engineFailed_ || stopping_; }) &&
           !snapshot_->empty();
}

std::shared_ptr<const UniverseSnapshot> EngineUniverse::snapshot() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // Readers get a shared pointer to an immutable snapshot; a later refresh replaces snapshot_
    // without touching snapshots already handed out.
    return snapshot_;
}

void EngineUniverse::onReply(void*, QuoteReply* reply) {
    EngineUniverse* self = instance_.load();
    if (self && reply) self->deliver(*reply);
}

void EngineUniverse::deliver(const QuoteReply& reply) {
    // The code table reply carries nothing to store; it only releases the loader, which waits for
    // it before requesting any board.
    if (reply.type == QUOTE_REPLY_CODES) {
        codeTableSeen_ = true;
        changed_.notify_all();
        return;
    }
    if (reply.type != QUOTE_REPLY_REALTIME && reply.type != QUOTE_REPLY_DIVIDEND) return;
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = pending_.find(reply.ctx);
    // Replies to forgotten requests, and any reply after the first for one request, are dropped.
    if (it == pending_.end() || it->second->done) return;
    Pending& p = *it->second;
    if (reply.type == QUOTE_REPLY_REALTIME) {
        const auto* records = static_cast<const QuoteRealTimeMarket*>(reply.body);
        // The vectors are sized from count even when body is null, in which case they hold default
        // entries.
        p.profiles.resize(reply.count);
        p.quotes.resize(reply.count);
        for (uint32_t i = 0; i < reply.count && records; ++i) decodeRecord(records[i], p.profiles[i], p.quotes[i]);
    } else if (const auto* body = static_cast<const QuoteDividendPoints*>(reply.body)) {
        for (uint32_t i = 0; i < body->count && body->points; ++i) {
            const QuoteDividendPoint& d = body->points[i];
            // Points are appended in the order of DividendEvent's members: date, bonus shares,
            // rights shares, rights price, cash.
            p.dividends.push_back({d.date, d.bonus_shares, d.rights_shares, d.rights_price, d.cash});
        }
    }
    // done is set even for an empty or bodiless reply, so await then returns true with no data.
    p.done = true;
    changed_.notify_all();
}

std::shared_ptr<EngineUniverse::Pending> EngineUniverse::requestBoard(int64_t block, int category, bool identityOnly) {
    auto pending = std::make_shared<Pending>();
    pending->ctx = quote_ctx_create();
    quote_ctx_set_type(pending->ctx, QUOTE_TYPE_MARKET);
    quote_ctx_set_peroid(pending->ctx, QUOTE_PERIOD_REALTIME);
    quote_ctx_set_block(pending->ctx, block, 0);
    // A category with block 0 asks for that category's block indices rather than a board of
    // securities; identityOnly narrows the reply to the two listed field ids.
    if (category != 0) quote_ctx_set_category(pending->ctx, category);
    quote_ctx_set_option(pending->ctx, QUOTE_OPTION_BLOCK);
    quote_ctx_set_sort(pending->ctx, 1, QUOTE_SORT_NONE);
    if (identityOnly) {
        const uint16_t fields[] = {1, 1015};
        quote_ctx_set_market_field(pending->ctx, fields, 2);
    }
    {
        // The entry is registered before the request is sent, so a reply arriving right after
        // quote_ctx_request finds it.
        std::lock_guard<std::mutex> lock(mutex_);
        pending_[pending->ctx] = pending;
    }
    quote_ctx_request(pending->ctx);
    return pending;
}

bool EngineUniverse::await(const std::shared_ptr<Pending>& pending, std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(mutex_);
    // True only when the reply arrived; the timeout, a stop or an engine failure all end the wait
    // with false.
    return changed_.wait_for(lock, timeout, [&] { return pending->done || stopping_ || engineFailed_; }) && pending->done;
}

// Every request must be forgotten, answered or not, so its entry leaves pending_ and its context
// is released.
void EngineUniverse::forget(const std::shared_ptr<Pending>& pending) const {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        pending_.erase(pending->ctx);
    }
    // A reply still on its way finds no entry and is dropped.
    quote_ctx_release(pending->ctx);
}

// Loads in two phases: the block indices of each of the three categories, then every block's
// member list. Any timeout abandons the whole load and keeps the previous blocks_, and the loader
// retries on its next round.
bool EngineUniverse::loadBlocks() {
    std::vector<BlockSource> blocks;
    for (int category : {kCategoryIndustry, kCategoryRegion, kCategoryConcept}) {
        auto indices = requestBoard(0, category, true);
        bool ok = await(indices, kReplyTimeout);
        forget(indices);
        if (!ok) return false;
        // Reading after forget is sound: the shared pointer keeps the Pending alive, and deliver
        // can no longer reach it.
        for (size_t i = 0; i < indices->profiles.size(); ++i) {
            const SecurityProfile& index = indices->profiles[i];
            // Indices without a block id describe no block and are skipped.
            if (index.blockId == 0) continue;
            BlockSource b;
            b.info.id = index.blockId;
            b.info.category = category;
            b.info.name = index.name;
            b.info.indexCode = index.code;
            b.info.indexMarket = index.market;
            blocks.push_back(std::move(b));
        }
    }
    // Every member list at once: the engine answers them in one pass.
    std::vector<std::shared_ptr<Pending>> requests;
    for (const BlockSource& b : blocks) requests.push_back(requestBoard(b.info.id, 0, true));
    bool ok = true;
    for (size_t i = 0; i < requests.size(); ++i) {
        // Once one request fails, ok stays false: the remaining ones are not awaited but are still
        // forgotten, so every context is released.
        ok = ok && await(requests[i], kReplyTimeout);
        if (ok) {
            // Members are kept as code and market pairs; refreshMarket turns them into positions
            // of each new snapshot.
            for (const SecurityProfile& member : requests[i]->profiles) blocks[i].members.emplace_back(member.code, member.market);
        }
        forget(requests[i]);
    }
    if (!ok) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    blocks_ = std::move(blocks);
    return true;
}

// Builds a new snapshot off the lock from one request for the whole market, then resolves block
// members against it under the lock and swaps it in. An empty answer counts as failure, so an
// empty snapshot is never published.
bool EngineUniverse::refreshMarket() {
    auto all = requestBoard(QUOTE_BLOCK_ALL, 0, false);
    bool ok = await(all, kReplyTimeout);
    forget(all);
    if (!ok || all->profiles.empty()) return false;

    auto next = std::make_shared<UniverseSnapshot>();
    next->securities = std::move(all->profiles);
    next->quotes = std::move(all->quotes);
    // quoteTime is the latest timestamp of any quote; e.g. timestamps 0, 93000 and 92959 give
    // 93000.
    for (const SecurityQuote& q : next->quotes) next->quoteTime = std::max(next->quoteTime, q.timestamp);
    // index() runs once before the member lookups and again after the blocks are appended, so its
    // second pass sees the final block list.
    next->index();
    std::lock_guard<std::mutex> lock(mutex_);
    for (const BlockSource& source : blocks_) {
        BlockInfo block = source.info;
        for (const auto& [code, market] : source.members) {
            long position = next->position(code, market);
            // Members absent from this market board give a negative position and are left out of
            // the block.
            if (position >= 0) block.members.push_back(static_cast<size_t>(position));
        }
        next->blocks.push_back(std::move(block));
    }
    next->index();
    snapshot_ = std::move(next);
    changed_.notify_all();
    return true;
}

// Nothing is requested until the engine reports its code table; a stop or engine failure before
// then ends the loader.
void EngineUniverse::loaderLoop() {
    {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return codeTableSeen_ || stopping_ || engineFailed_; });
        if (stopping_ || engineFailed_) return;
    }
    bool blocksLoaded = false;
    while (!stopping_ && !engineFailed_) {
        // Blocks are loaded once; until that succeeds no market refresh runs, and the load is
        // retried every round.
        if (!blocksLoaded) blocksLoaded = loadBlocks();
        if (blocksLoaded && !refreshMarket()) std::fprintf(stderr, "exchange engine: market refresh timed out\n");
        std::unique_lock<std::mutex> lock(mutex_);
        // Sleeps one refresh period but wakes at once on stop or engine failure; other
        // notifications of changed_ do not cut the period short.
        changed_.wait_for(lock, std::chrono::seconds(options_.refreshSeconds),
                          [this] { return stopping_.load() || engineFailed_.load(); });
    }
}

std::vector<DividendEvent> EngineUniverse::dividends(const std::string& code, int market) const {
    // The cache key joins code and market, e.g. "600000/1".
    const std::string key = code + "/" + std::to_string(market);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = dividendCache_.find(key);
        // An entry younger than kDividendCacheSeconds is returned without asking the engine.
        if (it != dividendCache_.end() && steadySeconds() - it->second.first < kDividendCacheSeconds) {
            return it->second.second;
        }
    }
    auto pending = std::make_shared<Pending>();
    pending->ctx = quote_ctx_create();
    QuoteCodeKey k = keyOf(code, market);
    quote_ctx_set_type(pending->ctx, QUOTE_TYPE_DIVIDEND);
    quote_ctx_set_code(pending->ctx, &k, 1);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        pending_[pending->ctx] = pending;
    }
    quote_ctx_request(pending->ctx);
    await(pending, kDividendTimeout);
    forget(pending);
    std::lock_guard<std::mutex> lock(mutex_);
    // An unanswered request is cached as "none" too, so a page never waits
    // on the exchange more than once per security and cache period.
    dividendCache_[key] = {steadySeconds(), pending->dividends};
    return pending->dividends;
}

}  // namespace backoffice
