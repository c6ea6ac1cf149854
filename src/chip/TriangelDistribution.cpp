#include "chip/TriangelDistribution.h"

#include <algorithm>

double TriangelDistribution::distribute(double volume, std::vector<double>& buckets, int first, int count) const {
    if (!fits(buckets, first, count))
        return 0.0;
    double* b = buckets.data() + first;
    if (count == 1) {
        b[0] += volume;
        return b[0];
    }
    if (count == 2) {
        b[0] += volume / 2.0;
        b[1] += volume / 2.0;
        return std::max(b[0], b[1]);
    }
    // Rising flank: buckets 0 .. rise get 0, 1, .. rise steps; falling flank:
    // the next count - rise - 1 buckets get fall, fall - 1, .. 0 steps.
    const int half = count / 2;
    const int even = count % 2 == 0 ? 1 : 0;
    const int rise = half - even;
    const int fall = count - half + even - 2;
    const double steps = double(fall + 1) * fall / 2.0 + double(rise + 1) * rise / 2.0;
    const double perStep = volume / steps;
    double largest = 0.0;
    for (int k = 0; k <= rise; ++k) {
        b[k] += perStep * k;
        largest = std::max(largest, b[k]);
    }
    double* falling = b + rise + 1;
    for (int i = 0; i <= count - rise - 2; ++i) {
        falling[i] += perStep * (fall - i);
        largest = std::max(largest, falling[i]);
    }
    return largest;
}
