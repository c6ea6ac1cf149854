#pragma once

#include <cstdint>
#include <vector>

// One row of a period table: the chips of a number of bars, kept as a copy
// of the buckets taken during a calculation, and the colour they are
// painted in.
struct ChipPeriod {
    int32_t period = 0;          // in bars
    uint32_t colour = 0;         // 0xRRGGBB
    double sum = 0.0;            // chips of the snapshot
    std::vector<double> snapshot;  // empty: no snapshot in the last calculation
};

// A period table in the order its rows are painted and listed in the legend.
using ChipPeriodTable = std::vector<ChipPeriod>;
