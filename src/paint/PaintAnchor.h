#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

// One defining point of a drawing figure, attached to a bar and a price so
// the figure follows the window when it scrolls or zooms.
struct PaintAnchor {
    int32_t index = 0;   // bar position in data set 0 of the chart
    uint32_t time = 0;   // `time` of that bar; this, not the index, is what is saved
    float price = 0.0f;
};

static_assert(sizeof(PaintAnchor) == 12, "PaintAnchor is 12 bytes");
static_assert(offsetof(PaintAnchor, time) == 4 && offsetof(PaintAnchor, price) == 8, "PaintAnchor field offsets");
static_assert(std::is_trivially_copyable<PaintAnchor>::value, "PaintAnchor is a plain record");
