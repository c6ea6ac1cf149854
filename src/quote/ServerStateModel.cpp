#include "quote/ServerStateModel.h"

#include "quote/QuoteProxy.h"

ServerStateModel::ServerStateModel(QObject* parent) : QObject(parent) {
    QuoteProxy* proxy = QuoteProxy::instance();
    // Connect before copying: a state that changes in between then still
    // arrives through the slot, which can only run after this constructor.
    connect(proxy, &QuoteProxy::quoteServerState, this, &ServerStateModel::onQuoteServerState,
            Qt::BlockingQueuedConnection);
    m_serverName = proxy->serverName();
    m_serverState = proxy->serverState();
}

void ServerStateModel::onQuoteServerState(QuoteReply* rpl) {
    if (!rpl) return;
    const auto* body = static_cast<const QuoteServerState*>(rpl->body);
    m_serverName = (body && body->server && body->server->name) ? QString::fromUtf8(body->server->name)
                                                                 : QString();
    m_serverState = body ? body->state : 0;
    emit dataChanged();
}
