#pragma once

#include <cstdint>

#include "vadizada.h"

// The subscription-context calls of the quote library, one virtual each, so
// that a model can be handed a recorder in tests. Each method forwards to the
// quote_ctx_* call of the same name and answers what it answers (see
// vadizada.h); a test subclass overrides what it records and calls the base
// to keep the real behaviour.
//
// Lifetime: a model borrows its calls object; the object must outlive every
// model that uses it. library() lives until the process ends.
class QuoteContextCalls {
public:
    virtual ~QuoteContextCalls();

    // The calls that go straight to the library.
    static QuoteContextCalls& library();

    virtual quote_ctx_t* create();
    virtual quote_ctx_t* parse(const char* text);

    virtual int setType(quote_ctx_t* ctx, int type);
    virtual int setPeriod(quote_ctx_t* ctx, int period);
    virtual int setCode(quote_ctx_t* ctx, const QuoteCodeKey* keys, int count);
    virtual int setBlock(quote_ctx_t* ctx, int64_t block, int reserved);
    virtual int setPage(quote_ctx_t* ctx, int first, int count);
    virtual int setSort(quote_ctx_t* ctx, int field, int order);
    virtual int setOption(quote_ctx_t* ctx, int option);
    virtual int setMarketField(quote_ctx_t* ctx, const uint16_t* ids, int count);
    virtual int setUserData(quote_ctx_t* ctx, intptr_t value);

    virtual int subscribe(quote_ctx_t* ctx);
    virtual int update(quote_ctx_t* ctx);
    virtual int cancel(quote_ctx_t* ctx);
    virtual int pageUp(quote_ctx_t* ctx);
    virtual int pageDown(quote_ctx_t* ctx);
    virtual int pageFirstNo(quote_ctx_t* ctx);
    virtual const char* dump(quote_ctx_t* ctx);
};
