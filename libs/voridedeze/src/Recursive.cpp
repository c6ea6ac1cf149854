// Recursive averages Y = a * X + (1 - a) * Y'. Shared rule:
//
//   The recursion runs over each run of consecutive valid inputs on its
//   own: it is seeded with X at the run's first bar (no warm-up), an
//   invalid input gives no value and the next valid bar seeds it again.
//   The state is kept in double precision.
#include <algorithm>

#include "Builtins.h"

namespace vdz {

namespace {

void recurse(const float *x, int n, double weight, float *out)
{
    const double keep = 1.0 - weight;
    bool seeded = false;
    double y = 0.0;
    for (int i = 0; i < n; ++i) {
        const float v = x[i];
        if (v == kInvalid) {
            out[i] = kInvalid;
            seeded = false;
            continue;
        }
        y = seeded ? weight * v + keep * y : static_cast<double>(v);
        seeded = true;
        out[i] = static_cast<float>(y);
    }
}

bool smoothing(Call &c, Value *a, Value &r, double N, double weight)
{
    const int n = c.bars;
    float *out = c.newSeries(r);
    if (N == 0.0) {
        std::fill(out, out + n, kInvalid);
        return true;
    }
    recurse(a[0].data, n, weight, out);
    return true;
}

}  // namespace

// EMA(X, N), and its other name EXPMA(X, N): a = 2 / (N + 1). N = 0: no value.
bool fnEma(Call &c, Value *a, Value &r)
{
    double N;
    if (!c.series(a, 0) || !c.length(a, 1, N))
        return false;
    return smoothing(c, a, r, N, 2.0 / (N + 1.0));
}

// SMA(X, N, M): a = M / N, 0 < M <= N (else the run fails). N = 0: no value.
bool fnSma(Call &c, Value *a, Value &r)
{
    double N;
    float M;
    if (!c.series(a, 0) || !c.length(a, 1, N) || !c.number(a, 2, M))
        return false;
    if (N == 0.0)
        return smoothing(c, a, r, 0.0, 0.0);
    if (!isValid(M) || M <= 0.0f || static_cast<double>(M) > N)
        return c.fail("M must lie in (0, N], got %g for N = %g", static_cast<double>(M), N);
    return smoothing(c, a, r, N, static_cast<double>(M) / N);
}

// DMA(X, A): the weight a = A, a number or a series read at each bar. A bar
// whose A is invalid or outside (0, 1] has no value and restarts the
// recursion like an invalid input.
bool fnDma(Call &c, Value *a, Value &r)
{
    if (!c.series(a, 0) || !a[1].isNumeric())
        return c.series(a, 0) && c.series(a, 1);
    const int n = c.bars;
    const float *x = a[0].data;
    float *out = c.newSeries(r);
    const bool perBar = a[1].kind == Kind::Series;
    bool seeded = false;
    double y = 0.0;
    for (int i = 0; i < n; ++i) {
        const float w = perBar ? a[1].data[i] : a[1].number;
        const float v = x[i];
        if (v == kInvalid || w == kInvalid || !(w > 0.0f && w <= 1.0f)) {
            out[i] = kInvalid;
            seeded = false;
            continue;
        }
        y = seeded ? w * static_cast<double>(v) + (1.0 - w) * y : static_cast<double>(v);
        seeded = true;
        out[i] = static_cast<float>(y);
    }
    return true;
}

// EXPMEMA(X, N): like EMA (a = 2 / (N + 1)) but seeded with the mean of a
// run's first N values: the first N - 1 bars of each run have no value.
// N = 0: no value.
bool fnExpmema(Call &c, Value *a, Value &r)
{
    int N;
    if (!c.series(a, 0) || !c.count(a, 1, N))
        return false;
    const int n = c.bars;
    const float *x = a[0].data;
    float *out = c.newSeries(r);
    if (N == 0) {
        std::fill(out, out + n, kInvalid);
        return true;
    }
    const double weight = 2.0 / (N + 1.0);
    int runLength = 0;
    double y = 0.0;
    for (int i = 0; i < n; ++i) {
        const float v = x[i];
        if (v == kInvalid) {
            out[i] = kInvalid;
            runLength = 0;
            y = 0.0;
            continue;
        }
        ++runLength;
        if (runLength < N) {
            y += v;
            out[i] = kInvalid;
            continue;
        }
        y = runLength == N ? (y + v) / N : weight * v + (1.0 - weight) * y;
        out[i] = static_cast<float>(y);
    }
    return true;
}

}  // namespace vdz
