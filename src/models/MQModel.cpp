/*
 * Owns the quote subscriptions of one security view: two ordered lists of contexts, one per chart
 * pane for minute data and one for K-line data, plus single contexts for the snapshot, ticks,
 * stock tips and dividends. Each get* call creates a fresh context, configures it and subscribes
 * it; assigning the new handle releases the previous one. Each reply slot forwards a reply only
 * when its context is one this model holds. A K-line request also subscribes dividends, and every
 * dividend reply re-applies the adjustment option to the first K-line pane. The snapshot reply
 * copies the security's identity into m_codeInfo, which the code, market and type properties read.
 */
#include "models/MQModel.h"

#include <cstring>

#include "quote/QuoteProxy.h"

// Passed whole to quote_ctx_set_market_field in getPriceData; it holds exactly 56 entries,
// matching kPriceFieldCount.
const uint16_t MQModel::kPriceFields[kPriceFieldCount] = {
    0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,  15,   16,   17,   18,   19,
    20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34,  35,   36,   37,   38,   39,
    40, 41, 42, 43, 44, 45, 46, 49, 50, 350, 351, 1001, 1002, 1003, 1015, 1016};

namespace {

constexpr int kNoDividendsSize = 100;

bool isLongCycle(uint cycle) {
    return cycle == QUOTE_PERIOD_DAY || cycle == QUOTE_PERIOD_WEEK || cycle == QUOTE_PERIOD_MONTH;
}

}  // namespace

MQModel::MQModel(QObject* parent) : QObject(parent) {
    // Zeroed, so code() is empty and market() is 0 until the first snapshot reply arrives.
    std::memset(&m_codeInfo, 0, sizeof m_codeInfo);
    QuoteProxy* proxy = QuoteProxy::instance();
    const auto blocking = Qt::BlockingQueuedConnection;
    connect(proxy, &QuoteProxy::quoteReplayTypeMinute, this, &MQModel::onQuoteReplayTypeMinute, blocking);
    connect(proxy, &QuoteProxy::quoteReplayTypeKLine, this, &MQModel::onQuoteReplayTypeKLine, blocking);
    connect(proxy, &QuoteProxy::quoteReplayTypeDividend, this, &MQModel::onQuoteReplayTypeDividend, blocking);
    connect(proxy, &QuoteProxy::quoteReplayTypePrice, this, &MQModel::onQuoteReplayTypePrice, blocking);
    connect(proxy, &QuoteProxy::quoteDetail, this, &MQModel::onQuoteReplayTypeDetail, blocking);
    connect(proxy, &QuoteProxy::quoteStockTip, this, &MQModel::onQuoteReplayTypeStockTip, blocking);
}

MQModel::~MQModel() = default;  // the handles release every subscription

QString MQModel::code() const {
    // The code field may fill its array with no terminating zero; memchr bounds the length to the
    // array.
    const void* end = std::memchr(m_codeInfo.code, 0, sizeof m_codeInfo.code);
    const int length = end ? int(static_cast<const char*>(end) - m_codeInfo.code) : int(sizeof m_codeInfo.code);
    return QString::fromUtf8(m_codeInfo.code, length);
}

int MQModel::market() const { return m_codeInfo.market; }

// Before any snapshot the market is 0, so type() reports 2.
int MQModel::type() const { return m_codeInfo.market == 0 ? 2 : m_codeInfo.type; }

quote_ctx_t* MQModel::minuteContext(int position) const {
    return position >= 0 && position < minuteCount() ? m_minute[position].get() : nullptr;
}

quote_ctx_t* MQModel::klineContext(int position) const {
    return position >= 0 && position < klineCount() ? m_kline[position].get() : nullptr;
}

// ---- list operations ----------------------------------------------------

