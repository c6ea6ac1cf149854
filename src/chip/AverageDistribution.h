#pragma once

#include "chip/IDistribution.h"

// Every bucket of the range gets the same share of the volume.
class AverageDistribution : public IDistribution<double> {
public:
    double distribute(double volume, std::vector<double>& buckets, int first, int count) const override;
};
