/*
 * Implements a scripted HTTP request in the style of XMLHttpRequest on top of a
 * QNetworkAccessManager, keeping all state in the private object d. A caller sets the manager, or
 * componentComplete takes the QML engine's, then calls open to fix the method and URL, may set
 * timeout, headers and cookies, and then calls send; those setters are ignored while a send is
 * loading. send dispatches through the manager, adopts the reply and starts an optional timer, and
 * complete stores body, text, status and headers before emitting finished or error. The abort
 * signal is wired to the current reply, and the reply pointer plus requestCounter keep stale
 * timers and replies from acting.
 */
#include "util/HttpRequest.h"

#include <zlib.h>

#include <QDebug>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QQmlContext>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QSet>
#include <QTimer>

#include "formula/QBaseService.h"
#include "util/HttpRequestPrivate.h"
#include "util/NetworkCookieJar.h"

namespace {

void registerMetaTypes() {
    // A function-local static initialiser runs once even when the constructor is called from
    // several threads.
    static const bool done = [] {
        qRegisterMetaType<HttpRequest::NetworkStatus>("HttpRequest::NetworkStatus");
        qRegisterMetaType<HttpRequest::State>("HttpRequest::State");
        return true;
    }();
    Q_UNUSED(done);
}

QString jsonText(const QJsonValue& value) {
    // Numbers and booleans become their text, such as 5 as "5" and true as "true".
    return value.toVariant().toString();
}

QString variantText(const QVariant& value) {
    if (value.userType() == QMetaType::QJsonObject)
        return QString::fromUtf8(QJsonDocument(value.toJsonObject()).toJson(QJsonDocument::Compact));
    if (value.userType() == QMetaType::QJsonArray)
        return QString::fromUtf8(QJsonDocument(value.toJsonArray()).toJson(QJsonDocument::Compact));
    return value.toString();
}

bool isGzip(const QByteArray& body) {
    // This checks the gzip magic bytes and the deflate method byte, so other content passes
    // through undecoded.
    return body.size() >= 3 && quint8(body.at(0)) == 0x1F && quint8(body.at(1)) == 0x8B && quint8(body.at(2)) == 8;
}

// Inflates every gzip member of `in`. The trailer's size field is never
// trusted: output grows chunk by chunk and stops at `cap`.
bool inflateGzip(const QByteArray& in, qint64 cap, QByteArray* out, const char** why) {
    z_stream zs{};
    // Adding 16 to the window bits tells zlib to expect and check a gzip header and trailer.
    if (inflateInit2(&zs, 16 + MAX_WBITS) != Z_OK) {
        *why = "zlib initialisation failed";
        return false;
    }
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
    zs.avail_in = uInt(in.size());
    char chunk[64 * 1024];
    bool ok = false;
    *why = nullptr;
    for (;;) {
        zs.next_out = reinterpret_cast<Bytef*>(chunk);
        zs.avail_out = sizeof(chunk);
        const int ret = inflate(&zs, Z_NO_FLUSH);
        const qint64 produced = qint64(sizeof(chunk) - zs.avail_out);
        // Z_BUF_ERROR only means no progress was possible with the current buffers, so it is not
        // treated as corruption here.
        if (ret != Z_OK && ret != Z_STREAM_END && ret != Z_BUF_ERROR) {
            *why = "corrupt gzip data";
            break;
        }
        // The cap is checked before appending, so the output never exceeds it. Example: with
        // cap-100 bytes already stored, a full 64 KiB chunk fails the body without being added.
        if (out->size() + produced > cap) {
            *why = "inflated body exceeds the size cap";
            break;
        }
        out->append(chunk, int(produced));
        if (ret == Z_STREAM_END) {
            // Another member may follow (concatenated gzip files).
            const bool moreMembers = zs.avail_in >= 3 && zs.next_in[0] == 0x1F && zs.next_in[1] == 0x8B;
            if (!moreMembers) {
                ok = true;
                break;
            }
            // inflateReset keeps the input position, so the next member is read from where the
            // last one ended.
            inflateReset(&zs);
            continue;
        }
        // The input is used up but the chunk was not filled, so zlib is waiting for bytes that
        // will never come.
        if (zs.avail_in == 0 && produced < qint64(sizeof(chunk))) {
            *why = "truncated gzip data";
            break;
        }
        if (ret == Z_BUF_ERROR && produced == 0) {
            *why = "gzip data makes no progress";
            break;
        }
    }
    // The stream is released on every exit from the loop, success or failure.
    inflateEnd(&zs);
    return ok;
}

}  // namespace

