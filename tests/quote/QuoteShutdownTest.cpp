// Shut-down while the code table is being delivered: the engine thread waits
// for the GUI thread to write it, and the GUI thread is the one stopping the
// engine. A stop that merely joined the engine thread would wait forever.

#include <gtest/gtest.h>

#include <QThread>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "QuoteTestSupport.h"
#include "quote/QuoteEngineThread.h"
#include "quote/QuoteProxy.h"
#include "quote/StockDictionary.h"

namespace {

// Ends the process when the guarded section outlives its time: a stalled
// join cannot be interrupted otherwise.
class Watchdog {
public:
    explicit Watchdog(int seconds) : m_thread([this, seconds] {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (!m_done.wait_for(lock, std::chrono::seconds(seconds), [this] { return m_finished; })) {
            std::fprintf(stderr, "shut-down stalled for %d s with a code table in flight\n", seconds);
            std::_Exit(1);
        }
    }) {}
    ~Watchdog() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_finished = true;
        }
        m_done.notify_all();
        m_thread.join();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    std::thread m_thread;
};

TEST(QuoteShutdownTest, StopsPromptlyWithACodeTableInFlight) {
    // Runs on the engine thread just before the dictionary's blocking
    // delivery of the same reply, which therefore is in flight from then on.
    std::atomic<bool> codeTableArriving{false};
    QObject probe;
    QObject::connect(QuoteProxy::instance(), &QuoteProxy::quoteCodes, &probe,
                     [&](QuoteReply*) { codeTableArriving = true; }, Qt::DirectConnection);
    StockDictionary::instance();  // connects after the probe

    QuoteEngineThread engine({quotetest::manualSimUrl(), "模拟", "sim"});
    ASSERT_TRUE(engine.start());
    // No events are processed here, so the delivery cannot complete.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!codeTableArriving && std::chrono::steady_clock::now() < deadline) QThread::msleep(1);
    ASSERT_TRUE(codeTableArriving.load());
    QThread::msleep(50);  // let the engine thread reach its wait

    const auto started = std::chrono::steady_clock::now();
    {
        Watchdog watchdog(10);
        engine.stop();
    }
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    EXPECT_FALSE(engine.isRunning());
    EXPECT_EQ(engine.result(), QUOTE_OK);
    EXPECT_LT(took.count(), 5000);
}

}  // namespace
