// The engine loop: owns the backend of the current run, the command queue
// from callers' threads, and the delivery gate that keeps callbacks from
// starting once a shutdown was asked for.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>

#include "Backend.h"
#include "CommandQueue.h"
#include "ReplySink.h"

namespace vadizada {

class Engine : public ReplySink {
public:
    static Engine& instance();

    int run(const QuoteEngineConfig* config, quote_reply_callback callback);
    void shutdown();
    void push(Command command);

    bool running() const;
    // The simulated clock of the running backend, published by it.
    std::atomic<int64_t>& simNow() { return simNow_; }
    std::atomic<bool>& manualClock() { return manualClock_; }

    bool deliver(QuoteReply& reply, const ContextState* ctx) override;
    bool stopping() const override;

private:
    Engine() = default;
    void requeueSubscriptions();

    mutable std::mutex gate_;
    bool running_ = false;
    bool stopRequested_ = false;
    bool pendingStop_ = false;
    CommandQueue queue_;
    quote_reply_callback callback_ = nullptr;
    void* first_ = nullptr;
    std::atomic<int64_t> simNow_{0};
    std::atomic<bool> manualClock_{false};
};

}  // namespace vadizada
