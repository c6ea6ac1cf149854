// Counter-based randomness: every draw is a pure function of a seed and the
// coordinates of what it decides (security, day, minute, ...), so any part of
// the simulated market can be built lazily, in any order, and always equal.
#pragma once

#include <cmath>
#include <cstdint>

namespace vadizada {

inline uint64_t mix64(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

inline uint64_t hashOf(uint64_t a, uint64_t b = 0, uint64_t c = 0, uint64_t d = 0) {
    uint64_t h = mix64(a);
    h = mix64(h ^ (b + 0x632BE59BD9B4E019ull));
    h = mix64(h ^ (c + 0x8CB92BA72F3D8DD7ull));
    return mix64(h ^ (d + 0x27BB2EE687B0B0FDull));
}

// Uniform in [0, 1).
inline double unitOf(uint64_t h) { return static_cast<double>(h >> 11) * (1.0 / 9007199254740992.0); }

// Standard normal from one hash (Box-Muller on its two halves).
inline double normalOf(uint64_t h) {
    const double u1 = (static_cast<double>(h >> 40) + 0.5) * (1.0 / 16777216.0);
    const double u2 = static_cast<double>(h & 0xFFFFFFull) * (1.0 / 16777216.0);
    return std::sqrt(-2.0 * std::log(u1)) * std::cos(6.283185307179586 * u2);
}

// A small sequential generator for places that draw many values in order.
class Stream {
public:
    explicit Stream(uint64_t seed) : state_(seed) {}
    uint64_t next() { return mix64(state_++); }
    double unit() { return unitOf(next()); }
    double normal() { return normalOf(next()); }
    // Integer in [lo, hi].
    int range(int lo, int hi) { return lo + static_cast<int>(unit() * (hi - lo + 1)); }

private:
    uint64_t state_;
};

}  // namespace vadizada
