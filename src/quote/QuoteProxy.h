#pragma once

#include <QObject>
#include <QString>

#include <atomic>
#include <mutex>

#include "vadizada.h"

// The single bridge from the quote library's reply callback to Qt objects.
//
// Thread safety: onUpdate() and every emission run on the quote engine
// thread. Receivers live on the GUI thread and connect with
// Qt::BlockingQueuedConnection, so each receiver's slot runs on the GUI thread
// while the engine thread waits; the reply pointer stays valid for exactly
// that long and receivers copy what they keep. serverName() and
// serverState() may be read from any thread.
class QuoteProxy : public QObject {
    Q_OBJECT
public:
    // Created on first use (from either thread), never destroyed before exit.
    static QuoteProxy* instance();

    QString serverName() const;
    int serverState() const;

    // While delivery is off, onUpdate() still records server states but emits
    // nothing, so no new blocking delivery can start while the GUI thread is
    // waiting for the engine thread at shut-down.
    void setDeliveryEnabled(bool enabled);
    bool isDeliveryEnabled() const;

signals:
    // ORDER: declaration order of the reply signals is part of the interface.
    void quotePeroidRealTime(QuoteReply* rpl);
    void quoteReplayTypeMinute(QuoteReply* rpl);
    void quoteReplayTypeKLine(QuoteReply* rpl);
    void quoteReplayTypeDividend(QuoteReply* rpl);
    void quoteReplayTypePrice(QuoteReply* rpl);
    void quoteCodes(QuoteReply* rpl);
    void quoteDetail(QuoteReply* rpl);
    void quoteServerState(QuoteReply* rpl);
    void quoteStockTip(QuoteReply* rpl);

public slots:
    // Dispatch entry, called directly by the reply callback on the engine
    // thread. A null reply is ignored.
    void onUpdate(QuoteReply* rpl);

private:
    QuoteProxy();
    void recordServerState(const QuoteReply* rpl);

    mutable std::mutex m_mutex;  // guards the server name and state
    QString m_serverName;
    int m_serverState = 0;
    std::atomic<bool> m_deliveryEnabled{true};
};
