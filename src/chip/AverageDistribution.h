#pragma once

#include "chip/IDistribution.h"

// Every bucket of the range gets the same share of the volume.
class AverageDistribution : public IDistribution<double> {
protected:
    void add(double volume, double* range, int count) const override;
};
