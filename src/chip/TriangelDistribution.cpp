#include "chip/TriangelDistribution.h"

void TriangelDistribution::add(double volume, double* b, int count) const {
    if (count == 1) {
        b[0] += volume;
        return;
    }
    if (count == 2) {
        b[0] += volume / 2.0;
        b[1] += volume / 2.0;
        return;
    }
    // Rising flank: buckets 0 .. rise get 0, 1, .. rise steps; falling flank:
    // the next count - rise - 1 buckets get fall, fall - 1, .. 0 steps.
    const int half = count / 2;
    const int even = count % 2 == 0 ? 1 : 0;
    const int rise = half - even;
    const int fall = count - half + even - 2;
    const double steps = double(fall + 1) * fall / 2.0 + double(rise + 1) * rise / 2.0;
    const double perStep = volume / steps;
    for (int k = 0; k <= rise; ++k)
        b[k] += perStep * double(k);
    double* falling = b + rise + 1;
    const int fallCount = count - rise - 1;
    for (int i = 0; i < fallCount; ++i)
        falling[i] += perStep * double(fall - i);
}
