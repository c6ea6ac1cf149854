// Straightforward reference definitions of the function library: one
// window scanned per bar, no sliding state, so they check the engine's O(n)
// kernels rather than repeat them.
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "voridedeze.h"

namespace vdzref {

using Series = std::vector<float>;
// The engine's invalid marker; every reference function returns INV on bars that have no value.
const float INV = FMLInvalidValue;

// ok means valid; yes, below, means valid and nonzero, which is the truth test for conditions.
inline bool ok(float v) { return v != INV; }
inline bool yes(float v) { return v != INV && v != 0.0f; }

// Index of the first valid bar, or −1 for an empty or wholly invalid series.
inline int firstValid(const Series &x)
{
    for (size_t i = 0; i < x.size(); ++i)
        if (ok(x[i]))
            return static_cast<int>(i);
    return -1;
}

// The window of bar i under the shared window rule, or false.
inline bool window(const Series &x, int i, int N, bool zeroIsAll, int &start)
{
    // A length of 0 means every bar from the first valid one, but only for callers that pass
    // zeroIsAll; otherwise no bar gets a value, so MA(x, 0) is all INV while SUM(x, 0) is a
    // running total.
    if (N == 0) {
        if (!zeroIsAll)
            return false;
        start = firstValid(x);
        if (start < 0 || start > i)
            return false;
    } else {
        // A fixed window of N bars ends at i; with N = 5 the first window ends at bar 4.
        start = i - N + 1;
        if (start < 0)
            return false;
    }
    // Any invalid bar inside the window voids the result, so a gap blocks values until N bars past
    // it.
    for (int k = start; k <= i; ++k)
        if (!ok(x[static_cast<size_t>(k)]))
            return false;
    return true;
}

// f(window values) per bar.
inline Series windowed(const Series &x, int N, bool zeroIsAll, const std::function<double(const std::vector<double> &)> &f)
{
    // Bars without a window stay INV.
    Series out(x.size(), INV);
    for (int i = 0; i < static_cast<int>(x.size()); ++i) {
        int start;
        if (!window(x, i, N, zeroIsAll, start))
            continue;
        // The window is copied into doubles, so sums accumulate in double precision and are
        // rounded to float only once.
        std::vector<double> w(x.begin() + start, x.begin() + i + 1);
        out[static_cast<size_t>(i)] = static_cast<float>(f(w));
    }
    return out;
}

inline double sum(const std::vector<double> &w)
{
    double s = 0;
    for (double v : w)
        s += v;
    return s;
}
// The divisor is the window size, which is at least 1 whenever window succeeds, since start ≤ i.
inline double mean(const std::vector<double> &w) { return sum(w) / w.size(); }
// Sum of squared deviations from the window mean, shared by STD, STDP and VAR.
inline double m2(const std::vector<double> &w)
{
    const double m = mean(w);
    double s = 0;
    for (double v : w)
        s += (v - m) * (v - m);
    return s;
}

// MA, STD, STDP, VAR, AVEDEV, WMA and SLOPE pass false for zeroIsAll; SUM, COUNT, HHV, LLV and
// HHVBARS pass true.
inline Series MA(const Series &x, int N) { return windowed(x, N, false, mean); }
inline Series SUM(const Series &x, int N) { return windowed(x, N, true, sum); }
inline Series COUNT(const Series &x, int N)
{
    return windowed(x, N, true, [](const std::vector<double> &w) { return static_cast<double>(std::count_if(w.begin(), w.end(), [](double v) { return v != 0; })); });
}
inline Series HHV(const Series &x, int N)
{
    return windowed(x, N, true, [](const std::vector<double> &w) { return *std::max_element(w.begin(), w.end()); });
}
inline Series LLV(const Series &x, int N)
{
    return windowed(x, N, true, [](const std::vector<double> &w) { return *std::min_element(w.begin(), w.end()); });
}
inline Series HHVBARS(const Series &x, int N)
{
    // Bars since the window's highest value; >= keeps the latest of tied highs, so the window {3,
    // 5, 5} gives 0.
    return windowed(x, N, true, [](const std::vector<double> &w) {
        size_t best = 0;
        for (size_t k = 0; k < w.size(); ++k)
            if (w[k] >= w[best])
                best = k;
        return static_cast<double>(w.size() - 1 - best);
    });
}
inline Series STD(const Series &x, int N)
{
    // The sample forms divide by n − 1, so N below 2 gives an all-INV series.
    if (N < 2)
        return Series(x.size(), INV);
    return windowed(x, N, false, [](const std::vector<double> &w) { return std::sqrt(m2(w) / (w.size() - 1)); });
}
inline Series STDP(const Series &x, int N) { return windowed(x, N, false, [](const std::vector<double> &w) { return std::sqrt(m2(w) / w.size()); }); }
inline Series VAR(const Series &x, int N)
{
    if (N < 2)
        return Series(x.size(), INV);
    return windowed(x, N, false, [](const std::vector<double> &w) { return m2(w) / (w.size() - 1); });
}
inline Series AVEDEV(const Series &x, int N)
{
    return windowed(x, N, false, [](const std::vector<double> &w) {
        const double m = mean(w);
        double s = 0;
        for (double v : w)
            s += std::fabs(v - m);
        return s / w.size();
    });
}
inline Series WMA(const Series &x, int N)
{
    return windowed(x, N, false, [](const std::vector<double> &w) {
        double s = 0, weights = 0;
        for (size_t k = 0; k < w.size(); ++k) {
            // Weights 1 to n rise toward the latest bar: {a, b, c} gives (a + 2b + 3c) / 6.
            s += (k + 1) * w[k];
            weights += k + 1;
        }
        return s / weights;
    });
}
// Least-squares fit of the window against indices 0 to n − 1; with forecast set, it returns the
// fitted value at the last index instead of the slope.
inline Series SLOPE(const Series &x, int N, bool forecast = false)
{
    if (N < 2)
        return Series(x.size(), INV);
    return windowed(x, N, false, [forecast](const std::vector<double> &w) {
        const double n = w.size();
        double mt = 0, my = 0;
        for (size_t k = 0; k < w.size(); ++k) {
            mt += k;
            my += w[k];
        }
        mt /= n;
        my /= n;
        double num = 0, den = 0;
        for (size_t k = 0; k < w.size(); ++k) {
            num += (k - mt) * (w[k] - my);
            den += (k - mt) * (k - mt);
        }
        const double slope = num / den;
        // For the window {1, 2, 4}: mt = 1, my = 7/3, num = 3, den = 2, so the slope is 1.5 and
        // the forecast is 7/3 + 1.5 = 3.83.
        return forecast ? my + slope * (n - 1 - mt) : slope;
    });
}
// Shifts the series by N bars; the first N bars are INV, and invalid inputs carry through as they
// are.
inline Series REF(const Series &x, int N)
{
    Series out(x.size(), INV);
    for (size_t i = 0; i < x.size(); ++i)
        if (static_cast<int>(i) >= N)
            out[i] = x[i - static_cast<size_t>(N)];
    return out;
}

// Y = a X + (1 - a) Y', restarted after every invalid input.
inline Series recursive(const Series &x, double a)
{
    Series out(x.size(), INV);
    // y holds the running average; seeded is false until a valid input starts it.
    double y = 0;
    bool seeded = false;
    for (size_t i = 0; i < x.size(); ++i) {
        if (!ok(x[i])) {
            seeded = false;
            continue;
        }
        // The first valid input after the start or after a gap is taken as it is: with a = 0.5,
        // inputs 4 then 8 give 4 then 6.
        y = seeded ? a * x[i] + (1 - a) * y : x[i];
        seeded = true;
        out[i] = static_cast<float>(y);
    }
    return out;
}
// EMA uses a = 2 / (N + 1), so N = 9 gives 0.2; SMA uses a = M / N, so SMA(x, 3, 1) gives 1/3; N
// of 0 gives all INV.
inline Series EMA(const Series &x, int N) { return N == 0 ? Series(x.size(), INV) : recursive(x, 2.0 / (N + 1)); }
inline Series SMA(const Series &x, int N, double M) { return N == 0 ? Series(x.size(), INV) : recursive(x, M / N); }

// Elementwise with the invalid rule.
inline Series map2(const Series &a, const Series &b, const std::function<double(double, double)> &f)
{
    Series out(a.size(), INV);
    for (size_t i = 0; i < a.size(); ++i) {
        if (!ok(a[i]) || !ok(b[i]))
            continue;
        const double r = f(a[i], b[i]);
        if (std::isfinite(r) && std::fabs(r) <= 3.4028235e38)
            out[i] = static_cast<float>(r);
    }
    return out;
}
inline Series constant(size_t n, float v) { return Series(n, v); }

// 1 where a is above b and, looking back past bars where they are equal, the last differing bar
// had a below b; 0 otherwise; INV where either input is invalid.
inline Series CROSS(const Series &a, const Series &b)
{
    Series out(a.size(), INV);
    for (int i = 0; i < static_cast<int>(a.size()); ++i) {
        if (!ok(a[i]) || !ok(b[i]))
            continue;
        out[i] = 0;
        if (!(a[i] > b[i]))
            continue;
        for (int k = i - 1; k >= 0; --k) {
            // The backward search ends without a cross at an invalid bar or where a was already
            // above; equal bars are passed over, so a = 1, 2, 3 against b = 2, 2, 2 gives 1 at bar
            // 2.
            if (!ok(a[k]) || !ok(b[k]) || a[k] > b[k])
                break;
            if (a[k] < b[k]) {
                out[i] = 1;
                break;
            }
        }
    }
    return out;
}

// Bars since the latest true bar, counting that bar itself as 0; INV before the first true bar.
inline Series BARSLAST(const Series &x)
{
    Series out(x.size(), INV);
    for (int i = 0; i < static_cast<int>(x.size()); ++i)
        for (int k = i; k >= 0; --k)
            if (yes(x[k])) {
                out[i] = static_cast<float>(i - k);
                break;
            }
    return out;
}

inline Series FILTER(const Series &x, int N)
{
    Series out(x.size(), INV);
    // lastSignal starts far back so the first true bar is never blocked.
    int lastSignal = -1000000;
    for (int i = 0; i < static_cast<int>(x.size()); ++i) {
        if (!ok(x[i]))
            continue;
        // A signal blocks the next N bars: with N = 5, a signal at bar 10 makes bars 11 to 15 give
        // 0.
        const bool blocked = i - lastSignal <= N;
        out[i] = !blocked && x[i] != 0 ? 1.0f : 0.0f;
        if (out[i] == 1.0f)
            lastSignal = i;
    }
    return out;
}

// Counts back from bar i, including it, until the running sum reaches A; INV if an invalid bar or
// the start of the series comes first.
inline Series SUMBARS(const Series &x, float A)
{
    Series out(x.size(), INV);
    for (int i = 0; i < static_cast<int>(x.size()); ++i) {
        double s = 0;
        for (int k = i; k >= 0 && ok(x[k]); --k) {
            s += x[k];
            if (s >= A) {
                out[i] = static_cast<float>(i - k + 1);
                break;
            }
        }
    }
    return out;
}

}  // namespace vdzref
