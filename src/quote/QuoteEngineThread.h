#pragma once

#include <QByteArray>
#include <QVariant>

#include <condition_variable>
#include <mutex>
#include <thread>

// One quote server description: the three texts the quote library connects
// with.
struct QuoteServerDescription {
    QByteArray url;
    QByteArray name;
    QByteArray type;
};

// Runs the quote engine (quote_engine_run) on a thread of its own and hands
// every reply to the quote proxy there.
//
// Thread safety: start() and stop() belong to the GUI thread, which is the
// thread the proxy's receivers live on. stop() keeps serving their blocking
// deliveries while it waits, so a reply that is being delivered when the
// engine is asked to stop (for example the code table, whose receiver lives
// as long as the process) cannot hold up the shut-down.
class QuoteEngineThread {
public:
    // The server description of the "url.quote" entry of the server address
    // store (a JSON array whose element 0 is used); the built-in simulated
    // exchange when the store holds no usable entry.
    static QuoteServerDescription describeServer(const QVariant& urlQuote);
    static QuoteServerDescription defaultServer();

    explicit QuoteEngineThread(QuoteServerDescription server);
    ~QuoteEngineThread();
    QuoteEngineThread(const QuoteEngineThread&) = delete;
    QuoteEngineThread& operator=(const QuoteEngineThread&) = delete;

    // Starts the thread; false when it is already running or cannot be created.
    bool start();
    // Asks the engine to stop and joins its thread. Replies that are being
    // delivered meanwhile are served; no new ones are delivered.
    void stop();
    bool isRunning() const { return m_thread.joinable(); }
    // True once quote_engine_run has returned (by itself, for example on an
    // unusable server description, or after stop()).
    bool hasFinished();

    // What quote_engine_run answered (QUOTE_OK after a shutdown); only
    // meaningful once stop() has returned.
    int result() const { return m_result; }

private:
    void run();
    bool waitFinished(int milliseconds);

    QuoteServerDescription m_server;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_finishedCondition;
    bool m_finished = false;  // guarded by m_mutex
    int m_result = 0;
};
