#pragma once

#include <QObject>
#include <QString>

#include "vadizada.h"

// The quote server connection for the status bar: the server's display name
// and whether the engine is connected (state 1). Starts from what the quote
// proxy last saw and follows every server-state reply afterwards.
class ServerStateModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString server_name READ serverName NOTIFY dataChanged)
    Q_PROPERTY(int server_state READ serverState NOTIFY dataChanged)
public:
    explicit ServerStateModel(QObject* parent = nullptr);

    QString serverName() const { return m_serverName; }
    int serverState() const { return m_serverState; }

signals:
    void dataChanged();

public slots:
    void onQuoteServerState(QuoteReply* rpl);

private:
    QString m_serverName;
    int m_serverState = 0;
};
