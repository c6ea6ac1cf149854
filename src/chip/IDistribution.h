#pragma once

#include <cstddef>
#include <vector>

// How one bar's volume spreads over the price buckets it traded in. The
// strategy only adds; it never clears or resizes the buckets.
template <typename T>
class IDistribution {
public:
    virtual ~IDistribution() = default;

    // Adds `volume` to buckets[first] .. buckets[first + count - 1] and answers
    // the largest of them afterwards. A range that does not lie inside the
    // buckets (or is empty) adds nothing and answers 0.
    virtual T distribute(T volume, std::vector<T>& buckets, int first, int count) const = 0;

protected:
    static bool fits(const std::vector<T>& buckets, int first, int count) {
        return count > 0 && first >= 0 && std::size_t(first) + std::size_t(count) <= buckets.size();
    }
};