quote_ctx_t* MQModel::place(Handles& list, int sIndex) {
    QuoteContextHandle handle = QuoteContext::create();
    // With a list of size 2: sIndex 2 appends, sIndex 1 replaces, and sIndex 3 or -1 returns null,
    // so the caller subscribes nothing.
    if (sIndex < 0 || sIndex > int(list.size())) return nullptr;  // the new context is dropped
    if (sIndex == int(list.size())) {
        list.push_back(handle);
    } else {
        list[sIndex] = handle;  // the previous context is released, not cancelled
    }
    return handle.get();
}

void MQModel::cancelFrom(Handles& list, int sIndex) {
    // Example: with a list of size 4 and sIndex 1, contexts 1 to 3 are cancelled and dropped, and
    // only 0 stays. An out-of-range sIndex changes nothing.
    if (sIndex < 0 || sIndex >= int(list.size())) return;
    for (size_t i = size_t(sIndex); i < list.size(); ++i) quote_ctx_cancel(list[i].get());
    list.resize(size_t(sIndex));
}

void MQModel::keepOnly(Handles& list, int saveIndex) {
    if (saveIndex < 0 || saveIndex >= int(list.size())) return;
    // The copy keeps the survivor alive through clear(); it ends up at position 0, while its user
    // data still holds the pane index it was made with.
    QuoteContextHandle kept = list[saveIndex];
    list.clear();  // the others are released without an explicit cancel
    list.push_back(kept);
}

int MQModel::positionOf(const Handles& list, const void* ctx) {
    // Used by the reply slots to accept only contexts held in the list; the scan stops at the
    // first empty handle.
    if (!ctx) return -1;
    for (size_t i = 0; i < list.size(); ++i) {
        if (!list[i]) break;
        if (list[i].get() == ctx) return int(i);
    }
    return -1;
}

// ---- minute data --------------------------------------------------------

void MQModel::subscribeMinute(const QString& code, uint market, int sIndex, const uint* time) {
    quote_ctx_t* ctx = place(m_minute, sIndex);
    if (!ctx) return;
    const QuoteCodeKey key = QuoteContext::makeKey(code, market);
    // The optional time is what separates historical minute data (getHMinuteData) from the current
    // day's (getMinuteData).
    quote_ctx_set_page(ctx, -1, 0);
    quote_ctx_set_type(ctx, QUOTE_TYPE_MARKET);
    if (time) quote_ctx_set_time(ctx, *time, 0, 0, 0);
    quote_ctx_set_peroid(ctx, QUOTE_PERIOD_MINUTE);
    quote_ctx_set_code(ctx, &key, 1);
    // The pane index travels with the context, so the reply slot reports it even after keepOnly
    // has moved the context.
    quote_ctx_set_user_data(ctx, sIndex);
    quote_ctx_subscribe(ctx);
}

void MQModel::getMinuteData(QString code, uint market, int sIndex) {
    subscribeMinute(code, market, sIndex, nullptr);
}

void MQModel::getHMinuteData(QString code, uint market, int sIndex, uint time) {
    subscribeMinute(code, market, sIndex, &time);
}

// Cancels this pane and every pane after it.
void MQModel::cancelMinute(int sIndex) { cancelFrom(m_minute, sIndex); }

void MQModel::cancelOtherMinute(int saveIndex) { keepOnly(m_minute, saveIndex); }

// ---- K-line data --------------------------------------------------------

void MQModel::getKLineData(QString code, uint market, uint page_size, uint cycle, int sIndex) {
    quote_ctx_t* ctx = place(m_kline, sIndex);
    if (!ctx) return;
    // Example: a weekly cycle with page size 2048 requests 9999 bars; a minute cycle, or any other
    // page size, is left unchanged.
    if (page_size == 2048 && isLongCycle(cycle)) page_size = 9999;
    const QuoteCodeKey key = QuoteContext::makeKey(code, market);
    quote_ctx_set_page(ctx, 0, int(page_size));
    quote_ctx_set_type(ctx, QUOTE_TYPE_MARKET);
    quote_ctx_set_peroid(ctx, int(cycle));
    quote_ctx_set_code(ctx, &key, 1);
    quote_ctx_set_user_data(ctx, sIndex);
    quote_ctx_subscribe(ctx);
    // Every K-line request resubscribes dividends for the same code, replacing the previous
    // dividend context.
    getDividendData(code, market);
}

