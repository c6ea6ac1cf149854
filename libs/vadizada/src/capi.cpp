// The C interface: thin wrappers over the context registry, the command
// queue and the engine. Nothing here may throw across the boundary.
#include <cstring>
#include <new>

#include "Catalogue.h"
#include "ContextRegistry.h"
#include "Engine.h"
#include "MarketFields.h"
#include "ReferenceData.h"
#include "Universe.h"
#include "vadizada.h"

using namespace vadizada;

namespace {

// Runs `f` on the context's settings under its lock; QUOTE_E_HANDLE when the
// handle is unknown.
template <typename F>
int withSettings(quote_ctx_t* ctx, F f) {
    // Looks up the handle and runs the lambda under the context mutex. The lambda's return code
    // becomes the caller's result, so validation inside it decides whether the settings change.
    auto c = ContextRegistry::instance().find(ctx);
    if (!c) return QUOTE_E_HANDLE;
    std::lock_guard<std::mutex> lock(c->mutex);
    return f(c->settings);
}

// Updates the context mode under the lock, then queues a command that carries a copy of the
// settings. Later setter calls change only the live settings, not the queued command. The push
// happens after the lock is released.
int queueAction(quote_ctx_t* ctx, Command::Kind kind, int count = 0) {
    auto c = ContextRegistry::instance().find(ctx);
    if (!c) return QUOTE_E_HANDLE;
    Command cmd;
    cmd.kind = kind;
    cmd.ctx = c;
    cmd.count = count;
    {
        std::lock_guard<std::mutex> lock(c->mutex);
        switch (kind) {
            case Command::Kind::Subscribe: c->mode = ContextState::Mode::Subscribed; break;
            case Command::Kind::Request: c->mode = ContextState::Mode::Requested; break;
            case Command::Kind::Update:
                // An update on a requested context stays a one-shot request and is not turned into
                // a subscription. Any other mode becomes Subscribed.
                if (c->mode == ContextState::Mode::Requested) cmd.oneShot = true;
                else c->mode = ContextState::Mode::Subscribed;
                break;
            case Command::Kind::Cancel:
                // Only a subscribed context becomes Cancelled; a requested or never-started
                // context keeps its mode, though the cancel command is still queued.
                if (c->mode == ContextState::Mode::Subscribed) c->mode = ContextState::Mode::Cancelled;
                break;
            default: break;
        }
        // Snapshot taken while the mutex is held, so the engine never sees a half-applied setter.
        cmd.settings = c->settings;
    }
    Engine::instance().push(std::move(cmd));
    return QUOTE_OK;
}

// Moves the page window by one page. For example, with count 20, delivered first 40 and direction
// -1, next is 20. Paging down with total 55 gives 60, which is at least 55, so it stays at 40.
int page(quote_ctx_t* ctx, int direction) {
    auto c = ContextRegistry::instance().find(ctx);
    if (!c) return QUOTE_E_HANDLE;
    {
        // The lock is scoped to this block because queueAction locks the same non-recursive mutex
        // again; holding it across that call would deadlock.
        std::lock_guard<std::mutex> lock(c->mutex);
        const int count = c->settings.pageCount;
        // A page count of 0 means paging is off; the call succeeds without queuing anything.
        if (count <= 0) return QUOTE_OK;
        const int delivered = c->deliveredFirst.load();
        // The first row the engine last delivered takes priority over the requested one. A
        // requested first of -1 is treated as 0.
        const int first = delivered >= 0 ? delivered : std::max(0, c->settings.pageFirst);
        const int total = c->total.load();
        int next = first + direction * count;
        if (next < 0) next = 0;
        // A negative total means the row count is not yet known, so there is no upper clamp.
        if (total >= 0 && next >= total) next = first;  // already on the last page
        c->settings.pageFirst = next;
    }
    return queueAction(ctx, Command::Kind::Update);
}

// 0 is accepted alongside the named adjust and block options.
bool knownOption(int option) {
    return option == 0 || option == QUOTE_ADJUST_NONE || option == QUOTE_ADJUST_FORWARD || option == QUOTE_ADJUST_BACKWARD ||
           option == QUOTE_OPTION_BLOCK || option == QUOTE_OPTION_OWNER_BLOCKS || option == QUOTE_OPTION_LIST;
}

}  // namespace

