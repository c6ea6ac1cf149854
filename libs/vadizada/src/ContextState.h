// One subscription context as both threads see it. The settings belong to
// the caller's side (guarded by `mutex`); the engine works on copies taken
// when an action is queued. The atomics carry what the engine reports back.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "ContextSettings.h"

namespace vadizada {

struct ContextState {
    enum class Mode { Idle, Subscribed, Requested, Cancelled };

    explicit ContextState(uint64_t id_) : id(id_) {}

    const uint64_t id;
    std::mutex mutex;
    ContextSettings settings;
    Mode mode = Mode::Idle;  // last action: what update() repeats
    std::string dump;

    std::atomic<bool> released{false};
    std::atomic<int> deliveredFirst{-1};  // first row of the page last delivered
    std::atomic<int> total{-1};           // rows of the whole board last delivered

    quote_ctx_t* handle() const;
    static uint64_t idOf(const quote_ctx_t* handle);
};

}  // namespace vadizada
