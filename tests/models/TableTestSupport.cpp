/*
 * Builds zeroed real-time quote records, sends them through the quote proxy as a reply for a
 * chosen context, reads one table column back as text, and logs quote-context calls.
 * RecordingCalls overrides each context call, appends a text line and the context to two parallel
 * vectors, and then forwards the call to QuoteContextCalls with its return value unchanged.
 * deliver is deliverFor applied to the model's current context, so tests can compare the exact
 * call order and see which context each call reached.
 */
#include "TableTestSupport.h"

#include <algorithm>
#include <cstring>

#include "QuoteTestSupport.h"
#include "models/TableModel.h"
#include "quote/QuoteProxy.h"

namespace tabletest {

QuoteRealTimeMarket record(const QByteArray& code, int market, const QByteArray& name, float close, float preClose,
                           int decimal) {
    // Zeroing first leaves every unset field at 0, so records compare the same from test to test.
    QuoteRealTimeMarket r;
    std::memset(&r, 0, sizeof r);
    r.info = quotetest::codeInfo(code, market, name, "", QUOTE_SECURITY_STOCK, decimal);
    r.close = close;
    r.pre_close = preClose;
    // Example: close 11 with the default preClose 10 gives rf_value 1 and rf_rate 0.1. A preClose
    // of 0 gives a rate of 0 instead of dividing by zero.
    r.rf_value = close - preClose;
    r.rf_rate = preClose != 0.0f ? (close - preClose) / preClose : 0.0f;
    return r;
}

void deliverFor(void* ctx, std::vector<QuoteRealTimeMarket>& records) {
    // As an engine starting up does: a stopped engine leaves delivery off.
    QuoteProxy::instance()->setDeliveryEnabled(true);
    QuoteReply reply;
    std::memset(&reply, 0, sizeof reply);
    reply.type = QUOTE_REPLY_REALTIME;
    reply.ctx = ctx;
    reply.count = uint32_t(records.size());
    // body points into the caller's vector, so the vector must stay alive while the reply is
    // handled. An empty vector sends count 0 with a null body.
    reply.body = records.empty() ? nullptr : records.data();
    quotetest::deliverFromEngineThread(&reply);
}

// Records are taken by value so a braced list can be passed; the copy lives until deliverFor
// returns.
void deliver(TableModel& model, std::vector<QuoteRealTimeMarket> records) { deliverFor(model.context(), records); }

QStringList columnTexts(const TableModel& model, int column) {
    QStringList texts;
    // Reads rowCount once per loop test, so the column reflects the rows present at the time of
    // the call.
    for (int row = 0; row < model.rowCount(); ++row) texts << model.getRowColumnData(row, column);
    return texts;
}

void RecordingCalls::record(quote_ctx_t* ctx, const std::string& call) {
    // Both vectors are appended together, so index i of calls always matches index i of contexts.
    calls.push_back(call);
    contexts.push_back(ctx);
}

quote_ctx_t* RecordingCalls::parse(const char* text) {
    // The real parse runs first because the context to log exists only once it returns. A failed
    // parse is still logged, with whatever the base returned.
    quote_ctx_t* ctx = QuoteContextCalls::parse(text);
    record(ctx, "parse");
    return ctx;
}

int RecordingCalls::setType(quote_ctx_t* ctx, int type) {
    // Each setter logs before forwarding, so a call shows in the log even if the library rejects
    // it.
    record(ctx, "setType(" + std::to_string(type) + ")");
    return QuoteContextCalls::setType(ctx, type);
}

int RecordingCalls::setPeriod(quote_ctx_t* ctx, int period) {
    record(ctx, "setPeriod(" + std::to_string(period) + ")");
    return QuoteContextCalls::setPeriod(ctx, period);
}

int RecordingCalls::setCode(quote_ctx_t* ctx, const QuoteCodeKey* keys, int count) {
    std::string line = "setCode(";
    for (int i = 0; i < count; ++i) {
        const char* code = keys[i].code;
        // A code may fill its array with no terminator, so the length is bounded by the array
        // size. Keys are joined as "code/market", as in "600000/1,000001/2".
        const size_t length = strnlen(code, sizeof keys[i].code);
        line += (i ? "," : "") + std::string(code, length) + "/" + std::to_string(keys[i].market);
    }
    record(ctx, line + ")");
    return QuoteContextCalls::setCode(ctx, keys, count);
}

int RecordingCalls::setBlock(quote_ctx_t* ctx, int64_t block, int reserved) {
    record(ctx, "setBlock(" + std::to_string(block) + "," + std::to_string(reserved) + ")");
    return QuoteContextCalls::setBlock(ctx, block, reserved);
}

int RecordingCalls::setPage(quote_ctx_t* ctx, int first, int count) {
    record(ctx, "setPage(" + std::to_string(first) + "," + std::to_string(count) + ")");
    return QuoteContextCalls::setPage(ctx, first, count);
}

int RecordingCalls::setSort(quote_ctx_t* ctx, int field, int order) {
    record(ctx, "setSort(" + std::to_string(field) + "," + std::to_string(order) + ")");
    return QuoteContextCalls::setSort(ctx, field, order);
}

int RecordingCalls::setOption(quote_ctx_t* ctx, int option) {
    record(ctx, "setOption(" + std::to_string(option) + ")");
    return QuoteContextCalls::setOption(ctx, option);
}

int RecordingCalls::setMarketField(quote_ctx_t* ctx, const uint16_t* ids, int count) {
    std::string line = "setMarketField(";
    // Ids are printed as decimals and joined by commas, matching kBoardFields and the other
    // constant lists in the tests.
    for (int i = 0; i < count; ++i) line += (i ? "," : "") + std::to_string(ids[i]);
    record(ctx, line + ")");
    return QuoteContextCalls::setMarketField(ctx, ids, count);
}

int RecordingCalls::setUserData(quote_ctx_t* ctx, intptr_t value) {
    // The value is printed as a signed decimal, the same way the test formats the proxy pointer.
    record(ctx, "setUserData(" + std::to_string(value) + ")");
    return QuoteContextCalls::setUserData(ctx, value);
}

int RecordingCalls::subscribe(quote_ctx_t* ctx) {
    record(ctx, "subscribe");
    return QuoteContextCalls::subscribe(ctx);
}

int RecordingCalls::update(quote_ctx_t* ctx) {
    record(ctx, "update");
    return QuoteContextCalls::update(ctx);
}

int RecordingCalls::cancel(quote_ctx_t* ctx) {
    record(ctx, "cancel");
    return QuoteContextCalls::cancel(ctx);
}

int RecordingCalls::pageUp(quote_ctx_t* ctx) {
    record(ctx, "pageUp");
    return QuoteContextCalls::pageUp(ctx);
}

int RecordingCalls::pageDown(quote_ctx_t* ctx) {
    record(ctx, "pageDown");
    return QuoteContextCalls::pageDown(ctx);
}

}  // namespace tabletest
