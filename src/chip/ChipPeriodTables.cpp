/*
 * Builds the two period tables from rows of a bar count and a packed colour. Each call returns a
 * new table, so every caller fills its own snapshots.
 */
#include "chip/ChipPeriodTables.h"

namespace ChipPeriodTables {

namespace {

// Packs the channels as 0xRRGGBB: rgb(255, 128, 0) is 0xFF8000.
constexpr uint32_t rgb(uint32_t r, uint32_t g, uint32_t b) { return (r << 16) | (g << 8) | b; }

// The row starts with no snapshot and a zero sum until a calculation fills them.
ChipPeriod row(int32_t period, uint32_t colour) {
    ChipPeriod p;
    p.period = period;
    p.colour = colour;
    return p;
}

}  // namespace

ChipPeriodTable within() {
    return {row(100, rgb(0, 64, 128)),   row(60, rgb(34, 64, 192)),   row(30, rgb(80, 80, 255)),
            row(20, rgb(120, 120, 255)), row(10, rgb(160, 160, 255)), row(5, rgb(120, 80, 255))};
}

ChipPeriodTable before() {
    return {row(5, rgb(255, 0, 0)),    row(10, rgb(255, 128, 128)), row(20, rgb(255, 0, 128)),
            row(30, rgb(255, 100, 0)), row(60, rgb(192, 128, 0)),   row(100, rgb(255, 192, 0))};
}

}  // namespace ChipPeriodTables
