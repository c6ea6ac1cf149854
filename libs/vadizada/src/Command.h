// One action queued from a caller's thread to the engine thread.
#pragma once

#include <cstdint>
#include <memory>

#include "ContextSettings.h"
#include "ContextState.h"

namespace vadizada {

struct Command {
    enum class Kind {
        Subscribe,  // settings: start (or restart) a subscription
        Request,    // settings: one reply
        Update,     // settings: re-apply to the running subscription or request
        Cancel,
        LoadMore,   // count: older bars
        Release,
        SimAdvance, // seconds
        SimJump,    // time
        SimTrade,   // key, price, volume, side
    };

    Kind kind = Kind::Subscribe;
    std::shared_ptr<ContextState> ctx;
    ContextSettings settings;
    bool oneShot = false;  // Update: repeat as a request
    int count = 0;
    int64_t time = 0;
    QuoteCodeKey key{};
    float price = 0;
    int64_t volume = 0;
    char side = 'B';
};

}  // namespace vadizada
