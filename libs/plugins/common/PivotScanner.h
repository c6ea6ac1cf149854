#pragma once

#include <cstdint>
#include <vector>

namespace plugins {

// A turning point of a price path: a top (+1) at a high or a bottom (-1) at
// a low.
struct Pivot {
    int32_t bar;
    int32_t kind;  // +1 top, -1 bottom
    float price;
};

// Finds strokes: alternating tops and bottoms of the highs and lows, each
// stroke spanning at least `minBars` bars (from one end to the next) and
// rising from a bottom to a higher top or falling from a top to a lower
// bottom. A later, more extreme turning point of the same kind replaces the
// earlier one. Bars whose high or low is `invalid` are skipped.
std::vector<Pivot> findStrokes(const float* highs, const float* lows, int32_t bars, float invalid,
                               int32_t minBars);

// Groups strokes into segments: a stroke top that is the highest of its
// neighbouring stroke tops (a bottom: the lowest of its neighbouring
// bottoms) ends a segment; segment ends alternate, a segment spans at least
// three strokes, and a more extreme end of the same kind replaces the
// earlier one.
std::vector<Pivot> findSegments(const std::vector<Pivot>& strokes);

// Writes +1 / -1 at the pivots and 0 at every other bar that has a value.
void writePivots(const std::vector<Pivot>& pivots, const float* highs, const float* lows, int32_t bars,
                 float invalid, float* result);

}  // namespace plugins
