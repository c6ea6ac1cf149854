#pragma once

#include <algorithm>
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
    T distribute(T volume, std::vector<T>& buckets, int first, int count) const {
        if (!fits(buckets, first, count))
            return T(0);
        add(volume, buckets.data() + first, count);
        return *std::max_element(buckets.begin() + first, buckets.begin() + first + count);
    }

    // distribute() without the answer: the chip calculation, which has no
    // use for it, adds every bar through here (finding the largest would
    // double the cost of a calculation).
    void spread(T volume, std::vector<T>& buckets, int first, int count) const {
        if (fits(buckets, first, count))
            add(volume, buckets.data() + first, count);
    }

protected:
    // REQUIRES: count > 0 and range[0] .. range[count - 1] exist.
    virtual void add(T volume, T* range, int count) const = 0;

private:
    static bool fits(const std::vector<T>& buckets, int first, int count) {
        return count > 0 && first >= 0 && std::size_t(first) + std::size_t(count) <= buckets.size();
    }
};
