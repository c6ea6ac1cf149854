#pragma once

#include <cstdint>
#include <vector>

namespace formulatest {

// One bar as the chart hands it to formulas (the fields its miss callback
// and DYNAINFO read).
struct Bar {
    uint32_t time = 0;  // seconds since the epoch
    int date = 0;       // yyyymmdd
    float open = 0, high = 0, low = 0, close = 0;
    float vol = 0, amount = 0;
    float avg = 0;     // average price (minute bars)
    float pClose = 0;  // previous close
};

// A year (250 trading days) of simulated daily bars from a seeded random
// walk with volatility clusters, gaps and volume spikes; the same seed
// gives the same bars.
std::vector<Bar> simulatedYear(unsigned seed, int days = 250);

// The fixture of the standard indicator tests: 120 daily bars with a
// 15-day suspension (flat bars at one price, no volume) from bar 60, a
// one-price limit-up day at bar 90 and doji days, so that divisions by a
// zero range and restarts of the recursive averages are exercised.
std::vector<Bar> indicatorFixture();

}  // namespace formulatest
