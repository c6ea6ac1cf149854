/*
 * A mutex-guarded queue the engine thread drains in batches: take hands over all queued commands
 * in push order, or an empty batch at the deadline or after wake.
 */
#include "CommandQueue.h"

namespace vadizada {

void CommandQueue::push(Command c) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        pending_.push_back(std::move(c));
    }
    cv_.notify_one();
}

std::vector<Command> CommandQueue::take(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock<std::mutex> lock(mutex_);
    cv_.wait_until(lock, deadline, [this] { return !pending_.empty() || woken_; });
    // Each wake is consumed by one take; a wake made before take makes it return at once.
    woken_ = false;
    std::vector<Command> out;
    out.swap(pending_);
    return out;
}

void CommandQueue::wake() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        woken_ = true;
    }
    cv_.notify_one();
}

void CommandQueue::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    pending_.clear();
}

}  // namespace vadizada
