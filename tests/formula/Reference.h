// Textbook definitions of the functions the standard indicators use, one
// window scanned per bar in double precision, with NaN for "no value". The
// conventions are the engine's documented ones: a window has a value only
// when it lies inside the data and holds no missing value; recursive
// averages start at the first value of each unbroken run; a division by
// zero has no value.
#pragma once

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace reference {

using Series = std::vector<double>;
const double NONE = std::numeric_limits<double>::quiet_NaN();

inline bool has(double v) { return !std::isnan(v); }

inline Series elementwise(const Series& a, const Series& b, const std::function<double(double, double)>& f) {
    Series out(a.size(), NONE);
    for (size_t i = 0; i < a.size(); ++i)
        if (has(a[i]) && has(b[i])) out[i] = f(a[i], b[i]);
    return out;
}
inline Series constant(size_t n, double v) { return Series(n, v); }

inline Series operator+(const Series& a, const Series& b) { return elementwise(a, b, std::plus<double>()); }
inline Series operator-(const Series& a, const Series& b) { return elementwise(a, b, std::minus<double>()); }
inline Series operator*(const Series& a, const Series& b) { return elementwise(a, b, std::multiplies<double>()); }
inline Series operator/(const Series& a, const Series& b) {
    return elementwise(a, b, [](double x, double y) { return y == 0.0 ? NONE : x / y; });
}
inline Series operator+(const Series& a, double k) { return a + constant(a.size(), k); }
inline Series operator-(const Series& a, double k) { return a - constant(a.size(), k); }
inline Series operator*(const Series& a, double k) { return a * constant(a.size(), k); }
inline Series operator*(double k, const Series& a) { return constant(a.size(), k) * a; }
inline Series operator/(const Series& a, double k) { return a / constant(a.size(), k); }
inline Series max(const Series& a, double k) {
    return elementwise(a, constant(a.size(), k), [](double x, double y) { return x > y ? x : y; });
}
inline Series abs(const Series& a) {
    return elementwise(a, a, [](double x, double) { return std::fabs(x); });
}
inline Series greater(const Series& a, const Series& b) {
    return elementwise(a, b, [](double x, double y) { return x > y ? 1.0 : 0.0; });
}

// f over the window of n bars ending at each bar.
inline Series windowed(const Series& x, int n, const std::function<double(const Series&)>& f) {
    Series out(x.size(), NONE);
    if (n <= 0) return out;
    for (size_t i = 0; i < x.size(); ++i) {
        if (int(i) + 1 < n) continue;
        Series w(x.begin() + long(i) - n + 1, x.begin() + long(i) + 1);
        bool complete = true;
        for (double v : w) complete = complete && has(v);
        if (complete) out[i] = f(w);
    }
    return out;
}

inline double mean(const Series& w) {
    double s = 0;
    for (double v : w) s += v;
    return s / double(w.size());
}
inline Series ma(const Series& x, int n) { return windowed(x, n, mean); }
inline Series sum(const Series& x, int n) {
    return windowed(x, n, [](const Series& w) { return mean(w) * double(w.size()); });
}
inline Series count(const Series& x, int n) {
    return windowed(x, n, [](const Series& w) {
        double c = 0;
        for (double v : w) c += v != 0.0 ? 1 : 0;
        return c;
    });
}
inline Series hhv(const Series& x, int n) {
    return windowed(x, n, [](const Series& w) {
        double m = w[0];
        for (double v : w) m = v > m ? v : m;
        return m;
    });
}
inline Series llv(const Series& x, int n) {
    return windowed(x, n, [](const Series& w) {
        double m = w[0];
        for (double v : w) m = v < m ? v : m;
        return m;
    });
}
inline Series stdev(const Series& x, int n) {  // sample standard deviation
    return windowed(x, n, [](const Series& w) {
        const double m = mean(w);
        double s = 0;
        for (double v : w) s += (v - m) * (v - m);
        return std::sqrt(s / double(w.size() - 1));
    });
}
inline Series avedev(const Series& x, int n) {
    return windowed(x, n, [](const Series& w) {
        const double m = mean(w);
        double s = 0;
        for (double v : w) s += std::fabs(v - m);
        return s / double(w.size());
    });
}
inline Series ref(const Series& x, int n) {
    Series out(x.size(), NONE);
    for (size_t i = size_t(n); i < x.size(); ++i) out[i] = x[i - size_t(n)];
    return out;
}

// Y = a X + (1 - a) Y', started again at the first value after a gap.
inline Series recursive(const Series& x, double a) {
    Series out(x.size(), NONE);
    bool started = false;
    double y = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        if (!has(x[i])) {
            started = false;
            continue;
        }
        y = started ? a * x[i] + (1 - a) * y : x[i];
        started = true;
        out[i] = y;
    }
    return out;
}
inline Series ema(const Series& x, int n) { return recursive(x, 2.0 / (n + 1.0)); }
inline Series sma(const Series& x, int n, int m) { return recursive(x, double(m) / n); }

}  // namespace reference
