// A source of market data behind the engine loop: the built-in simulated
// exchange today, a network connection later. The engine owns one backend
// per run and calls it only on the engine thread.
#pragma once

#include <chrono>

#include "Command.h"
#include "ReplySink.h"

namespace vadizada {

class Backend {
public:
    virtual ~Backend() = default;
    // Connects and sends the first replies (server state, code table).
    virtual void start(ReplySink& sink) = 0;
    // Applies one queued command.
    virtual void handle(const Command& command) = 0;
    // Does the work that is due (market steps, updates); answers how long the
    // engine may sleep before calling again.
    virtual std::chrono::milliseconds poll() = 0;
    virtual void stop() = 0;
};

}  // namespace vadizada
