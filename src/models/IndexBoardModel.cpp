/*
 * Fills a list of IndexBoard objects from quote subscriptions, in one of two modes. Mode 0
 * requests the five main indices; mode 1 requests the first page of one category, sorted by field
 * 34 (rf_rate). Each request replaces the context, sets its type, period and either codes or page,
 * sort and category, plus the market fields, then subscribes. Replies arrive through the quote
 * proxy's signal, and only those of the current context are copied. m_filled tells how many boards
 * the last reply filled.
 */
#include "models/IndexBoardModel.h"

#include <array>

#include "quote/QuoteProxy.h"

namespace {

// Timestamp, code, name, pinyin, pre_close, close, sum, rf_rate, rf_value.
const std::array<uint16_t, 9> kMarketFields = {0, 1, 2, 3, 4, 8, 11, 34, 35};

std::array<QuoteCodeKey, IndexBoardModel::kIndexCount> mainIndexKeys() {
    return {QuoteContext::makeKey(QStringLiteral("1A0001"), QUOTE_MARKET_SH),
            QuoteContext::makeKey(QStringLiteral("399001"), QUOTE_MARKET_SZ),
            QuoteContext::makeKey(QStringLiteral("399006"), QUOTE_MARKET_SZ),
            QuoteContext::makeKey(QStringLiteral("399005"), QUOTE_MARKET_SZ),
            QuoteContext::makeKey(QStringLiteral("1A0004"), QUOTE_MARKET_SH)};
}

}  // namespace

IndexBoardModel::IndexBoardModel(QObject* parent) : QObject(parent), m_ctx(QuoteContext::create()) {
    // With a blocking queued connection the emitter waits until this slot has copied the records,
    // so rpl->body is still valid while it is read. The signal must come from another thread, or
    // the connection deadlocks.
    connect(QuoteProxy::instance(), &QuoteProxy::quotePeroidRealTime, this, &IndexBoardModel::onQuotePeroidRealTime,
            Qt::BlockingQueuedConnection);
}

QQmlListProperty<IndexBoard> IndexBoardModel::indexBoard() {
    return QQmlListProperty<IndexBoard>(this, &m_boards, &IndexBoardModel::appendBoard, &IndexBoardModel::boardCount,
                                        &IndexBoardModel::boardAt, &IndexBoardModel::clearBoards);
}

void IndexBoardModel::createBoards(int count) {
    // Boards are only added to an empty list. A later request with a larger show_size keeps the
    // existing count.
    if (!m_boards.isEmpty()) return;
    for (int i = 0; i < count; ++i) m_boards.append(new IndexBoard(this));
}

void IndexBoardModel::setMarketFields() {
    quote_ctx_set_market_field(m_ctx.get(), kMarketFields.data(), int(kMarketFields.size()));
}

// Each request subscribes a fresh context: a reply of the previous list
// (another category, or the indices) may still be on its way under the old
// handle, and would otherwise be copied into the boards as the new list.
void IndexBoardModel::renewContext() { m_ctx = QuoteContext::create(); }

void IndexBoardModel::getIndexData() {
    m_mode = 0;
    createBoards(kIndexCount);
    renewContext();
    quote_ctx_t* ctx = m_ctx.get();
    const auto keys = mainIndexKeys();
    quote_ctx_set_type(ctx, QUOTE_TYPE_MARKET);
    quote_ctx_set_peroid(ctx, QUOTE_PERIOD_REALTIME);
    quote_ctx_set_code(ctx, keys.data(), int(keys.size()));
    setMarketFields();
    quote_ctx_subscribe(ctx);
}

void IndexBoardModel::getConceptData(int sort, int mode, int show_size, int category) {
    m_sort = sort;
    m_mode = mode;
    m_showSize = show_size;
    createBoards(show_size);
    renewContext();
    quote_ctx_t* ctx = m_ctx.get();
    // Only page 0 is requested, at most kPageSize records.
    quote_ctx_set_page(ctx, 0, kPageSize);
    quote_ctx_set_type(ctx, QUOTE_TYPE_MARKET);
    quote_ctx_set_peroid(ctx, QUOTE_PERIOD_REALTIME);
    quote_ctx_set_option(ctx, QUOTE_OPTION_BLOCK);
    quote_ctx_set_sort(ctx, 34, sort);
    quote_ctx_set_category(ctx, category);
    setMarketFields();
    quote_ctx_subscribe(ctx);
}

void IndexBoardModel::cancel() { quote_ctx_cancel(m_ctx.get()); }

void IndexBoardModel::onQuotePeroidRealTime(QuoteReply* rpl) {
    // Replies under an older context handle are dropped.
    if (!rpl || rpl->ctx != m_ctx.get()) return;
    const auto* records = static_cast<const QuoteRealTimeMarket*>(rpl->body);
    // A null body counts as zero records. The boards keep their old content, but m_filled becomes
    // 0.
    const int count = records ? int(rpl->count) : 0;
    // Any mode other than 0 or 1 fills nothing.
    if (m_mode == 0) m_filled = copyAll(records, count);
    else if (m_mode == 1) m_filled = copyEnds(records, count);
    else m_filled = 0;
    emit dataChanged();
}

int IndexBoardModel::copyAll(const QuoteRealTimeMarket* records, int count) {
    int i = 0;
    for (; i < count && i < m_boards.size(); ++i) m_boards[i]->setRecord(records[i]);
    return i;
}

// The first h and the last h records, in order; with the list sorted by
// change rate the strongest and the weakest. A list shorter than 2h gives
// each record once.
int IndexBoardModel::copyEnds(const QuoteRealTimeMarket* records, int count) {
    // With show_size 10, half is 5. Of 30 records, indices 0-4 and 25-29 fill the 10 boards. With
    // an odd show_size of 7 only 6 boards are filled.
    const int half = m_showSize / 2;
    int board = 0;
    for (int i = 0; i < count && board < m_boards.size(); ++i) {
        if (i < half || i >= count - half) m_boards[board++]->setRecord(records[i]);
    }
    return board;
}

int IndexBoardModel::boardCount(QQmlListProperty<IndexBoard>* list) {
    return static_cast<QList<IndexBoard*>*>(list->data)->size();
}

IndexBoard* IndexBoardModel::boardAt(QQmlListProperty<IndexBoard>* list, int index) {
    const auto* boards = static_cast<QList<IndexBoard*>*>(list->data);
    // An out-of-range index gives null.
    return index >= 0 && index < boards->size() ? boards->at(index) : nullptr;
}

void IndexBoardModel::appendBoard(QQmlListProperty<IndexBoard>* list, IndexBoard* board) {
    if (board) static_cast<QList<IndexBoard*>*>(list->data)->append(board);
}

void IndexBoardModel::clearBoards(QQmlListProperty<IndexBoard>* list) {
    // Only the pointers are removed. Boards created by createBoards stay children of the model.
    static_cast<QList<IndexBoard*>*>(list->data)->clear();
}
