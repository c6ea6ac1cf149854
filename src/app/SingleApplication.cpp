#include "app/SingleApplication.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QTextStream>

namespace {
constexpr int kConnectTimeoutMs = 500;
constexpr int kWriteTimeoutMs = 30000;
constexpr int kReadTimeoutMs = 1000;
}  // namespace

SingleApplication::SingleApplication(const QString& key, int& argc, char** argv)
    : QApplication(argc, argv), m_serverName(key) {
    checkForRunningInstance();
}

void SingleApplication::checkForRunningInstance() {
    m_running = false;
    QLocalSocket socket;
    socket.connectToServer(m_serverName, QIODevice::ReadWrite);
    if (!socket.waitForConnected(kConnectTimeoutMs)) {
        becomeServer();
        return;
    }
    m_running = true;
    // The running instance only raises its window; what we send is never
    // interpreted, but the last argument is handed over as a courtesy.
    const QStringList args = arguments();
    QTextStream stream(&socket);
    stream << (args.size() >= 2 ? args.last() : QString());
    stream.flush();
    socket.waitForBytesWritten(kWriteTimeoutMs);
}

void SingleApplication::becomeServer() {
    m_localServer = new QLocalServer(this);
    connect(m_localServer, &QLocalServer::newConnection, this, &SingleApplication::newLocalConnection);
    if (!m_localServer->listen(m_serverName) &&
        m_localServer->serverError() == QAbstractSocket::AddressInUseError) {
        // A crashed instance left its socket file behind; nobody answered on
        // it, so it is stale.
        QLocalServer::removeServer(m_serverName);
        m_localServer->listen(m_serverName);
    }
}

void SingleApplication::newLocalConnection() {
    QLocalSocket* socket = m_localServer ? m_localServer->nextPendingConnection() : nullptr;
    if (!socket) return;
    socket->waitForReadyRead(kReadTimeoutMs);
    delete socket;
    raiseWindow();
    Q_EMIT anotherInstanceStarted();
}

void SingleApplication::raiseWindow() {
    if (!m_window) return;
    // Stay-on-top for one show brings the window above all others without
    // leaving it pinned there.
    const Qt::WindowFlags flags = m_window->flags();
    m_window->raise();
    m_window->setFlags(flags | Qt::WindowStaysOnTopHint);
    m_window->requestActivate();
    m_window->show();
    m_window->setFlags(flags);
    m_window->show();
}

void SingleApplication::close() {
    QLocalServer::removeServer(m_serverName);
    if (m_localServer) m_localServer->close();
}
