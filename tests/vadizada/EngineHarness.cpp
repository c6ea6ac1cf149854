/*
 * Runs the quote engine on a background thread and turns each reply into an owned Captured record
 * that test threads can wait on. The constructor points the server descriptor at the harness's own
 * strings and points the config at that descriptor, so the harness must outlive the run. start
 * publishes the harness in a process-wide atomic before launching the thread, because the static
 * callback can reach it no other way. stop shuts the engine down, joins, and clears that pointer.
 * record copies every array and string out of a reply under the mutex and notifies the condition
 * variable; the waiting and reading methods use the same lock.
 */
#include "EngineHarness.h"

#include <atomic>
#include <cstring>

namespace {
// Only one harness can receive replies at a time: the static callback has no user pointer of its
// own and finds its target here.
std::atomic<EngineHarness*> g_current{nullptr};
}

// The descriptor keeps raw pointers into url_, name_ and type_, so those strings must not be
// reassigned while the engine runs.
EngineHarness::EngineHarness(std::string url, std::string name) : url_(std::move(url)), name_(std::move(name)) {
    desc_.url = url_.c_str();
    desc_.name = name_.c_str();
    desc_.type = type_.c_str();
    config_.options = "";
    config_.server = &desc_;
}

EngineHarness::~EngineHarness() {
    // Stopping here keeps the engine thread from touching a destroyed harness when a test returns
    // early without calling stop.
    if (thread_.joinable()) stop();
}

void EngineHarness::start() {
    // Publishing before the thread exists lets even the engine's very first callback find this
    // harness.
    g_current.store(this);
    // runResult_ is written on the engine thread and is only meaningful after stop has joined that
    // thread.
    thread_ = std::thread([this] { runResult_ = quote_engine_run(&config_, &EngineHarness::callback); });
}

std::chrono::milliseconds EngineHarness::stop() {
    // Time runs from the shutdown request until the join returns, so the result measures how
    // promptly the engine loop exits.
    const auto t0 = std::chrono::steady_clock::now();
    quote_engine_shutdown();
    if (thread_.joinable()) thread_.join();
    g_current.store(nullptr);
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0);
}

void EngineHarness::callback(void* first, QuoteReply* reply) {
    EngineHarness* h = g_current.load();
    // first is compared with the config this harness passed to quote_engine_run, so a callback
    // carrying any other config is ignored.
    if (!h || !reply || first != &h->config_) return;
    // Copying comes before the onReply hook, so a hook that releases the context or shuts the
    // engine down cannot free data still being copied.
    h->record(*reply);
    if (h->onReply) h->onReply(*reply);
}

