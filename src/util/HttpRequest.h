#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QUrl>

class HttpRequestPrivate;
class QNetworkAccessManager;
class QNetworkReply;

// A request object for the scripting layer, shaped after the browser's:
// open(method, url), set headers, send(data), then finished() or error()
// with status, statusText and responseText. One object may serve several
// requests in turn; each completed request emits finished() or error()
// exactly once.
//
// URLs may hold placeholders {{name}}, replaced by the base service's login
// value of that path or, when that is empty, its base information value
// (percent-encoded; "" when neither exists). Gzip bodies are inflated as a
// stream, capped at kMaxInflatedBytes; a gzip body that is corrupt,
// truncated or larger than the cap reads as "".
class HttpRequest : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString responseText READ responseText NOTIFY responseTextChanged)
    Q_PROPERTY(State readyState READ readyState NOTIFY readyStateChanged)
    Q_PROPERTY(NetworkStatus status READ status NOTIFY statusChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY statusTextChanged)
public:
    // TimeOut is for the scripts; the object itself never enters it.
    enum State { UnStart = 0, Loading = 1, Error = 2, Finished = 3, TimeOut = 4 };
    Q_ENUM(State)

    // Qt's network error numbering; a successful request has status 200.
    enum NetworkStatus {
        NoError = 0,
        ConnectionRefusedError = 1,
        RemoteHostClosedError,
        HostNotFoundError,
        TimeoutError,
        OperationCanceledError,
        SslHandshakeFailedError,
        TemporaryNetworkFailureError,
        NetworkSessionFailedError,
        BackgroundRequestNotAllowedError,
        UnknownNetworkError = 99,
        ProxyConnectionRefusedError = 101,
        ProxyConnectionClosedError,
        ProxyNotFoundError,
        ProxyTimeoutError,
        ProxyAuthenticationRequiredError,
        UnknownProxyError = 199,
        ContentAccessDenied = 201,
        ContentOperationNotPermittedError,
        ContentNotFoundError,
        AuthenticationRequiredError,
        ContentReSendError,
        ContentConflictError,
        ContentGoneError,
        UnknownContentError = 299,
        ProtocolUnknownError = 301,
        ProtocolInvalidOperationError,
        ProtocolFailure = 399,
        InternalServerError = 401,
        OperationNotImplementedError,
        ServiceUnavailableError,
        UnknownServerError = 499
    };
    Q_ENUM(NetworkStatus)

    static constexpr qint64 kMaxInflatedBytes = 64 * 1024 * 1024;

    explicit HttpRequest(QObject* parent = nullptr);
    ~HttpRequest() override;

    void setNetworkAccessManager(QNetworkAccessManager* manager);
    QNetworkAccessManager* networkAccessManager() const;

    QString responseText() const;
    State readyState() const;
    NetworkStatus status() const;
    QString statusText() const;

    // `async` is accepted for the scripts' sake; requests are asynchronous.
    Q_INVOKABLE void open(const QString& method, const QUrl& url, bool async = true);
    Q_INVOKABLE void send(const QString& data = QString());
    Q_INVOKABLE void setTimeout(int time);
    Q_INVOKABLE int getTimeout() const;
    Q_INVOKABLE void setRequestHeader(const QByteArray& headerName, const QByteArray& value);
    Q_INVOKABLE void setRequestHeader(const QJsonObject& headers);
    // "Cookie" = key=value; for every key in key order (ends with "; ").
    Q_INVOKABLE void setRequestCookies(const QJsonObject& cookies);
    Q_INVOKABLE QString getRequestHeader(const QString& headerName) const;
    // [{name: value}, ...] in the reply's order.
    Q_INVOKABLE QJsonArray getAllResponseHeader() const;
    Q_INVOKABLE void clear();

    void classBegin() override;
    void componentComplete() override;

    // The body as text: gzip bodies (1F 8B 08) inflated, then UTF-8.
    static QString decodeBody(const QByteArray& body);

signals:
    void started();
    void downloadProgress(qlonglong bytesReceived, qlonglong bytesTotal);
    void uploadProgress(qlonglong bytesSent, qlonglong bytesTotal);
    void finished();
    void error();
    void timeout();
    void abort();
    void responseTextChanged();
    void readyStateChanged();
    void statusChanged();
    void statusTextChanged();

private:
    QString substitutePlaceholders(const QString& encodedUrl) const;
    void addJarCookies();
    QNetworkReply* dispatch(const QString& data);
    void adoptReply(QNetworkReply* reply);
    void forgetReply();
    void startTimer(QNetworkReply* reply);
    void onTimer(QNetworkReply* reply, int counter);  // reply: null when deleted
    void complete(QNetworkReply* reply);
    void setReadyState(State state);
    void setStatus(int status);
    void setStatusText(const QString& text);
    bool loading() const;

    HttpRequestPrivate* d;
};
