/* The public header used from C: it compiles as C11, its layouts hold, and
 * the context calls work without an engine. */
#include <stdio.h>
#include <string.h>

#include "vadizada.h"

/* CHECK records a failure and carries on, so one run reports every failed check; main exits 1 if
   any failed. */
static int failures = 0;

/* do/while(0) makes the macro act as one statement, even after an if without braces. */
#define CHECK(cond)                                                    \
    do {                                                               \
        if (!(cond)) {                                                 \
            fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
            ++failures;                                                \
        }                                                              \
    } while (0)

int main(void) {
    quote_ctx_t* ctx;
    quote_ctx_t* copy;
    const char* text;
    QuoteCodeKey keys[2];
    uint16_t fields[3] = {0, 8, 34};

    /* Pins the struct sizes C callers see; a change to either struct's fields or packing that
       moves these sizes fails here. */
    CHECK(sizeof(QuoteRealTimeMarket) == 464);
    CHECK(sizeof(QuoteCodeInfo) == 90);
    CHECK(__quote_version_check(1, 19, 0) != 0);

    /* Zeroing first leaves every code byte past the six copied ones at zero, since memcpy copies
       no terminator. */
    memset(keys, 0, sizeof keys);
    memcpy(keys[0].code, "600000", 6);
    keys[0].market = 1;
    memcpy(keys[1].code, "000001", 6);
    keys[1].market = 2;

    ctx = quote_ctx_create();
    CHECK(ctx != NULL);
    CHECK(quote_ctx_set_type(ctx, QUOTE_TYPE_MARKET) == QUOTE_OK);
    CHECK(quote_ctx_set_peroid(ctx, QUOTE_PERIOD_REALTIME) == QUOTE_OK);
    CHECK(quote_ctx_set_code(ctx, keys, 2) == QUOTE_OK);
    CHECK(quote_ctx_set_page(ctx, 0, 20) == QUOTE_OK);
    CHECK(quote_ctx_set_sort(ctx, 34, QUOTE_SORT_DESCENDING) == QUOTE_OK);
    CHECK(quote_ctx_set_market_field(ctx, fields, 3) == QUOTE_OK);
    /* The refused period must leave earlier settings in place, which the dump check below relies
       on. */
    CHECK(quote_ctx_set_peroid(ctx, 29) == QUOTE_E_UNKNOWN);

    text = quote_ctx_dump(ctx);
    CHECK(text != NULL && strstr(text, "\"600000\"") != NULL);
    copy = quote_ctx_parse(text);
    CHECK(copy != NULL);
    /* Dumping the parsed copy must give the same text as the original. */
    CHECK(strcmp(quote_ctx_dump(copy), quote_ctx_dump(ctx)) == 0);

    quote_ctx_release(ctx);
    quote_ctx_release(copy);
    /* After release the handle must be refused with QUOTE_E_HANDLE or NULL, not used. */
    CHECK(quote_ctx_set_type(ctx, 0) == QUOTE_E_HANDLE);
    CHECK(quote_ctx_dump(ctx) == NULL);
    CHECK(quote_ctx_parse("{not json") == NULL);
    CHECK(quote_margin_is(NULL, 1) == 0);
    CHECK(quote_block_index_block_id1(NULL) == 0);

    if (failures == 0) printf("1 passed, 0 failed\n");
    return failures == 0 ? 0 : 1;
}