HttpRequest::HttpRequest(QObject* parent) : QObject(parent), d(new HttpRequestPrivate(this)) {
    registerMetaTypes();
}

HttpRequest::~HttpRequest() {
    // Disconnecting and releasing the reply keeps a late finished signal from reaching this object
    // after destruction.
    forgetReply();
}

void HttpRequest::setNetworkAccessManager(QNetworkAccessManager* manager) {
    d->manager = manager;
}

QNetworkAccessManager* HttpRequest::networkAccessManager() const {
    return d->manager;
}

QString HttpRequest::responseText() const {
    return d->responseText;
}

HttpRequest::State HttpRequest::readyState() const {
    return State(d->readyState);
}

HttpRequest::NetworkStatus HttpRequest::status() const {
    return NetworkStatus(d->status);
}

QString HttpRequest::statusText() const {
    return d->statusText;
}

bool HttpRequest::loading() const {
    // Only the Loading state counts. Finished and Error do not block the setters or a new send.
    return d->readyState == Loading;
}

// ---- preparing -------------------------------------------------------------

QString HttpRequest::substitutePlaceholders(const QString& encodedUrl) const {
    // The URL arrives percent-encoded, so {{name}} appears as %7B%7Bname%7D%7D.
    static const QRegularExpression placeholder(QStringLiteral("%7B%7B[0-9a-zA-Z._]+%7D%7D"));
    QSet<QString> seen;
    QString result = encodedUrl;
    QBaseService base;
    auto it = placeholder.globalMatch(encodedUrl);
    while (it.hasNext()) {
        const QString match = it.next().captured(0);
        // Each distinct placeholder is resolved once, and replace then substitutes every
        // occurrence.
        if (seen.contains(match)) continue;
        seen.insert(match);
        // Six characters of encoded braces are stripped from each side. Example:
        // "%7B%7BuserId%7D%7D" has 18 characters and gives "userId".
        const QString name = match.mid(6, match.size() - 12);
        QVariant value = base.getLoginValue(name);
        // The login value wins. Base info is tried only when the login value is null or empty
        // text. An unknown name becomes empty text.
        if (value.isNull() || variantText(value).isEmpty()) value = base.getBaseInfoValue(name);
        const QString text = value.isNull() ? QString() : variantText(value);
        // Encoded so that a value can never add query items or a fragment.
        result.replace(match, QString::fromLatin1(QUrl::toPercentEncoding(text)));
    }
    return result;
}

void HttpRequest::open(const QString& method, const QUrl& url, bool async) {
    // The request is always asynchronous; the flag has no effect.
    Q_UNUSED(async);
    const QString text = substitutePlaceholders(QString::fromLatin1(url.toEncoded()));
    d->request.setUrl(QUrl::fromEncoded(text.toLatin1()));
    d->method = method;
    // The running reply of an earlier send completes (error path) before the
    // object returns to UnStart, so scripts see the new request unstarted.
    emit abort();
    setReadyState(UnStart);
}

void HttpRequest::setTimeout(int time) {
    if (loading()) return;
    // Milliseconds; zero or less disables the timer in startTimer.
    d->timeout = time;
}

int HttpRequest::getTimeout() const {
    return d->timeout;
}

void HttpRequest::setRequestHeader(const QByteArray& headerName, const QByteArray& value) {
    if (loading()) return;
    // Every setter refuses changes during a send, so the request of the running reply stays as it
    // was dispatched.
    d->request.setRawHeader(headerName, value);
}

void HttpRequest::setRequestHeader(const QJsonObject& headers) {
    for (auto it = headers.constBegin(); it != headers.constEnd(); ++it)
        setRequestHeader(it.key().toUtf8(), jsonText(it.value()).toUtf8());
}

void HttpRequest::setRequestCookies(const QJsonObject& cookies) {
    if (loading()) return;
    QString text;
    for (auto it = cookies.constBegin(); it != cookies.constEnd(); ++it)
        text += it.key() + "=" + jsonText(it.value()) + "; ";
    d->request.setRawHeader("Cookie", text.toUtf8());
}

