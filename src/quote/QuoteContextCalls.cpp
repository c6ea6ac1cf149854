/*
 * Forwards each virtual call to the matching quote library function, passing arguments and the
 * result through unchanged, so the base class adds no checks or state of its own. A recorder
 * subclass overrides a method and can call the base version to reach the library.
 */
#include "quote/QuoteContextCalls.h"

QuoteContextCalls::~QuoteContextCalls() = default;

QuoteContextCalls& QuoteContextCalls::library() {
    // The object is allocated once and never deleted, so the reference stays valid even during
    // static destruction at exit, when a function-local static object could already be destroyed.
    static QuoteContextCalls* const calls = new QuoteContextCalls;  // lives until the process ends
    return *calls;
}

// Returns a raw context owned by the caller, unlike QuoteContext::create, which wraps it in a
// shared handle.
quote_ctx_t* QuoteContextCalls::create() { return quote_ctx_create(); }
quote_ctx_t* QuoteContextCalls::parse(const char* text) { return quote_ctx_parse(text); }

int QuoteContextCalls::setType(quote_ctx_t* ctx, int type) { return quote_ctx_set_type(ctx, type); }
int QuoteContextCalls::setPeriod(quote_ctx_t* ctx, int period) { return quote_ctx_set_peroid(ctx, period); }
// The keys and count are passed through untouched; keys made by QuoteContext::makeKey have this
// type.
int QuoteContextCalls::setCode(quote_ctx_t* ctx, const QuoteCodeKey* keys, int count) {
    return quote_ctx_set_code(ctx, keys, count);
}
int QuoteContextCalls::setBlock(quote_ctx_t* ctx, int64_t block, int reserved) {
    return quote_ctx_set_block(ctx, block, reserved);
}
int QuoteContextCalls::setPage(quote_ctx_t* ctx, int first, int count) { return quote_ctx_set_page(ctx, first, count); }
int QuoteContextCalls::setSort(quote_ctx_t* ctx, int field, int order) { return quote_ctx_set_sort(ctx, field, order); }
int QuoteContextCalls::setOption(quote_ctx_t* ctx, int option) { return quote_ctx_set_option(ctx, option); }
int QuoteContextCalls::setMarketField(quote_ctx_t* ctx, const uint16_t* ids, int count) {
    return quote_ctx_set_market_field(ctx, ids, count);
}
// intptr_t is wide enough to carry a pointer through the context.
int QuoteContextCalls::setUserData(quote_ctx_t* ctx, intptr_t value) { return quote_ctx_set_user_data(ctx, value); }

int QuoteContextCalls::subscribe(quote_ctx_t* ctx) { return quote_ctx_subscribe(ctx); }
int QuoteContextCalls::update(quote_ctx_t* ctx) { return quote_ctx_update(ctx); }
int QuoteContextCalls::cancel(quote_ctx_t* ctx) { return quote_ctx_cancel(ctx); }
int QuoteContextCalls::pageUp(quote_ctx_t* ctx) { return quote_ctx_page_up(ctx); }
int QuoteContextCalls::pageDown(quote_ctx_t* ctx) { return quote_ctx_page_down(ctx); }
int QuoteContextCalls::pageFirstNo(quote_ctx_t* ctx) { return quote_ctx_get_page_first_no(ctx); }
const char* QuoteContextCalls::dump(quote_ctx_t* ctx) { return quote_ctx_dump(ctx); }