void MQModel::cancelKLine(int sIndex) {
    cancelFrom(m_kline, sIndex);
    // Dividends only matter while a K-line pane exists; when the last one goes, views receive the
    // empty dividend record.
    if (m_kline.empty()) {
        m_dividend.reset();
        emitNoDividends();
    }
}

// Unlike cancelKLine, this keeps the dividend subscription, because one pane always remains.
void MQModel::cancelOtherKLine(int saveIndex) { keepOnly(m_kline, saveIndex); }

void MQModel::loadMoreKLine(uint page_size) {
    // Asks every K-line pane for more bars, each with the same page size.
    for (const QuoteContextHandle& ctx : m_kline) quote_ctx_load_more(ctx.get(), int(page_size));
}

// ---- single subscriptions -----------------------------------------------

void MQModel::getPriceData(QString code, uint market) {
    // The old snapshot context is released here; a late reply carrying it fails the context check
    // in onQuoteReplayTypePrice.
    m_price = QuoteContext::create();
    const QuoteCodeKey key = QuoteContext::makeKey(code, market);
    quote_ctx_set_type(m_price.get(), QUOTE_TYPE_MARKET);
    quote_ctx_set_peroid(m_price.get(), QUOTE_PERIOD_REALTIME);
    quote_ctx_set_code(m_price.get(), &key, 1);
    quote_ctx_set_market_field(m_price.get(), kPriceFields, kPriceFieldCount);
    quote_ctx_subscribe(m_price.get());
}

void MQModel::cancelPrice() { m_price.reset(); }

void MQModel::getDetailData(QString acode, uint market, int sIndex, uint page_size) {
    m_detail = QuoteContext::create();
    const QuoteCodeKey key = QuoteContext::makeKey(acode, market);
    quote_ctx_set_type(m_detail.get(), QUOTE_TYPE_MARKET);
    quote_ctx_set_peroid(m_detail.get(), QUOTE_PERIOD_DETAIL);
    quote_ctx_set_code(m_detail.get(), &key, 1);
    // Here sIndex is the page start of the tick list, not a pane position.
    quote_ctx_set_page(m_detail.get(), sIndex, int(page_size));
    quote_ctx_subscribe(m_detail.get());
}

void MQModel::cancelDetail() { m_detail.reset(); }

void MQModel::getStockTipData(QString acode, uint market, uint page_size) {
    m_stockTip = QuoteContext::create();
    const QuoteCodeKey key = QuoteContext::makeKey(acode, market);
    quote_ctx_set_type(m_stockTip.get(), QUOTE_TYPE_STOCK_TIP);
    quote_ctx_set_code(m_stockTip.get(), &key, 1);
    quote_ctx_set_page(m_stockTip.get(), 0, int(page_size));
    quote_ctx_subscribe(m_stockTip.get());
}

// Stock tips of a whole board rather than one security; it shares m_stockTip with the overload
// above, so each call replaces the other's subscription.
void MQModel::getStockTipData(uint block, uint page_size) {
    m_stockTip = QuoteContext::create();
    quote_ctx_set_type(m_stockTip.get(), QUOTE_TYPE_STOCK_TIP);
    quote_ctx_set_block(m_stockTip.get(), block, 0);
    quote_ctx_set_page(m_stockTip.get(), 0, int(page_size));
    quote_ctx_subscribe(m_stockTip.get());
}

void MQModel::cancelStockTip() { m_stockTip.reset(); }

void MQModel::getDividendData(QString code, uint market) {
    m_dividend = QuoteContext::create();
    const QuoteCodeKey key = QuoteContext::makeKey(code, market);
    quote_ctx_set_type(m_dividend.get(), QUOTE_TYPE_DIVIDEND);
    quote_ctx_set_code(m_dividend.get(), &key, 1);
    quote_ctx_subscribe(m_dividend.get());
}

