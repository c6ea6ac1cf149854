#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>

// The state of one HttpRequest, kept in a child object so the request's
// timers and reply connections end with it.
class HttpRequestPrivate : public QObject {
    Q_OBJECT
public:
    explicit HttpRequestPrivate(QObject* parent = nullptr);

    int timeout = 30000;  // milliseconds; 0 or less: none
    QNetworkRequest request;
    QPointer<QNetworkReply> reply;
    QString method;
    int readyState = 0;  // HttpRequest::State
    int status = 0;      // HttpRequest::NetworkStatus, or 200
    QString statusText;
    QList<QPair<QByteArray, QByteArray>> responseHeaders;
    QByteArray responseBody;
    QPointer<QNetworkAccessManager> manager;
    int requestCounter = 0;  // incremented by each send

    QString responseText;  // responseBody decoded, kept with it
};
