/*
 * Fills one live day's calendar fields and its per-minute market and industry returns. Each minute
 * is hashed from the seed, the day index and the minute, so rebuilding a day reproduces it. timeAt
 * and elapsedAt convert between trading milliseconds and UTC milliseconds around the lunch break.
 */
#include "DayContext.h"

#include <algorithm>
#include <cmath>

#include "ChinaTime.h"
#include "Random.h"
#include "TradingCalendar.h"

namespace vadizada {

void DayContext::build(uint64_t seed, int index, double scale) {
    const auto& cal = TradingCalendar::instance();
    dayIndex = index;
    day = cal.dayAt(index);
    date = dateOfDay(day);
    openMs = chinaTime(day, 9, 30) * 1000;
    volScale = scale;
    constexpr int N = TradingCalendar::kSessionMinutes;
    // The day's drift is split evenly over the minutes, and the minute sigma is scaled by
    // 1/sqrt(N) so the day's total has standard deviation 0.012·scale.
    const double drift = 0.009 * normalOf(hashOf(seed, 0x44524654, static_cast<uint64_t>(index))) / N;
    const double sigma = 0.012 * scale / std::sqrt(static_cast<double>(N));
    market.resize(N);
    for (int m = 0; m < N; ++m)
        market[static_cast<size_t>(m)] =
            static_cast<float>(drift + sigma * normalOf(hashOf(seed, 0x4D494E, static_cast<uint64_t>(index), m)));
    // There are 30 industries, stored row-major at k·N + m.
    industry.resize(30 * N);
    for (int k = 0; k < 30; ++k) {
        const double d = 0.007 * normalOf(hashOf(seed, 0x49445246, static_cast<uint64_t>(index), k)) / N;
        for (int m = 0; m < N; ++m)
            industry[static_cast<size_t>(k * N + m)] = static_cast<float>(
                d + 0.006 / std::sqrt(static_cast<double>(N)) *
                        normalOf(hashOf(seed, 0x494D494E, static_cast<uint64_t>(index), static_cast<uint64_t>(k * N + m))));
    }
}

double DayContext::industryMinute(int k, int m) const {
    // An out-of-range industry contributes no move.
    if (k < 0 || k >= 30) return 0.0;
    return industry[static_cast<size_t>(k * TradingCalendar::kSessionMinutes + m)];
}

int64_t DayContext::timeAt(int64_t elapsedMs) const {
    const int64_t morning = 7200 * 1000;
    if (elapsedMs <= morning) return openMs + elapsedMs;
    // The afternoon resumes at 13:00, 3.5 hours after the open; an elapsed time of 7,500,000 ms
    // maps to openMs + 12,600,000 + 300,000.
    return openMs + (13 * 3600 + 0 - (9 * 3600 + 30 * 60)) * 1000 + (elapsedMs - morning);
}

int64_t DayContext::elapsedAt(int64_t ms) const {
    const int64_t rel = ms - openMs;
    const int64_t morning = 7200 * 1000, lunchEnd = (3 * 3600 + 30 * 60) * 1000;
    if (rel <= 0) return 0;
    if (rel <= morning) return rel;
    // The lunch break maps to the end of the morning.
    if (rel <= lunchEnd) return morning;
    return std::min<int64_t>(morning + (rel - lunchEnd), 14400 * 1000);
}

}  // namespace vadizada
