#pragma once

#include <QObject>
#include <QString>
#include <QTcpServer>

// A loopback TCP server that accepts connections and never answers: the
// road to a time-out. Shown to the tests as "silentServer".
class SilentServer : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString url READ url CONSTANT)
public:
    explicit SilentServer(QObject* parent = nullptr);
    QString url() const;

private:
    QTcpServer m_server;
};
