// What one live trading day shares across securities: its calendar place
// and the minute-by-minute market and industry moves, drawn from the seed
// and the day, so every security's day can be replayed alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vadizada {

struct DayContext {
    int dayIndex = -1;   // calendar trading-day index
    int64_t day = 0;     // China day number
    int date = 0;        // yyyymmdd
    int64_t openMs = 0;  // 09:30 of the day, UTC ms
    double volScale = 1;
    std::vector<float> market;    // 240 per-minute market returns
    std::vector<float> industry;  // 30 x 240 per-minute industry returns

    void build(uint64_t seed, int dayIndex, double volScale);
    double marketMinute(int m) const { return market[static_cast<size_t>(m)]; }
    double industryMinute(int industry, int m) const;
    // UTC ms of a point `elapsedMs` into the day's trading.
    int64_t timeAt(int64_t elapsedMs) const;
    // Trading ms elapsed at a UTC ms time (0 before the day, 14 400 000 after).
    int64_t elapsedAt(int64_t ms) const;
};

}  // namespace vadizada
