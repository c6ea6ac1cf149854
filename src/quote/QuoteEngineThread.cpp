#include "quote/QuoteEngineThread.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QtDebug>

#include <chrono>
#include <system_error>

#include "quote/QuoteProxy.h"
#include "vadizada.h"

namespace {

void onReply(void* /*first*/, QuoteReply* reply) { QuoteProxy::instance()->onUpdate(reply); }

// The address store answers arrays as QJsonArray; plain variant lists and
// JSON values are taken too.
QJsonArray asArray(const QVariant& value) {
    if (value.userType() == qMetaTypeId<QJsonArray>()) return value.value<QJsonArray>();
    if (value.userType() == qMetaTypeId<QJsonValue>()) return value.value<QJsonValue>().toArray();
    if (value.type() == QVariant::List) return QJsonArray::fromVariantList(value.toList());
    return {};
}

}  // namespace

QuoteServerDescription QuoteEngineThread::defaultServer() {
    return {QByteArrayLiteral("sim://local?seed=1&clock=demo"), QByteArrayLiteral("模拟行情"),
            QByteArrayLiteral("sim")};
}

QuoteServerDescription QuoteEngineThread::describeServer(const QVariant& urlQuote) {
    const QJsonObject first = asArray(urlQuote).at(0).toObject();
    if (first.value(QStringLiteral("url")).toString().isEmpty()) return defaultServer();
    return {first.value(QStringLiteral("url")).toString().toUtf8(),
            first.value(QStringLiteral("name")).toString().toUtf8(),
            first.value(QStringLiteral("type")).toString().toUtf8()};
}

QuoteEngineThread::QuoteEngineThread(QuoteServerDescription server) : m_server(std::move(server)) {}

QuoteEngineThread::~QuoteEngineThread() { stop(); }

bool QuoteEngineThread::start() {
    if (m_thread.joinable()) return false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_finished = false;
    }
    QuoteProxy::instance()->setDeliveryEnabled(true);
    try {
        m_thread = std::thread(&QuoteEngineThread::run, this);
    } catch (const std::system_error& error) {
        qCritical() << "quote engine thread cannot be created:" << error.what();
        return false;
    }
    return true;
}

void QuoteEngineThread::run() {
    // The texts and the record stay on this thread's stack for the whole run.
    const QuoteServerDesc server{m_server.url.constData(), m_server.name.constData(),
                                 m_server.type.constData()};
    const QuoteEngineConfig config{0, "", &server, 0};
    const int result = quote_engine_run(&config, &onReply);
    if (result != QUOTE_OK) qWarning() << "quote engine ended with" << result;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_result = result;
    m_finished = true;
    m_finishedCondition.notify_all();
}

bool QuoteEngineThread::waitFinished(int milliseconds) {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_finishedCondition.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                        [this] { return m_finished; });
}

bool QuoteEngineThread::hasFinished() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_finished;
}

void QuoteEngineThread::stop() {
    if (!m_thread.joinable()) return;
    QuoteProxy::instance()->setDeliveryEnabled(false);
    // The library keeps a shutdown that finds no engine running for the next
    // run, so an engine that already ended is not asked again.
    if (!hasFinished()) quote_engine_shutdown();
    // A callback already running when the shutdown was asked for may be
    // waiting for this thread to run a receiver's slot: keep serving queued
    // slot calls until the engine thread has left quote_engine_run.
    while (!waitFinished(2)) QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    m_thread.join();
}
