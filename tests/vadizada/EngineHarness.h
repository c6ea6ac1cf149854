// Runs a real engine on its own thread and records every reply (copied out
// during the callback, as the library requires), so tests can wait for what
// they expect from another thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "vadizada.h"

// Time limits of the tests scale with the slowdown of a sanitizer build.
#if defined(__SANITIZE_THREAD__)
constexpr int kTimeScale = 4;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
constexpr int kTimeScale = 4;
#else
constexpr int kTimeScale = 1;
#endif
#else
constexpr int kTimeScale = 1;
#endif

struct Captured {
    int type = 0;
    quote_ctx_t* ctx = nullptr;
    uint32_t count = 0;
    intptr_t userData = 0;
    // type 1
    std::string serverName;
    int serverState = 0;
    // type 2
    std::vector<QuoteCodeInfo> codes;
    // type 3
    std::vector<QuoteRealTimeMarket> records;
    std::vector<std::string> industry, region, concept;
    int firstNo = 0;
    // type 4
    QuoteMinPoints minHeader{};
    std::vector<QuoteMinPoint> minutes;
    // type 5
    QuoteKPoints kHeader{};
    std::vector<QuoteKPoint> bars;
    // type 6
    QuoteDetailPoints detailHeader{};
    std::vector<QuoteDetailPoint> ticks;
    // type 7
    std::vector<QuoteDividendPoint> dividends;
    // type 9
    std::vector<QuoteStockTip> tips;
    std::vector<std::string> tipTexts;
};

class EngineHarness {
public:
    explicit EngineHarness(std::string url, std::string name = "测试行情");
    ~EngineHarness();

    void start();
    // Shuts the engine down and joins its thread; the time it took.
    std::chrono::milliseconds stop();
    int runResult() const { return runResult_; }

    // Waits until `pred` holds over the replies recorded so far.
    bool waitFor(const std::function<bool(const std::vector<Captured>&)>& pred,
                 std::chrono::milliseconds timeout = std::chrono::milliseconds(10000));
    // Waits for the n-th (0-based) reply of a type for a context; a copy.
    bool waitReply(quote_ctx_t* ctx, int type, size_t n, Captured& out,
                   std::chrono::milliseconds timeout = std::chrono::milliseconds(10000));
    size_t countFor(quote_ctx_t* ctx, int type);
    std::vector<Captured> snapshot();
    void clear();

    // Called on the engine thread inside a callback (tests of release during
    // delivery).
    std::function<void(const QuoteReply&)> onReply;

    static QuoteCodeKey key(const char* code, int market);

private:
    static void callback(void* first, QuoteReply* reply);
    void record(const QuoteReply& reply);

    std::string url_, name_, type_ = "sim";
    QuoteServerDesc desc_{};
    QuoteEngineConfig config_{};
    std::thread thread_;
    int runResult_ = -100;
    std::mutex mutex_;
    std::condition_variable cv_;
    std::vector<Captured> replies_;
};

// A short-hand for the subscriptions tests make.
quote_ctx_t* makeContext(int type, int period, const std::vector<QuoteCodeKey>& keys);
