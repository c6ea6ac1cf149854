/*
 * Turns each engine reply into one or two Qt signals, chosen by its type, and keeps the latest
 * server name and state under a mutex for readers on any thread. Server-state replies are recorded
 * before the delivery flag is checked, so the stored state stays current even while delivery is
 * off at shut-down.
 */
#include "quote/QuoteProxy.h"

QuoteProxy* QuoteProxy::instance() {
    // A function-local static is initialised once even when both threads ask first, and the object
    // is never deleted.
    static QuoteProxy* const proxy = new QuoteProxy;  // lives until the process ends
    return proxy;
}

QuoteProxy::QuoteProxy() : QObject(nullptr) {}

QString QuoteProxy::serverName() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_serverName;
}

int QuoteProxy::serverState() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_serverState;
}

void QuoteProxy::setDeliveryEnabled(bool enabled) { m_deliveryEnabled.store(enabled); }

bool QuoteProxy::isDeliveryEnabled() const { return m_deliveryEnabled.load(); }

void QuoteProxy::recordServerState(const QuoteReply* rpl) {
    const auto* body = static_cast<const QuoteServerState*>(rpl->body);
    QString name;
    int state = 0;
    if (body) {
        if (body->server && body->server->name) name = QString::fromUtf8(body->server->name);
        state = body->state;
    }
    // The name is decoded before locking, so the lock covers only the two assignments.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_serverName = name;
    m_serverState = state;
}

void QuoteProxy::onUpdate(QuoteReply* rpl) {
    if (!rpl) return;
    if (rpl->type == QUOTE_REPLY_SERVER_STATE) recordServerState(rpl);
    if (!m_deliveryEnabled.load()) return;
    switch (rpl->type) {
    case QUOTE_REPLY_SERVER_STATE: emit quoteServerState(rpl); break;
    case QUOTE_REPLY_CODES: emit quoteCodes(rpl); break;
    case QUOTE_REPLY_REALTIME:
        // A realtime reply feeds two signals, the period one first.
        emit quotePeroidRealTime(rpl);
        emit quoteReplayTypePrice(rpl);
        break;
    case QUOTE_REPLY_MINUTE: emit quoteReplayTypeMinute(rpl); break;
    case QUOTE_REPLY_KLINE: emit quoteReplayTypeKLine(rpl); break;
    case QUOTE_REPLY_DETAIL: emit quoteDetail(rpl); break;
    case QUOTE_REPLY_DIVIDEND: emit quoteReplayTypeDividend(rpl); break;
    case QUOTE_REPLY_STOCK_TIP: emit quoteStockTip(rpl); break;
    default: break;  // 0, 8 and unknown types carry nothing for the terminal
    }
}
