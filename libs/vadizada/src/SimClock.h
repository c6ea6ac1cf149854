// The simulated exchange's clock, in milliseconds since 1970 (UTC).
//   real:   the calendar time of the machine;
//   demo:   trading time only: starts inside a session and runs through the
//           sessions of consecutive trading days, skipping lunch, nights and
//           holidays, so a trading day is always in progress;
//   manual: stands still until advanced or set (tests).
#pragma once

#include <chrono>
#include <cstdint>

#include "SimOptions.h"

namespace vadizada {

class SimClock {
public:
    SimClock(SimOptions::ClockMode mode, int64_t startSeconds, double speed);

    int64_t nowMs() const;
    SimOptions::ClockMode mode() const { return mode_; }
    bool advance(int64_t ms);       // manual only
    bool jumpTo(int64_t ms);        // manual only, not backwards

    // The time `seconds` of trading after `fromMs` (demo clock arithmetic).
    static int64_t addTradingSeconds(int64_t fromMs, double seconds);
    // The first moment of trading at or after a time.
    static int64_t nextTradingMoment(int64_t ms);
    static int64_t defaultManualStart();

private:
    SimOptions::ClockMode mode_;
    double speed_;
    int64_t baseMs_;  // demo: start; manual: current
    std::chrono::steady_clock::time_point realStart_;
};

}  // namespace vadizada
