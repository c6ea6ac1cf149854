#pragma once

#include "chip/IDistribution.h"

// The volume of a bar piles up in the middle of its range and thins out
// towards its high and low: the weights rise by one step per bucket from
// the low, fall by one step per bucket to the high, and the two outermost
// buckets get nothing (five buckets: 0, 1, 2, 1, 0; six: 0, 1, 2, 2, 1, 0).
// A range of one bucket takes the whole volume, of two buckets half each.
//
// The flanks are drawn at `angle` degrees, but the weights are shares of
// their own sum, so the tangent of the angle cancels out: the proportions
// are the same for every angle, a flat one (tangent 0) included.
class TriangelDistribution : public IDistribution<double> {
public:
    explicit TriangelDistribution(float angle = 45.0f) : m_angle(angle) {}

    float angle() const { return m_angle; }

protected:
    void add(double volume, double* range, int count) const override;

private:
    float m_angle;
};
