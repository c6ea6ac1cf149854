/*
 * Implements the quote test helpers: a polling wait that keeps the GUI thread's event loop
 * running, a way to hand a reply to QuoteProxy from another thread, builders for code-table
 * entries and simulated-exchange URLs, and SimSession, which runs a real engine thread and keeps
 * the code table it sends. Whenever another thread emits through a blocking queued connection, the
 * GUI thread has to be inside waitUntil, or that thread does not return.
 */
#include "QuoteTestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>

#include "quote/QuoteEngineThread.h"
#include "quote/QuoteProxy.h"

namespace quotetest {

// Each round processes events for at most 5 ms and then sleeps 1 ms. done is checked before the
// timer, so a condition that already holds returns true even with a timeout of 0.
bool waitUntil(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

void deliverFromEngineThread(QuoteReply* reply) {
    std::atomic<bool> finished{false};
    std::thread engine([&] {
        QuoteProxy::instance()->onUpdate(reply);
        finished = true;
    });
    // Waits up to 60 s; join follows whether or not the wait succeeded.
    waitUntil([&] { return finished.load(); }, 60000);
    engine.join();
}

QuoteCodeInfo codeInfo(const QByteArray& code, int market, const QByteArray& name,
                       const QByteArray& pinyin, int type, int decimal) {
    QuoteCodeInfo info;
    // Zeroing the whole entry makes any shorter text end in NUL and leaves unset fields at 0.
    std::memset(&info, 0, sizeof info);
    // At most the field size is copied, so a text exactly as long as its field is stored without a
    // terminating NUL.
    std::memcpy(info.code, code.constData(), std::min<size_t>(code.size(), sizeof info.code));
    std::memcpy(info.name, name.constData(), std::min<size_t>(name.size(), sizeof info.name));
    std::memcpy(info.pinyin, pinyin.constData(), std::min<size_t>(pinyin.size(), sizeof info.pinyin));
    info.market = int8_t(market);
    info.type = int8_t(type);
    info.decimal = int8_t(decimal);
    return info;
}

QByteArray manualSimUrl(const char* start, int stocks) {
    // The seed is fixed at 1, so the same arguments always give the same URL.
    return QByteArray("sim://local?seed=1&clock=manual&start=") + start + "&stocks=" + QByteArray::number(stocks);
}

SimSession::SimSession(const QByteArray& url) {
    // Connected before the engine starts, so the first code table cannot be missed. The blocking
    // connection keeps the engine thread waiting until the copy is taken, so r->body is valid
    // while it is read.
    QObject::connect(QuoteProxy::instance(), &QuoteProxy::quoteCodes, &m_receiver,
                     [this](QuoteReply* r) {
                         std::lock_guard<std::mutex> lock(m_mutex);
                         const auto* entries = static_cast<const QuoteCodeInfo*>(r->body);
                         // A null body leaves the stored codes as they were.
                         if (entries) m_codes.assign(entries, entries + r->count);
                     },
                     Qt::BlockingQueuedConnection);
    m_engine = std::make_unique<QuoteEngineThread>(QuoteServerDescription{url, "模拟测试站", "sim"});
    m_engine->start();
    // Ready needs both state 1 and a non-empty table within waitUntil's default 10 s.
    m_ready = waitUntil([this] {
        std::lock_guard<std::mutex> lock(m_mutex);
        return QuoteProxy::instance()->serverState() == 1 && !m_codes.empty();
    });
}

SimSession::~SimSession() { m_engine->stop(); }

std::vector<QuoteCodeInfo> SimSession::codes() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_codes;
}

QuoteCodeInfo SimSession::stock(int n) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const QuoteCodeInfo& info : m_codes) {
        // n counts down only on ordinary stocks: with n = 1 the first stock is skipped and the
        // second is returned, whatever other types lie between; if there are too few, a zeroed
        // entry is returned.
        if (info.type == QUOTE_SECURITY_STOCK && n-- == 0) return info;
    }
    return QuoteCodeInfo{};
}

void SimSession::advance(int seconds) { quote_sim_advance(seconds); }

QString codeOf(const QuoteCodeInfo& info) {
    // Reads up to the first NUL, or the whole field when there is none, as with a code that fills
    // it.
    const void* end = std::memchr(info.code, 0, sizeof info.code);
    return QString::fromUtf8(info.code, end ? int(static_cast<const char*>(end) - info.code) : int(sizeof info.code));
}

}  // namespace quotetest
