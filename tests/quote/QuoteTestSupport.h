#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>
#include <functional>

#include "vadizada.h"

namespace quotetest {

// Processes GUI-thread events until `done` holds or the time runs out;
// answers whether it held.
bool waitUntil(const std::function<bool()>& done, int timeoutMs = 10000);

// Hands `reply` to the quote proxy from a thread of its own, as the engine
// thread does, while this (GUI) thread serves the blocking deliveries.
void deliverFromEngineThread(QuoteReply* reply);

// A code-table entry; texts longer than their field are cut at its size.
QuoteCodeInfo codeInfo(const QByteArray& code, int market, const QByteArray& name,
                       const QByteArray& pinyin, int type, int decimal = 2);

// The server URL of a small simulated exchange on a manual clock that stands
// at `start` ("YYYY-MM-DDTHH:MM", China time).
QByteArray manualSimUrl(const char* start = "2026-12-14T09:35", int stocks = 20);

}  // namespace quotetest

#include <QObject>

#include <memory>
#include <mutex>
#include <vector>

class QuoteEngineThread;

namespace quotetest {

// The real quote library on a real engine thread, serving a small simulated
// exchange on a manual clock. The constructor returns once the engine is
// connected and its code table has arrived (or the wait timed out: ready()).
class SimSession {
public:
    explicit SimSession(const QByteArray& url = manualSimUrl());
    ~SimSession();

    bool ready() const { return m_ready; }
    std::vector<QuoteCodeInfo> codes() const;
    // The n-th ordinary stock of the code table.
    QuoteCodeInfo stock(int n = 0) const;
    // Moves the manual clock on; the market trades through the time.
    void advance(int seconds);

private:
    std::unique_ptr<QuoteEngineThread> m_engine;
    QObject m_receiver;
    mutable std::mutex m_mutex;
    std::vector<QuoteCodeInfo> m_codes;  // guarded by m_mutex
    bool m_ready = false;
};

QString codeOf(const QuoteCodeInfo& info);

}  // namespace quotetest