extern "C" {

int quote_engine_run(const QuoteEngineConfig* config, quote_reply_callback callback) {
    // Any exception from the engine is reported as QUOTE_E_STATE instead of crossing the C
    // boundary.
    try {
        return Engine::instance().run(config, callback);
    } catch (...) {
        return QUOTE_E_STATE;
    }
}

void quote_engine_shutdown(void) { Engine::instance().shutdown(); }

int quote_block_load(const char* text, int length) {
    // Any exception while parsing the loaded text becomes QUOTE_E_ARGUMENT.
    try {
        return ReferenceData::instance().loadBlocks(text, length);
    } catch (...) {
        return QUOTE_E_ARGUMENT;
    }
}

int quote_margin_load(const char* text, int length) {
    try {
        return ReferenceData::instance().loadMargin(text, length);
    } catch (...) {
        return QUOTE_E_ARGUMENT;
    }
}

int quote_rating_load(const char* text, int length) {
    try {
        return ReferenceData::instance().loadRatings(text, length);
    } catch (...) {
        return QUOTE_E_ARGUMENT;
    }
}

int quote_margin_is(const char* code, int market) {
    // Null codes and markets outside 0..127 read as "not marginable" rather than as an error.
    if (!code || market < 0 || market > 127) return 0;
    const std::string key = Universe::keyOf(code, market);
    // A non-negative override from loaded reference data wins over the catalogue's own flag; a
    // negative value means no override.
    const int override = ReferenceData::instance().marginOverride(key);
    if (override >= 0) return override;
    return Catalogue::instance().margin(key) ? 1 : 0;
}

int64_t quote_block_index_block_id1(const void* key) {
    if (!key) return 0;
    QuoteCodeKey k;
    // Copies the caller's bytes into an aligned local key before use.
    std::memcpy(&k, key, sizeof k);
    return Catalogue::instance().indexBlock(Universe::keyOf(k));
}

quote_ctx_t* quote_ctx_create(void) {
    try {
        // Returns the opaque handle of the new context, or null if creation throws.
        return ContextRegistry::instance().create()->handle();
    } catch (...) {
        return nullptr;
    }
}

quote_ctx_t* quote_ctx_parse(const char* text) {
    try {
        ContextSettings s;
        // On a parse failure no context is registered, so nothing needs releasing.
        if (!ContextSettings::fromJson(text, s)) return nullptr;
        auto c = ContextRegistry::instance().create();
        std::lock_guard<std::mutex> lock(c->mutex);
        c->settings = std::move(s);
        return c->handle();
    } catch (...) {
        return nullptr;
    }
}

void quote_ctx_release(quote_ctx_t* ctx) {
    // Removed from the registry first, so any later call with this handle gets QUOTE_E_HANDLE. The
    // context itself goes to the engine in the Release command.
    auto c = ContextRegistry::instance().remove(ctx);
    if (!c) return;
    Command cmd;
    cmd.kind = Command::Kind::Release;
    cmd.ctx = c;
    Engine::instance().push(std::move(cmd));
}

int quote_ctx_set_type(quote_ctx_t* ctx, int type) {
    return withSettings(ctx, [type](ContextSettings& s) {
        // Invalid values return before assignment, leaving the previous setting in place.
        if (!ContextSettings::validType(type)) return QUOTE_E_UNKNOWN;
        s.type = type;
        return QUOTE_OK;
    });
}

int quote_ctx_set_peroid(quote_ctx_t* ctx, int period) {
    return withSettings(ctx, [period](ContextSettings& s) {
        if (!ContextSettings::validPeriod(period)) return QUOTE_E_UNKNOWN;
        s.period = period;
        return QUOTE_OK;
    });
}

int quote_ctx_set_code(quote_ctx_t* ctx, const void* keys, int count) {
    return withSettings(ctx, [keys, count](ContextSettings& s) {
        // The upper bound caps the copy size; assign copies the keys, so the caller's buffer can
        // be reused afterwards.
        if (count < 0 || count > 1000000 || (count > 0 && !keys)) return QUOTE_E_ARGUMENT;
        const auto* p = static_cast<const QuoteCodeKey*>(keys);
        s.codes.assign(p, p + count);
        return QUOTE_OK;
    });
}

int quote_ctx_set_block(quote_ctx_t* ctx, int64_t block, int reserved) {
    (void)reserved;
    return withSettings(ctx, [block](ContextSettings& s) {
        if (block < 0) return QUOTE_E_ARGUMENT;
        s.block = block;
        return QUOTE_OK;
    });
}

int quote_ctx_set_category(quote_ctx_t* ctx, int category) {
    return withSettings(ctx, [category](ContextSettings& s) {
        if (category < 0) return QUOTE_E_ARGUMENT;
        s.category = category;
        return QUOTE_OK;
    });
}

int quote_ctx_set_page(quote_ctx_t* ctx, int first, int count) {
    return withSettings(ctx, [first, count](ContextSettings& s) {
        // A first of -1 is allowed and later read as 0; a count of 0 turns paging off.
        if (first < -1 || count < 0) return QUOTE_E_ARGUMENT;
        s.pageFirst = first;
        s.pageCount = count;
        return QUOTE_OK;
    });
}

int quote_ctx_set_sort(quote_ctx_t* ctx, int field, int order) {
    return withSettings(ctx, [field, order](ContextSettings& s) {
        // A bad order is an argument error, while a well-formed order that validSort rejects for
        // this field is reported as unknown.
        if (order < 0 || order > QUOTE_SORT_NONE) return QUOTE_E_ARGUMENT;
        if (!ContextSettings::validSort(field, order)) return QUOTE_E_UNKNOWN;
        s.sortField = field;
        s.sortOrder = order;
        return QUOTE_OK;
    });
}

int quote_ctx_set_option(quote_ctx_t* ctx, int option) {
    return withSettings(ctx, [option](ContextSettings& s) {
        if (!knownOption(option)) return QUOTE_E_UNKNOWN;
        s.option = option;
        return QUOTE_OK;
    });
}

int quote_ctx_set_time(quote_ctx_t* ctx, int64_t time, int r1, int r2, int r3) {
    (void)r1;
    (void)r2;
    (void)r3;
    return withSettings(ctx, [time](ContextSettings& s) {
        if (time < 0) return QUOTE_E_ARGUMENT;
        s.time = time;
        return QUOTE_OK;
    });
}

int quote_ctx_set_market_field(quote_ctx_t* ctx, const uint16_t* ids, int count) {
    return withSettings(ctx, [ids, count](ContextSettings& s) {
        // Known ids are kept even when some are unknown. For example, {1, unknown} stores {1} and
        // returns QUOTE_E_UNKNOWN. A count of 0 clears the list.
        if (count < 0 || count > 65536 || (count > 0 && !ids)) return QUOTE_E_ARGUMENT;
        s.fields.clear();
        int status = QUOTE_OK;
        for (int i = 0; i < count; ++i) {
            if (MarketFields::slotOf(ids[i]) < 0) status = QUOTE_E_UNKNOWN;
            else s.fields.push_back(ids[i]);
        }
        // Only unknown ids: ask for nothing rather than everything.
        if (count > 0 && s.fields.empty()) s.fields.push_back(1);
        return status;
    });
}

int quote_ctx_set_user_data(quote_ctx_t* ctx, intptr_t value) {
    return withSettings(ctx, [value](ContextSettings& s) {
        // Stored with the settings, so it is copied into every queued command's snapshot.
        s.userData = value;
        return QUOTE_OK;
    });
}

intptr_t quote_ctx_get_user_data(quote_ctx_t* ctx) {
    auto c = ContextRegistry::instance().find(ctx);
    if (!c) return 0;
    std::lock_guard<std::mutex> lock(c->mutex);
    return c->settings.userData;
}

// Each call updates the mode and queues a command for the engine thread; the result only says
// whether the command was queued.
int quote_ctx_subscribe(quote_ctx_t* ctx) { return queueAction(ctx, Command::Kind::Subscribe); }
int quote_ctx_update(quote_ctx_t* ctx) { return queueAction(ctx, Command::Kind::Update); }
int quote_ctx_request(quote_ctx_t* ctx) { return queueAction(ctx, Command::Kind::Request); }
int quote_ctx_cancel(quote_ctx_t* ctx) { return queueAction(ctx, Command::Kind::Cancel); }

int quote_ctx_load_more(quote_ctx_t* ctx, int count) {
    // Even with a bad count, an unknown handle is still reported as QUOTE_E_HANDLE first.
    if (count <= 0) return ContextRegistry::instance().find(ctx) ? QUOTE_E_ARGUMENT : QUOTE_E_HANDLE;
    return queueAction(ctx, Command::Kind::LoadMore, count);
}

int quote_ctx_page_up(quote_ctx_t* ctx) { return page(ctx, -1); }
int quote_ctx_page_down(quote_ctx_t* ctx) { return page(ctx, 1); }

int quote_ctx_get_page_first_no(quote_ctx_t* ctx) {
    auto c = ContextRegistry::instance().find(ctx);
    if (!c) return QUOTE_E_HANDLE;
    // The atomic is read without the lock; the mutex is taken only for the fallback to the
    // requested first.
    const int delivered = c->deliveredFirst.load();
    if (delivered >= 0) return delivered;
    std::lock_guard<std::mutex> lock(c->mutex);
    return std::max(0, c->settings.pageFirst);
}

const char* quote_ctx_dump(quote_ctx_t* ctx) {
    try {
        auto c = ContextRegistry::instance().find(ctx);
        if (!c) return nullptr;
        std::lock_guard<std::mutex> lock(c->mutex);
        // The JSON is kept in the context so the returned pointer outlives this call; the next
        // dump on the same context overwrites it.
        c->dump = c->settings.toJson();
        return c->dump.c_str();
    } catch (...) {
        return nullptr;
    }
}

int quote_sim_advance(int64_t seconds) {
    // The limit is 100 years of 86,400-second days, 3,153,600,000 seconds; the command carries
    // milliseconds.
    if (seconds <= 0 || seconds > 100LL * 365 * 86400) return QUOTE_E_ARGUMENT;
    Engine& e = Engine::instance();
    // Manual advancing is only allowed while the engine runs on its manual clock.
    if (!e.running() || !e.manualClock().load()) return QUOTE_E_STATE;
    Command cmd;
    cmd.kind = Command::Kind::SimAdvance;
    cmd.time = seconds * 1000;
    e.push(std::move(cmd));
    return QUOTE_OK;
}

int quote_sim_jump(int64_t time) {
    Engine& e = Engine::instance();
    if (!e.running() || !e.manualClock().load()) return QUOTE_E_STATE;
    // Jumps are in seconds and may not go backwards. With simNow at 5,000,000 ms, 4999 is rejected
    // and 5000 is accepted.
    if (time <= 0 || time * 1000 < e.simNow().load()) return QUOTE_E_ARGUMENT;
    Command cmd;
    cmd.kind = Command::Kind::SimJump;
    cmd.time = time * 1000;
    e.push(std::move(cmd));
    return QUOTE_OK;
}

// Simulated time is kept in milliseconds and truncated to whole seconds here.
int64_t quote_sim_now(void) { return Engine::instance().simNow().load() / 1000; }

int quote_sim_trade(const void* key, float price, int64_t volume, char side) {
    // Writing !(price > 0) also rejects NaN prices; side must be 'B' or 'S'.
    if (!key || !(price > 0) || volume <= 0 || (side != 'B' && side != 'S')) return QUOTE_E_ARGUMENT;
    Engine& e = Engine::instance();
    if (!e.running()) return QUOTE_E_STATE;
    QuoteCodeKey k;
    std::memcpy(&k, key, sizeof k);
    // Keys the catalogue does not know are refused before any command is queued.
    if (!Catalogue::instance().known(Universe::keyOf(k))) return QUOTE_E_ARGUMENT;
    Command cmd;
    cmd.kind = Command::Kind::SimTrade;
    cmd.key = k;
    cmd.price = price;
    cmd.volume = volume;
    cmd.side = side;
    e.push(std::move(cmd));
    return QUOTE_OK;
}

}  // extern "C"
