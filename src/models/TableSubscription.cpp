/*
 * Owns one quote context and drives it through QuoteContextCalls. Each subscribe method first
 * cancels the running subscription. It then sets the page, type, period, option, sort, codes and
 * field list, and subscribes last. cancel, update, paging and describe act on the current context.
 * resubscribe swaps the context for one parsed from a description, and renew swaps it for a new
 * blank one.
 */
#include "models/TableSubscription.h"

#include "quote/QuoteContextCalls.h"
#include "quote/QuoteProxy.h"

// Passed to setMarketField with countOf(), so the count passed always matches the array.
const uint16_t TableSubscription::kBoardFields[29] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                                                      15, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 46, 58};
const uint16_t TableSubscription::kHomeFields[11] = {0, 1, 2, 3, 4, 8, 9, 11, 33, 34, 35};
const uint16_t TableSubscription::kBlockIndexFields[10] = {0, 1, 2, 3, 4, 8, 11, 34, 35, 1015};

namespace {

// The array length is deduced at compile time, so adding a field updates its count.
template <int N>
constexpr int countOf(const uint16_t (&)[N]) {
    return N;
}

}  // namespace

TableSubscription::TableSubscription(QuoteContextCalls* calls)
    : m_calls(calls), m_ctx(calls->create(), &quote_ctx_release) {}

// Assigning the new handle releases the previous context through quote_ctx_release, as in
// resubscribe.
void TableSubscription::renew() { m_ctx = QuoteContextHandle(m_calls->create(), &quote_ctx_release); }

void TableSubscription::setSort(int field, uint32_t order) {
    // A negative field clears the sort. Otherwise only the low 16 bits are passed, so 0x10005
    // sorts by field 5.
    if (field < 0) {
        m_calls->setSort(m_ctx.get(), 0, QUOTE_SORT_NONE);
        return;
    }
    m_calls->setSort(m_ctx.get(), field & 0xFFFF, int(order));
}

void TableSubscription::subscribeBlock(uint32_t block, int field, uint32_t order, uint32_t pageSize) {
    quote_ctx_t* ctx = m_ctx.get();
    // Cancelling before reconfiguring keeps replies from a half-changed context out of the board.
    m_calls->cancel(ctx);
    m_calls->setPage(ctx, 0, int(pageSize));
    m_calls->setType(ctx, QUOTE_TYPE_MARKET);
    m_calls->setPeriod(ctx, QUOTE_PERIOD_REALTIME);
    m_calls->setBlock(ctx, block, 0);
    m_calls->setOption(ctx, QUOTE_OPTION_BLOCK);
    m_calls->setUserData(ctx, reinterpret_cast<intptr_t>(QuoteProxy::instance()));
    setSort(field, order);
    m_calls->setMarketField(ctx, kBoardFields, countOf(kBoardFields));
    m_calls->subscribe(ctx);
}

void TableSubscription::subscribeList(const std::vector<QuoteCodeKey>& keys, int field, uint32_t order,
                                      int pageFirst, uint32_t pageSize, const uint16_t* fields, int fieldCount) {
    quote_ctx_t* ctx = m_ctx.get();
    m_calls->cancel(ctx);
    m_calls->setPage(ctx, pageFirst, int(pageSize));
    m_calls->setType(ctx, QUOTE_TYPE_MARKET);
    m_calls->setPeriod(ctx, QUOTE_PERIOD_REALTIME);
    m_calls->setOption(ctx, QUOTE_OPTION_LIST);
    setSort(field, order);
    m_calls->setCode(ctx, keys.data(), int(keys.size()));
    m_calls->setMarketField(ctx, fields, fieldCount);
    m_calls->subscribe(ctx);
}

// No page is set here, so the context keeps whatever page it already holds.
void TableSubscription::subscribeOwnerBlocks(const QuoteCodeKey& key, int field, uint32_t order) {
    quote_ctx_t* ctx = m_ctx.get();
    m_calls->cancel(ctx);
    m_calls->setType(ctx, QUOTE_TYPE_MARKET);
    m_calls->setPeriod(ctx, QUOTE_PERIOD_REALTIME);
    m_calls->setOption(ctx, QUOTE_OPTION_OWNER_BLOCKS);
    setSort(field, order);
    m_calls->setCode(ctx, &key, 1);
    m_calls->setMarketField(ctx, kBlockIndexFields, countOf(kBlockIndexFields));
    m_calls->subscribe(ctx);
}

void TableSubscription::cancel() { m_calls->cancel(m_ctx.get()); }

void TableSubscription::update() { m_calls->update(m_ctx.get()); }

void TableSubscription::pageUp() { m_calls->pageUp(m_ctx.get()); }

void TableSubscription::pageDown() { m_calls->pageDown(m_ctx.get()); }

int TableSubscription::pageFirstNo() { return m_calls->pageFirstNo(m_ctx.get()); }

bool TableSubscription::resubscribe(const QByteArray& description) {
    quote_ctx_t* parsed = m_calls->parse(description.constData());
    // On a parse failure the current context and its subscription are left untouched.
    if (!parsed) return false;
    m_ctx = QuoteContextHandle(parsed, &quote_ctx_release);  // releases the old context
    m_calls->subscribe(parsed);
    return true;
}

QByteArray TableSubscription::describe() {
    // A null dump gives an empty array.
    const char* text = m_calls->dump(m_ctx.get());
    return text ? QByteArray(text) : QByteArray();
}
