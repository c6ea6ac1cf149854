#include "chip/AverageDistribution.h"

#include <algorithm>

double AverageDistribution::distribute(double volume, std::vector<double>& buckets, int first, int count) const {
    if (!fits(buckets, first, count))
        return 0.0;
    const double share = volume / count;
    double largest = 0.0;
    for (int j = first; j < first + count; ++j) {
        buckets[size_t(j)] += share;
        largest = std::max(largest, buckets[size_t(j)]);
    }
    return largest;
}
