/*
 * Computes the simulated exchange's time in milliseconds since 1970 for the three clock modes:
 * real reads the system clock, manual holds baseMs_ and moves it only through advance() or
 * jumpTo(), and demo adds steady-clock seconds, scaled by speed, to a start as trading time. The
 * trading-time helpers map a moment to its elapsed position in the day's session through
 * TradingCalendar, add to it, and carry whole sessions over into the following trading days.
 */
#include "SimClock.h"

#include <cmath>

#include "ChinaTime.h"
#include "TradingCalendar.h"

namespace vadizada {

namespace {
int64_t systemNowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}
}  // namespace

// 09:30 China time on a fixed day, used when a manual clock is given no start.
int64_t SimClock::defaultManualStart() { return chinaTime(daysFromCivil(2025, 6, 3), 9, 30) * 1000; }

SimClock::SimClock(SimOptions::ClockMode mode, int64_t startSeconds, double speed)
    : mode_(mode), speed_(speed), realStart_(std::chrono::steady_clock::now()) {
    switch (mode_) {
        case SimOptions::ClockMode::Real: baseMs_ = 0; break;
        case SimOptions::ClockMode::Manual:
            baseMs_ = startSeconds > 0 ? startSeconds * 1000 : defaultManualStart();
            break;
        case SimOptions::ClockMode::Demo: {
            if (startSeconds > 0) {
                // A given demo start is moved to the first moment of trading at or after it, so
                // the clock never starts in a break.
                baseMs_ = nextTradingMoment(startSeconds * 1000);
            } else {
                // An hour into the session of the latest trading day, so charts
                // already have a morning behind them.
                const auto& cal = TradingCalendar::instance();
                const int64_t today = chinaDayOf(systemNowMs() / 1000);
                baseMs_ = chinaTime(cal.dayAt(cal.indexOnOrBefore(today)), 10, 30) * 1000;
            }
            break;
        }
    }
}

int64_t SimClock::nowMs() const {
    switch (mode_) {
        case SimOptions::ClockMode::Real: return systemNowMs();
        case SimOptions::ClockMode::Manual: return baseMs_;
        case SimOptions::ClockMode::Demo: {
            // Steady time does not jump with system clock changes; at speed 2, ten real seconds
            // become 20 trading seconds.
            const double elapsed =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - realStart_).count() * speed_;
            return addTradingSeconds(baseMs_, elapsed);
        }
    }
    return baseMs_;
}

bool SimClock::advance(int64_t ms) {
    // Refused, with the time unchanged, on a clock that is not manual or for a non-positive step.
    if (mode_ != SimOptions::ClockMode::Manual || ms <= 0) return false;
    baseMs_ += ms;
    return true;
}

bool SimClock::jumpTo(int64_t ms) {
    // Moving backwards is refused; jumping to the current time is allowed.
    if (mode_ != SimOptions::ClockMode::Manual || ms < baseMs_) return false;
    baseMs_ = ms;
    return true;
}

int64_t SimClock::nextTradingMoment(int64_t ms) {
    const auto& cal = TradingCalendar::instance();
    int64_t day = chinaDayOf(ms / 1000);
    const int sod = chinaSecondOfDay(ms / 1000);
    if (cal.isTradingDay(day)) {
        const int e = TradingCalendar::sessionElapsed(sod);
        if (e < TradingCalendar::kSessionSeconds) {
            // An elapsed 7200 s at or after 11:30 (41400 s) is the lunch break, which moves on to
            // 13:00; an elapsed 0 is before the open, which moves on to 09:30.
            if (e == 7200 && sod >= 41400) return chinaTime(day, 13, 0) * 1000;
            if (e == 0) return chinaTime(day, 9, 30) * 1000;
            return ms;
        }
    }
    // After the session or on a non-trading day, moves to 09:30 of the trading day the calendar
    // gives for the following date.
    day = cal.dayAt(cal.indexOf(day + 1));
    return chinaTime(day, 9, 30) * 1000;
}

int64_t SimClock::addTradingSeconds(int64_t fromMs, double seconds) {
    const auto& cal = TradingCalendar::instance();
    const int64_t start = nextTradingMoment(fromMs);
    int64_t day = chinaDayOf(start / 1000);
    const int64_t sodMs = start - chinaTime(day, 0, 0) * 1000;
    const int64_t sessionMs = static_cast<int64_t>(TradingCalendar::kSessionSeconds) * 1000;
    // Session offset of the start, plus its milliseconds within the second, plus the added time
    // rounded to whole milliseconds.
    int64_t elapsedMs = static_cast<int64_t>(TradingCalendar::sessionElapsed(static_cast<int>(sodMs / 1000))) * 1000 +
                        sodMs % 1000 + static_cast<int64_t>(std::llround(seconds * 1000.0));
    int index = cal.indexOf(day);
    // Each full session carried over moves one trading day on; 1.5 sessions land half a session
    // into the next trading day.
    while (elapsedMs >= sessionMs) {
        elapsedMs -= sessionMs;
        ++index;
    }
    day = cal.dayAt(index);
    // The morning runs from 09:30 (34200000 ms) for two hours, the afternoon from 13:00 (46800000
    // ms): elapsed 7500000 gives 13:05, and exactly 7200000 gives 11:30.
    const int64_t sodOut = elapsedMs <= 7200000 ? 34200000 + elapsedMs : 46800000 + (elapsedMs - 7200000);
    return chinaTime(day, 0, 0) * 1000 + sodOut;
}

}  // namespace vadizada
