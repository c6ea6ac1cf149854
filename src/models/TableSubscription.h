#pragma once

#include <QByteArray>

#include <cstdint>
#include <vector>

#include "quote/QuoteContext.h"
#include "vadizada.h"

class QuoteContextCalls;

// The subscription context of one quote table and the sequences of quote
// calls that subscribe it: a block board, a list of securities, or the
// blocks a stock belongs to, each with a sort and the table's market fields.
//
// Every subscription first cancels the context, then sets, in this order:
// page, type 0, period 30, the block or the option, the sort, the codes, the
// fields, and subscribes. A negative sort field sends field 0 with no order.
//
// Ownership: owns its context (released when replaced or destroyed);
// borrows the calls object, which must outlive it. GUI thread only.
class TableSubscription {
public:
    // ORDER: the market fields of each kind of table, as sent.
    static const uint16_t kBoardFields[29];
    static const uint16_t kHomeFields[11];
    static const uint16_t kBlockIndexFields[10];

    explicit TableSubscription(QuoteContextCalls* calls);

    quote_ctx_t* context() const { return m_ctx.get(); }

    // The members of a block, the first page of `pageSize` rows; the reply
    // carries the quote proxy as user data.
    void subscribeBlock(uint32_t block, int field, uint32_t order, uint32_t pageSize);
    // The securities `keys`, page (pageFirst, pageSize), with `fieldCount` fields.
    void subscribeList(const std::vector<QuoteCodeKey>& keys, int field, uint32_t order, int pageFirst,
                       uint32_t pageSize, const uint16_t* fields, int fieldCount);
    // The block index securities of every block `key` belongs to; the page
    // stays as it is.
    void subscribeOwnerBlocks(const QuoteCodeKey& key, int field, uint32_t order);

    void cancel();
    // Replaces the context by a fresh idle one; replies of the old context
    // still on their way are then told apart and dropped.
    void renew();
    void update();
    void pageUp();
    void pageDown();
    // Position of the first row of the page last delivered.
    int pageFirstNo();
    // Replaces the context by the one `description` (a describe() text)
    // makes, and subscribes it; false, and nothing changed, when the library
    // cannot read the text.
    bool resubscribe(const QByteArray& description);
    // The library's JSON description of the context ("" when it has none).
    QByteArray describe();

private:
    void setSort(int field, uint32_t order);

    QuoteContextCalls* m_calls;  // borrowed
    QuoteContextHandle m_ctx;
};
