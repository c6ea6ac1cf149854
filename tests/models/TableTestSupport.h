#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <ostream>
#include <string>
#include <vector>

#include "quote/QuoteContextCalls.h"
#include "vadizada.h"

class TableModel;

// Readable QStrings in GoogleTest messages. Every test file of the suite that
// compares QStrings includes this header, so all of them print alike.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace tabletest {

// A real-time record with its identity and prices set and every other field
// zero.
QuoteRealTimeMarket record(const QByteArray& code, int market, const QByteArray& name, float close,
                           float preClose = 10.0f, int decimal = 2);

// Hands `records` to the quote proxy as one real-time reply for `model`'s
// context, from a thread of its own as the engine does.
void deliver(TableModel& model, std::vector<QuoteRealTimeMarket> records);
// The same for any context (also one that is not the model's).
void deliverFor(void* ctx, std::vector<QuoteRealTimeMarket>& records);

// The texts of one column, top to bottom.
QStringList columnTexts(const TableModel& model, int column);

// Records every quote context call the model makes as a line such as
// "setSort(34,0)", then makes the real call. Queries (page first number,
// dump) are made but not recorded.
class RecordingCalls : public QuoteContextCalls {
public:
    std::vector<std::string> calls;
    // The context of every recorded call, in the same order.
    std::vector<quote_ctx_t*> contexts;

    quote_ctx_t* parse(const char* text) override;
    int setType(quote_ctx_t* ctx, int type) override;
    int setPeriod(quote_ctx_t* ctx, int period) override;
    int setCode(quote_ctx_t* ctx, const QuoteCodeKey* keys, int count) override;
    int setBlock(quote_ctx_t* ctx, int64_t block, int reserved) override;
    int setPage(quote_ctx_t* ctx, int first, int count) override;
    int setSort(quote_ctx_t* ctx, int field, int order) override;
    int setOption(quote_ctx_t* ctx, int option) override;
    int setMarketField(quote_ctx_t* ctx, const uint16_t* ids, int count) override;
    int setUserData(quote_ctx_t* ctx, intptr_t value) override;
    int subscribe(quote_ctx_t* ctx) override;
    int update(quote_ctx_t* ctx) override;
    int cancel(quote_ctx_t* ctx) override;
    int pageUp(quote_ctx_t* ctx) override;
    int pageDown(quote_ctx_t* ctx) override;

private:
    void record(quote_ctx_t* ctx, const std::string& call);
};

}  // namespace tabletest