QString HttpRequest::getRequestHeader(const QString& headerName) const {
    return QString::fromUtf8(d->request.rawHeader(headerName.toUtf8()));
}

QJsonArray HttpRequest::getAllResponseHeader() const {
    QJsonArray headers;
    for (const auto& pair : d->responseHeaders)
        headers.append(QJsonObject{{QString::fromUtf8(pair.first), QString::fromUtf8(pair.second)}});
    return headers;
}

void HttpRequest::clear() {
    emit abort();
    d->responseHeaders.clear();
    d->request = QNetworkRequest();
    setReadyState(UnStart);
    d->method.clear();
    forgetReply();
    // The counter is reset here, but timers from earlier sends still find d->reply null after
    // forgetReply and do nothing.
    d->requestCounter = 0;
}

// ---- sending ---------------------------------------------------------------

void HttpRequest::addJarCookies() {
    auto* jar = qobject_cast<NetworkCookieJar*>(d->manager->cookieJar());
    // Jar cookies are added only when the manager's jar is a NetworkCookieJar and no explicit
    // Cookie header was set. All of the jar's cookies are sent, joined by ";".
    if (!jar || d->request.hasRawHeader("Cookie")) return;
    QByteArray text;
    for (const QNetworkCookie& cookie : jar->cookies()) text += cookie.toRawForm(QNetworkCookie::Full) + ";";
    if (!text.isEmpty()) d->request.setRawHeader("Cookie", text);
}

QNetworkReply* HttpRequest::dispatch(const QString& data) {
    const QString method = d->method.toUpper();
    QNetworkAccessManager* manager = d->manager;
    // The method is compared case-insensitively; only these five are supported.
    if (method == QLatin1String("GET")) return manager->get(d->request);
    if (method == QLatin1String("POST")) return manager->post(d->request, data.toUtf8());
    if (method == QLatin1String("PUT")) return manager->put(d->request, data.toUtf8());
    if (method == QLatin1String("DELETE")) return manager->deleteResource(d->request);
    if (method == QLatin1String("HEAD")) return manager->head(d->request);
    qDebug().noquote() << "Invaild method : " + d->method;
    // An unsupported method leaves the state unchanged and emits nothing.
    return nullptr;
}

void HttpRequest::send(const QString& data) {
    if (!d->manager) {
        qDebug() << "NetAccessManager is nullptr";
        emit error();
        return;
    }
    // A second send while one is loading is ignored rather than queued.
    if (loading()) return;
    // Jar cookies become an explicit header first, so the attribute below then selects Manual for
    // them too.
    addJarCookies();
    // Qt would merge the manager's jar cookies into an explicit Cookie header,
    // and drops the explicit ones when that header does not parse (the
    // "a=1; b=2; " form does not): an explicit header goes out as it stands.
    d->request.setAttribute(QNetworkRequest::CookieLoadControlAttribute,
                            d->request.hasRawHeader("Cookie") ? QNetworkRequest::Manual : QNetworkRequest::Automatic);
    QNetworkReply* reply = dispatch(data);
    // A failed dispatch returns without a signal, and readyState keeps its previous value.
    if (!reply) return;
    adoptReply(reply);
    // The counter is raised before startTimer so the timer captures this send's number. started is
    // emitted before the state changes to Loading.
    ++d->requestCounter;
    startTimer(reply);
    emit started();
    setReadyState(Loading);
}

void HttpRequest::forgetReply() {
    QNetworkReply* old = d->reply;
    // d->reply is cleared before disconnecting, so complete rejects the old reply even if it
    // fires.
    d->reply = nullptr;
    if (!old) return;
    // Three disconnects cover the reply's signals to this object, its signals to d, and this
    // object's abort signal to the reply.
    QObject::disconnect(old, nullptr, this, nullptr);
    QObject::disconnect(old, nullptr, d, nullptr);
    QObject::disconnect(this, nullptr, old, nullptr);
    old->deleteLater();  // a reply still running is aborted when deleted
}

void HttpRequest::adoptReply(QNetworkReply* reply) {
    forgetReply();
    d->reply = reply;
    // With d as the context object, the lambda is dropped when d is destroyed or the connection is
    // removed.
    connect(reply, &QNetworkReply::finished, d, [this, reply] { complete(reply); });
    // Every emit abort() stops the current reply, which is how open, clear and onTimer cancel it.
    connect(this, &HttpRequest::abort, reply, &QNetworkReply::abort);
    connect(reply, &QNetworkReply::downloadProgress, this, &HttpRequest::downloadProgress);
    connect(reply, &QNetworkReply::uploadProgress, this, &HttpRequest::uploadProgress);
}