void EngineHarness::record(const QuoteReply& r) {
    Captured c;
    c.type = r.type;
    // The context pointer is kept only as an identity for matching. Its user data and page start
    // are read now, while the context is still live.
    c.ctx = static_cast<quote_ctx_t*>(r.ctx);
    c.count = r.count;
    if (c.ctx) {
        c.userData = quote_ctx_get_user_data(c.ctx);
        c.firstNo = quote_ctx_get_page_first_no(c.ctx);
    }
    switch (r.type) {
        case QUOTE_REPLY_SERVER_STATE: {
            auto* s = static_cast<QuoteServerState*>(r.body);
            c.serverName = s->server && s->server->name ? s->server->name : "";
            c.serverState = s->state;
            break;
        }
        case QUOTE_REPLY_CODES: {
            auto* p = static_cast<QuoteCodeInfo*>(r.body);
            // Reply arrays are valid only during the callback, so each case copies count elements
            // into owned vectors.
            c.codes.assign(p, p + r.count);
            break;
        }
        case QUOTE_REPLY_REALTIME: {
            auto* p = static_cast<QuoteRealTimeMarket*>(r.body);
            c.records.assign(p, p + r.count);
            for (uint32_t i = 0; i < r.count; ++i) {
                const QuoteSecurityTexts* t = p[i].texts;
                c.industry.push_back(t ? t->industry : "");
                c.region.push_back(t ? t->region : "");
                c.concept.push_back(t ? t->concept : "");
                // The texts are flattened into three string vectors indexed like records. The
                // copied record's pointer is then cleared so nothing dangles after the callback.
                c.records[i].texts = nullptr;
            }
            break;
        }
        case QUOTE_REPLY_MINUTE: {
            auto* m = static_cast<QuoteMinPoints*>(r.body);
            c.minHeader = *m;
            c.minutes.assign(m->points, m->points + m->count);
            // The header is copied whole; its points pointer is then nulled because the points now
            // live in minutes. The K-line and detail cases do the same.
            c.minHeader.points = nullptr;
            break;
        }
        case QUOTE_REPLY_KLINE: {
            auto* k = static_cast<QuoteKPoints*>(r.body);
            c.kHeader = *k;
            c.bars.assign(k->points, k->points + k->count);
            c.kHeader.points = nullptr;
            break;
        }
        case QUOTE_REPLY_DETAIL: {
            auto* d = static_cast<QuoteDetailPoints*>(r.body);
            c.detailHeader = *d;
            c.ticks.assign(d->points, d->points + d->count);
            c.detailHeader.points = nullptr;
            break;
        }
        case QUOTE_REPLY_DIVIDEND: {
            auto* d = static_cast<QuoteDividendPoints*>(r.body);
            // The number of events comes from the body's own count, which can be zero while the
            // reply's count is not.
            c.dividends.assign(d->points, d->points + d->count);
            break;
        }
        case QUOTE_REPLY_STOCK_TIP: {
            auto* p = static_cast<QuoteStockTip*>(r.body);
            for (uint32_t i = 0; i < r.count; ++i) {
                c.tips.push_back(p[i]);
                c.tipTexts.push_back(p[i].tip ? p[i].tip : "");
                // Each tip string goes into tipTexts at the same index as its tip, and the copied
                // pointer is cleared.
                c.tips.back().tip = nullptr;
            }
            break;
        }
        // Unknown types keep only the common fields filled in above.
        default: break;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        replies_.push_back(std::move(c));
    }
    // Notification happens after the lock is released, so woken waiters do not immediately block
    // on the mutex.
    cv_.notify_all();
}

bool EngineHarness::waitFor(const std::function<bool(const std::vector<Captured>&)>& pred,
                            std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(mutex_);
    // The predicate is checked before any wait, so replies that are already recorded satisfy it at
    // once. The call returns false only if the timeout passes while the predicate is still false.
    return cv_.wait_for(lock, timeout, [&] { return pred(replies_); });
}

bool EngineHarness::waitReply(quote_ctx_t* ctx, int type, size_t n, Captured& out, std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(mutex_);
    const Captured* found = nullptr;
    // Each wake-up rescans from the start and counts the matches of ctx and type. For example, n =
    // 1 skips the first match and returns the second.
    const bool ok = cv_.wait_for(lock, timeout, [&] {
        size_t seen = 0;
        for (const auto& c : replies_) {
            if (c.ctx == ctx && c.type == type) {
                if (seen == n) {
                    found = &c;
                    return true;
                }
                ++seen;
            }
        }
        return false;
    });
    // found points into replies_ and is valid only while the lock is held, so it is copied out
    // before the lock is released.
    if (ok) out = *found;
    return ok;
}

size_t EngineHarness::countFor(quote_ctx_t* ctx, int type) {
    std::lock_guard<std::mutex> lock(mutex_);
    size_t n = 0;
    for (const auto& c : replies_)
        if (c.ctx == ctx && c.type == type) ++n;
    return n;
}

std::vector<Captured> EngineHarness::snapshot() {
    std::lock_guard<std::mutex> lock(mutex_);
    // This returns a copy, so callers can read the replies without holding the lock.
    return replies_;
}

void EngineHarness::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    replies_.clear();
}

QuoteCodeKey EngineHarness::key(const char* code, int market) {
    QuoteCodeKey k{};
    // Value-initialisation zero-pads codes shorter than 16 bytes. A code of 16 or more characters
    // is cut to 16 bytes and has no terminator.
    std::memcpy(k.code, code, std::min<size_t>(16, std::strlen(code)));
    k.market = static_cast<int8_t>(market);
    return k;
}

quote_ctx_t* makeContext(int type, int period, const std::vector<QuoteCodeKey>& keys) {
    quote_ctx_t* c = quote_ctx_create();
    quote_ctx_set_type(c, type);
    quote_ctx_set_peroid(c, period);
    // With an empty key list the code is left unset. The caller owns the returned context and must
    // release it.
    if (!keys.empty()) quote_ctx_set_code(c, keys.data(), static_cast<int>(keys.size()));
    return c;
}