void MQModel::cancelDividend() {
    m_dividend.reset();
    emitNoDividends();
}

void MQModel::setDividendCmd(QString cmd) {
    // Any text other than "fd" or "bd" turns the adjustment off; the option takes effect at once
    // on the first pane.
    if (cmd == QLatin1String("fd")) {
        m_dividendOption = QUOTE_ADJUST_FORWARD;
    } else if (cmd == QLatin1String("bd")) {
        m_dividendOption = QUOTE_ADJUST_BACKWARD;
    } else {
        m_dividendOption = QUOTE_ADJUST_NONE;
    }
    applyDividendOption();
}

// The adjustment goes only to the first pane; the server re-sends its bars.
void MQModel::applyDividendOption() {
    // Without a K-line pane the option is only stored; onQuoteReplayTypeDividend applies it after
    // the next dividend reply.
    if (m_kline.empty()) return;
    quote_ctx_set_option(m_kline.front().get(), m_dividendOption);
    quote_ctx_update(m_kline.front().get());
}

void MQModel::emitNoDividends() {
    // "No dividends" is an all-zero record of the interface's 100 bytes.
    union {
        QuoteDividendPoints points;
        unsigned char bytes[kNoDividendsSize];
    } none;
    std::memset(&none, 0, sizeof none);
    emit updateDividend(&none.points);
}

// ---- replies ------------------------------------------------------------

void MQModel::onQuoteReplayTypeMinute(QuoteReply* rpl) {
    if (!rpl || positionOf(m_minute, rpl->ctx) < 0) return;
    // The pane index comes from the context's user data, not from its position in the list.
    const int index = int(quote_ctx_get_user_data(static_cast<quote_ctx_t*>(rpl->ctx)));
    emit updateMinute(static_cast<QuoteMinPoints*>(rpl->body), index);
}

void MQModel::onQuoteReplayTypeKLine(QuoteReply* rpl) {
    if (!rpl || positionOf(m_kline, rpl->ctx) < 0) return;
    const int index = int(quote_ctx_get_user_data(static_cast<quote_ctx_t*>(rpl->ctx)));
    emit updateKLine(static_cast<QuoteKPoints*>(rpl->body), index);
}

void MQModel::onQuoteReplayTypeDividend(QuoteReply* rpl) {
    // A reply for a replaced dividend context is dropped.
    if (!rpl || !m_dividend || rpl->ctx != m_dividend.get()) return;
    emit updateDividend(static_cast<QuoteDividendPoints*>(rpl->body));
    // Re-sending the option after each dividend reply keeps the first pane's adjusted bars in step
    // with the dividends just received.
    applyDividendOption();
}

void MQModel::onQuoteReplayTypePrice(QuoteReply* rpl) {
    if (!rpl || !m_price || rpl->ctx != m_price.get()) return;
    // An empty snapshot reply leaves the identity and the views unchanged; only the first record
    // is used.
    if (!rpl->body || rpl->count == 0) return;
    auto* first = static_cast<QuoteRealTimeMarket*>(rpl->body);
    // The identity is stored before both signals, so handlers of updatePrice already read the new
    // code, market and type.
    std::memcpy(&m_codeInfo, &first->info, sizeof m_codeInfo);
    emit codeInfoChanged();
    emit updatePrice(*first);
}

void MQModel::onQuoteReplayTypeDetail(QuoteReply* rpl) {
    // A reply without a body is dropped, because the signal passes a reference to it.
    if (!rpl || !m_detail || rpl->ctx != m_detail.get() || !rpl->body) return;
    emit updateDetail(*static_cast<QuoteDetailPoints*>(rpl->body));
}

void MQModel::onQuoteReplayTypeStockTip(QuoteReply* rpl) {
    if (!rpl || !m_stockTip || rpl->ctx != m_stockTip.get()) return;
    // The whole reply goes out, count included, and is valid only during the emission.
    emit updateStockTip(rpl);
}
