#include "SilentServer.h"

#include <QTcpSocket>

SilentServer::SilentServer(QObject* parent) : QObject(parent) {
    m_server.listen(QHostAddress::LocalHost, 0);
    // Accepted sockets stay open, owned by the server, until it closes.
    connect(&m_server, &QTcpServer::newConnection, this, [this]() {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) socket->setParent(&m_server);
    });
}

QString SilentServer::url() const {
    return QStringLiteral("http://127.0.0.1:%1/").arg(m_server.serverPort());
}