void HttpRequest::startTimer(QNetworkReply* reply) {
    if (d->timeout <= 0) return;
    // The QPointer lets onTimer see a reply that was deleted meanwhile as null.
    const QPointer<QNetworkReply> watched(reply);
    const int counter = d->requestCounter;
    QTimer::singleShot(d->timeout, d, [this, watched, counter] { onTimer(watched.data(), counter); });
}

// A timer belongs to one send: it acts only while that send's reply is the
// current one, still running, and no later send happened.
void HttpRequest::onTimer(QNetworkReply* reply, int counter) {
    if (!reply || reply != d->reply || !reply->isRunning() || counter != d->requestCounter) return;
    // Completion waits until timeout() is out, so scripts see abort(),
    // timeout() and then the error path.
    QObject::disconnect(reply, &QNetworkReply::finished, d, nullptr);
    const QPointer<QNetworkReply> watched(reply);
    emit abort();
    emit timeout();
    // A timeout handler may have called open, clear or send, which replaced or dropped this reply;
    // then nothing more is done here.
    if (!watched || watched != d->reply) return;  // a handler moved on (open, clear, send)
    if (watched->isFinished())
        complete(watched);
    else
        connect(watched, &QNetworkReply::finished, d, [this, reply] { complete(reply); });
}

// ---- completion ------------------------------------------------------------

void HttpRequest::complete(QNetworkReply* reply) {
    // Replies that were replaced or forgotten are ignored.
    if (reply != d->reply) return;
    const QByteArray body = reply->isReadable() ? reply->readAll() : QByteArray();
    // The text is decoded again, and responseTextChanged emitted, only when the raw bytes differ
    // from the previous body.
    if (body != d->responseBody) {
        d->responseBody = body;
        d->responseText = decodeBody(body);
        emit responseTextChanged();
    }
    const QNetworkReply::NetworkError failure = reply->error();
    // The status is 200 on success, otherwise Qt's NetworkError number. Example: a timeout's abort
    // gives 5 (OperationCanceledError), and an HTTP 404 gives 203.
    setStatus(failure == QNetworkReply::NoError ? 200 : int(failure));
    d->responseHeaders = reply->rawHeaderPairs();
    // State, status and headers are all set before finished or error is emitted, so handlers read
    // final values.
    if (failure != QNetworkReply::NoError) {
        setReadyState(Error);
        setStatusText(reply->errorString());
        emit error();
    } else {
        setReadyState(Finished);
        setStatusText(QString());
        emit finished();
    }
}

QString HttpRequest::decodeBody(const QByteArray& body) {
    // A body without the gzip header is read as UTF-8 as it stands.
    if (!isGzip(body)) return QString::fromUtf8(body);
    QByteArray inflated;
    const char* why = nullptr;
    if (!inflateGzip(body, kMaxInflatedBytes, &inflated, &why)) {
        qDebug() << "HttpRequest: gzip body not readable:" << why;
        // An unreadable gzip body gives empty text, though responseBody keeps the raw bytes.
        return QString();
    }
    return QString::fromUtf8(inflated);
}

void HttpRequest::setReadyState(State state) {
    // Each setter emits its change signal only when the value really changes.
    if (d->readyState == state) return;
    d->readyState = state;
    emit readyStateChanged();
}

void HttpRequest::setStatus(int status) {
    if (d->status == status) return;
    d->status = status;
    emit statusChanged();
}

void HttpRequest::setStatusText(const QString& text) {
    if (d->statusText == text) return;
    d->statusText = text;
    emit statusTextChanged();
}

// ---- QML component ---------------------------------------------------------

void HttpRequest::classBegin() {}

void HttpRequest::componentComplete() {
    QQmlContext* context = qmlContext(this);
    if (!context || !context->engine()) return;
    // The engine's manager replaces any manager set earlier. Objects made outside QML keep the one
    // given through setNetworkAccessManager.
    d->manager = context->engine()->networkAccessManager();
    qDebug() << "Set Net Access Manager Success";
}
