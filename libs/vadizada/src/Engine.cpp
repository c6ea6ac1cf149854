/*
 * Runs the engine loop on the calling thread. run creates a backend, requeues subscribed contexts,
 * then alternates backend polls with queued commands until a stop is requested. gate_ guards
 * running_, stopRequested_ and pendingStop_, which shutdown, push and deliver reach from other
 * threads. A shutdown asked for while no run is active is kept in pendingStop_ and makes the next
 * run return QUOTE_OK at once.
 */
#include "Engine.h"

#include <cstdio>
#include <exception>

#include "BackendFactory.h"
#include "ContextRegistry.h"
#include "StopSignal.h"

namespace vadizada {

bool stopRequested() { return Engine::instance().stopping(); }

Engine& Engine::instance() {
    static Engine e;
    return e;
}

bool Engine::running() const {
    std::lock_guard<std::mutex> lock(gate_);
    return running_ && !stopRequested_;
}

bool Engine::stopping() const {
    std::lock_guard<std::mutex> lock(gate_);
    return stopRequested_;
}

void Engine::push(Command command) {
    // A run starts from the registry's subscriptions and drops whatever was
    // queued before it; keeping commands while no engine runs would only
    // hold released contexts (and their settings) until then.
    {
        std::lock_guard<std::mutex> lock(gate_);
        if (!running_) return;
    }
    queue_.push(std::move(command));
}

void Engine::shutdown() {
    {
        std::lock_guard<std::mutex> lock(gate_);
        if (running_) stopRequested_ = true;
        else pendingStop_ = true;
    }
    queue_.wake();
}

bool Engine::deliver(QuoteReply& reply, const ContextState* ctx) {
    {
        std::lock_guard<std::mutex> lock(gate_);
        if (stopRequested_) return false;
    }
    // A released context swallows the reply but reports success, so the backend carries on.
    if (ctx && ctx->released.load()) return true;
    if (ctx) reply.ctx = ctx->handle();
    callback_(first_, &reply);
    // Returns false if a shutdown arrived while the callback ran.
    return !stopping();
}

void Engine::requeueSubscriptions() {
    // Subscriptions outlive an engine run: a new run serves every context
    // that is subscribed, as a reconnect would.
    queue_.clear();
    for (auto& c : ContextRegistry::instance().all()) {
        Command cmd;
        {
            std::lock_guard<std::mutex> lock(c->mutex);
            // Only subscribed contexts are repeated; settings are copied under the context's lock.
            if (c->mode != ContextState::Mode::Subscribed) continue;
            cmd.settings = c->settings;
        }
        cmd.kind = Command::Kind::Subscribe;
        cmd.ctx = c;
        queue_.push(std::move(cmd));
    }
}

int Engine::run(const QuoteEngineConfig* config, quote_reply_callback callback) {
    if (!callback) return QUOTE_E_ARGUMENT;
    {
        std::lock_guard<std::mutex> lock(gate_);
        if (running_) return QUOTE_E_STATE;
        if (pendingStop_) {
            pendingStop_ = false;
            return QUOTE_OK;
        }
    }
    std::unique_ptr<Backend> backend;
    int status = BackendFactory::create(config, backend);
    if (status != QUOTE_OK) return status;
    {
        std::lock_guard<std::mutex> lock(gate_);
        // Checked again because backend creation ran without the lock, and another run or a stop
        // may have come in meanwhile.
        if (running_) return QUOTE_E_STATE;
        if (pendingStop_) {
            pendingStop_ = false;
            return QUOTE_OK;
        }
        running_ = true;
        stopRequested_ = false;
        callback_ = callback;
        first_ = const_cast<QuoteEngineConfig*>(config);
    }
    requeueSubscriptions();
    try {
        backend->start(*this);
        while (!stopping()) {
            const auto wait = backend->poll();
            if (stopping()) break;
            // The wait returned by poll bounds how long take blocks for commands.
            auto commands = queue_.take(std::chrono::steady_clock::now() + wait);
            for (auto& c : commands) {
                if (stopping()) break;
                backend->handle(c);
            }
        }
        backend->stop();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vadizada: engine stopped: %s\n", e.what());
        status = QUOTE_E_STATE;
    }
    backend.reset();
    // Clears the simulated clock the backend published, so it does not leak into the next run.
    simNow_.store(0);
    manualClock_.store(false);
    std::lock_guard<std::mutex> lock(gate_);
    running_ = false;
    stopRequested_ = false;
    callback_ = nullptr;
    return status;
}

}  // namespace vadizada
