/*
 * Spreads a volume evenly: each of count buckets gets volume / count.
 */
#include "chip/AverageDistribution.h"

void AverageDistribution::add(double volume, double* range, int count) const {
    const double share = volume / count;
    for (int j = 0; j < count; ++j)
        range[j] += share;
}
