// Commands from any thread to the engine thread, in call order.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "Command.h"

namespace vadizada {

class CommandQueue {
public:
    void push(Command c);
    // Waits until a command arrives, wake() is called or the deadline passes;
    // then hands over everything queued.
    std::vector<Command> take(std::chrono::steady_clock::time_point deadline);
    void wake();
    void clear();

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    std::vector<Command> pending_;
    bool woken_ = false;
};

}  // namespace vadizada
