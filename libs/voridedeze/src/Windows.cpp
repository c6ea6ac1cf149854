// Window functions. Shared rule, written once here and referred to below:
//
//   Bar i reads the window of N bars ending at i (i - N + 1 .. i). The bar
//   has a value only when that window lies inside the data and holds no
//   FMLInvalidValue; so the first N - 1 bars (the warm-up) and the N bars
//   after an invalid input have none, and N beyond the data gives none at
//   all. N = 0 means "every bar so far": the window runs from the first
//   valid bar of X, for the functions that say so; the others give no
//   value for N = 0. N must not be negative (the run fails). Where the
//   function allows, N may be a series, read at each bar (a bar whose N is
//   invalid or negative has no value).
//
// Implementation: with a number N each maximal run of valid inputs is
// processed on its own by an O(n) kernel (sliding sums, monotonic queues),
// which is exactly the shared rule; a series N falls back to prefix sums or
// a direct scan of each window.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "Builtins.h"
#include "Simd.h"

namespace vdz {

namespace {

// Calls kernel(begin, length) for each maximal run of valid values of x
// (only the first run when firstOnly); bars outside the runs get kInvalid,
// bars inside them are the kernel's to write.
// Returns where the single run starts when x has the warm-up shape (known
// from knownStart >= 0 or found here), else -1.
template <typename K>
int forEachRun(const float *x, int n, float *out, bool firstOnly, K kernel, int knownStart = -1)
{
    if (knownStart >= 0) {
        const int lead = knownStart < n ? knownStart : n;
        std::fill(out, out + lead, kInvalid);
        if (lead < n)
            kernel(lead, n - lead);
        return lead;
    }
    int invalid = 0;
    for (int i = 0; i < n; ++i)  // vectorises
        invalid += x[i] == kInvalid ? 1 : 0;
    int lead = 0;
    while (lead < n && x[lead] == kInvalid)
        ++lead;
    if (lead == invalid) {  // the usual shape: a warm-up, then values
        std::fill(out, out + lead, kInvalid);
        if (lead < n)
            kernel(lead, n - lead);
        return lead;
    }
    int i = 0;
    bool done = false;
    while (i < n) {
        while (i < n && x[i] == kInvalid)
            out[i++] = kInvalid;
        const int begin = i;
        while (i < n && x[i] != kInvalid)
            ++i;
        if (i == begin)
            continue;
        if (done)
            std::fill(out + begin, out + i, kInvalid);
        else
            kernel(begin, i - begin);
        done = firstOnly;
    }
    return -1;
}

// The shape of a window result: values from the first full window on.
int windowShape(int start, int N, int n)
{
    if (start < 0)
        return -1;
    const long long from = N > 0 ? static_cast<long long>(start) + N - 1 : start;
    return from < n ? static_cast<int>(from) : n;
}

// N as a number, or as a series read at each bar.
struct WindowLength {
    bool perBar = false;
    int number = 0;
    const float *series = nullptr;
};

bool windowLength(Call &c, Value *a, int index, WindowLength &w)
{
    if (a[index].kind == Kind::Series) {
        w.perBar = true;
        w.series = a[index].data;
        return true;
    }
    return c.count(a, index, w.number);
}

// Window start for bar i with a per-bar N, or -1 when the bar has no value.
// bad[k] counts the invalid inputs in bars 0 .. k - 1.
int perBarStart(const WindowLength &w, int i, int firstValid, const int32_t *bad, bool zeroIsAll)
{
    const float nv = w.series[i];
    if (nv == kInvalid || !(nv >= 0.0f))
        return -1;
    int start;
    if (nv < 1.0f) {
        if (!zeroIsAll || firstValid < 0)
            return -1;
        start = firstValid;
    } else {
        const double span = std::trunc(static_cast<double>(nv));
        if (span > static_cast<double>(i) + 1.0)
            return -1;
        start = i - static_cast<int>(span) + 1;
    }
    if (start > i || bad[i + 1] - bad[start] != 0)
        return -1;
    return start;
}

int firstValidIndex(const float *x, int n)
{
    for (int i = 0; i < n; ++i) {
        if (x[i] != kInvalid)
            return i;
    }
    return -1;
}

// Prefix counts of invalid inputs (n + 1 entries).
const int32_t *invalidPrefix(Call &c, const float *x, int n)
{
    int32_t *bad = c.ints(1, static_cast<size_t>(n) + 1);
    bad[0] = 0;
    for (int i = 0; i < n; ++i)
        bad[i + 1] = bad[i] + (x[i] == kInvalid ? 1 : 0);
    return bad;
}

// Function objects rather than functions, so the kernels inline them.
struct Identity {
    double operator()(float v) const { return static_cast<double>(v); }
};
struct NonZero {
    double operator()(float v) const { return v != 0.0f ? 1.0 : 0.0; }
};
constexpr Identity identity{};
constexpr NonZero nonZero{};

// steady() finishes the windows of steadySums (size N, inverse 1 / N).
struct MeanOf {
    float operator()(double s, int size) const { return toFloat(s / size); }
    float steady(double s, int, double inverse) const { return toFloat(s * inverse); }
};
struct SumOf {
    float operator()(double s, int) const { return toFloat(s); }
    float steady(double s, int size, double) const { return (*this)(s, size); }
};
struct CountOf {
    float operator()(double s, int) const { return static_cast<float>(s); }
    float steady(double s, int size, double) const { return (*this)(s, size); }
};
struct AllOf {
    float operator()(double s, int size) const { return s >= size ? 1.0f : 0.0f; }
    float steady(double s, int size, double) const { return (*this)(s, size); }
};
struct AnyOf {
    float operator()(double s, int) const { return s > 0.0 ? 1.0f : 0.0f; }
    float steady(double s, int size, double) const { return (*this)(s, size); }
};

// The windows of a clean run that drop a bar (x[i - N] is in the run), for
// bars [from, to); full is the run's first full window. The bar added and
// the bar dropped enter the sum as one difference, and from the fourth
// such window on, the sum steps from the window four bars back by the four
// differences since (added pairwise): four interleaved sums, so the
// additions do not wait on each other. last[i & 3] holds bar i's sum. The
// recurrence depends on the bar only, not on where a stretch begins, so
// any split of the run gives the same bits. Each block of sums is finished
// in a pass that vectorises (a mean multiplies by 1 / N: the same float
// but for double rounding).
template <typename F, typename Finish>
VDZ_INLINE_LOOP void steadySumsLoop(const float *x, float *out, int from, int to, int N, int full, double *last)
{
    const F f{};
    const Finish finish{};
    const double inverseN = 1.0 / N;
    int i = from;
    for (; i < to && i - full < 4; ++i) {
        const double sum = last[(i - 1) & 3] + (f(x[i]) - f(x[i - N]));
        last[i & 3] = sum;
        out[i] = finish.steady(sum, N, inverseN);
    }
    constexpr int kBlock = 256;
    double d[kBlock + 3], steps[kBlock], sums[kBlock + 4];
    for (int b = i; b < to; b += kBlock) {
        const int m = to - b < kBlock ? to - b : kBlock;
        const float *added = x + b - 3;
        const float *dropped = x + b - 3 - N;
        for (int j = 0; j < m + 3; ++j)  // vectorises
            d[j] = f(added[j]) - f(dropped[j]);
        for (int j = 0; j < m; ++j)  // vectorises
            steps[j] = (d[j + 3] + d[j + 2]) + (d[j + 1] + d[j]);
        for (int k = 0; k < 4; ++k)
            sums[k] = last[(b - 4 + k) & 3];
        for (int j = 0; j < m; ++j)
            sums[j + 4] = sums[j] + steps[j];
        for (int k = 0; k < 4; ++k)
            last[(b + m - 4 + k) & 3] = sums[m + k];
        for (int j = 0; j < m; ++j)  // vectorises
            out[b + j] = finish.steady(sums[j + 4], N, inverseN);
    }
}

#if VDZ_AVX2
template <typename F, typename Finish>
VDZ_TARGET_AVX2 void steadySumsAvx2(const float *x, float *out, int from, int to, int N, int full, double *last)
{
    steadySumsLoop<F, Finish>(x, out, from, to, N, full, last);
}
#endif

template <typename F, typename Finish>
void steadySums(const float *x, float *out, int from, int to, int N, int full, double *last)
{
#if VDZ_AVX2
    if (hasAvx2()) {
        steadySumsAvx2<F, Finish>(x, out, from, to, N, full, last);
        return;
    }
#endif
    steadySumsLoop<F, Finish>(x, out, from, to, N, full, last);
}

// Sliding sum of f(x) over bars [from, to) of a clean run that began at
// runStart (x and out indexed by bar), emitting from the first full window
// (warm-up bars get kInvalid); N = 0 accumulates from the run's start.
// last carries the sums of the latest four bars (by bar & 3; zero at the
// run's start) from one stretch of the run to the next. The whole-series
// and the stretch-wise kernels both run this, so they agree bit for bit.
template <typename F, typename Finish>
void slidingSegment(const float *x, float *out, int from, int to, int runStart, int N, double *last)
{
    const F f{};
    const Finish finish{};
    int i = from;
    if (N == 0) {
        for (; i < to; ++i) {
            const double sum = last[(i - 1) & 3] + f(x[i]);
            last[i & 3] = sum;
            out[i] = finish(sum, i - runStart + 1);
        }
        return;
    }
    // Warm-up, then the first full window, then windows that drop a bar.
    const int full = runStart + N - 1;
    for (; i < to && i < full; ++i) {
        last[i & 3] = last[(i - 1) & 3] + f(x[i]);
        out[i] = kInvalid;
    }
    if (i < to && i == full) {
        const double sum = last[(i - 1) & 3] + f(x[i]);
        last[i & 3] = sum;
        out[i] = finish(sum, N);
        ++i;
    }
    if (i < to)
        steadySums<F, Finish>(x, out, i, to, N, full, last);
}

// SUM-like family: value = finish(sum of f(x) over the window, window size).
template <typename F, typename Finish>
bool sumFamily(Call &c, Value *a, Value &r, bool zeroIsAll, F f, Finish finish)
{
    WindowLength w;
    if (!c.series(a, 0) || !windowLength(c, a, 1, w))
        return false;
    const int n = c.bars;
    const float *x = a[0].data;
    float *out = c.newSeries(r);
    if (!w.perBar) {
        const int N = w.number;
        if (N == 0 && !zeroIsAll) {
            std::fill(out, out + n, kInvalid);
            return true;
        }
        const int start = forEachRun(x, n, out, N == 0, [&](int begin, int len) {
            double last[4] = {};
            slidingSegment<F, Finish>(x, out, begin, begin + len, begin, N, last);
        }, a[0].knownStart());
        r.validFrom = windowShape(start, N, n);
        return true;
    }
    const int32_t *bad = invalidPrefix(c, x, n);
    double *prefix = c.doubles(0, static_cast<size_t>(n) + 1);
    prefix[0] = 0.0;
    for (int i = 0; i < n; ++i)
        prefix[i + 1] = prefix[i] + (x[i] == kInvalid ? 0.0 : f(x[i]));
    const int first = firstValidIndex(x, n);
    for (int i = 0; i < n; ++i) {
        const int start = perBarStart(w, i, first, bad, zeroIsAll);
        out[i] = start < 0 ? kInvalid : finish(prefix[i + 1] - prefix[start], i - start + 1);
    }
    return true;
}

// Runs of valid values for the queued window kernels, found as the input
// arrives: calls start(i) at a run's first bar and segment(from, to) for
// each stretch of the run's bars in [done, limit) (the run began at
// s.runStart); bars without value get kInvalid (in out2 as well, when a
// fused kernel has one). With s.flag (firstOnly),
// bars after the first run have no value either.
template <typename Start, typename Segment>
void runsStretch(StreamNode &s, int limit, Start start, Segment segment)
{
    const float *x = s.in[0];
    float *out = s.out;
    float *out2 = s.out2;
    int i = s.done;
    while (i < limit) {
        if (x[i] == kInvalid) {
            if (out2 != nullptr)
                out2[i] = kInvalid;
            out[i++] = kInvalid;
            if (s.inRun)
                s.firstDone = s.flag;
            s.inRun = false;
            continue;
        }
        if (s.firstDone) {
            if (out2 != nullptr)
                out2[i] = kInvalid;
            out[i++] = kInvalid;
            continue;
        }
        if (!s.inRun) {
            s.inRun = true;
            s.runStart = i;
            start(i);
        }
        const int end = s.validEnd(i, limit, kInvalid);
        segment(i, end);
        i = end;
    }
    s.done = limit;
}

// slidingSum, a stretch at a time (flag: N = 0 counts from the first run).
template <typename F, typename Finish>
void slidingStretch(StreamNode &s, int limit)
{
    const float *x = s.in[0];
    float *out = s.out;
    runsStretch(s, limit, [&](int) { std::fill(s.sums1, s.sums1 + 4, 0.0); },
                [&](int from, int to) { slidingSegment<F, Finish>(x, out, from, to, s.runStart, s.N, s.sums1); });
}

template <typename F, typename Finish>
bool deferSliding(Call &c, Value *a, Value &r, bool zeroIsAll)
{
    if (a[0].kind != Kind::Series || a[1].kind != Kind::Number || !isValid(a[1].number) || !(a[1].number >= 0.0f))
        return false;
    int N;
    if (!c.count(a, 1, N) || (N == 0 && !zeroIsAll))
        return false;
    float *out = c.newSeries(r);
    StreamNode &node = c.ctx.stream.add(c.ctx, slidingStretch<F, Finish>, a, 2, out);
    node.N = N;
    node.flag = N == 0;
    return true;
}

// Window extremes of a clean run in O(n) without branches (van Herk / Gil
// and Werman): with blocks of N bars, prefix[i] is the extreme from i's
// block start to i, suffix[i] from i to its block end, and the window
// ending at i is pick(suffix[i - N + 1], prefix[i]). prefix is built in out.
// The blocks are handled a cache-sized stretch at a time, each stretch
// combined right after its blocks are built, so long series are read from
// memory once.
template <typename Pick>
void blockExtremes(const float *x, int len, int N, float *out, float *suffix, Pick pick)
{
    if (N > len) {
        std::fill(out, out + len, kInvalid);
        return;
    }
    const int blocksPerStretch = N >= 4096 ? 1 : 4096 / N;
    const int stretch = blocksPerStretch * N;
    for (int first = 0; first < len; first += stretch) {
        const int last = first + stretch < len ? first + stretch : len;
        for (int start = first; start < last; start += N) {
            const int stop = start + N < len ? start + N : len;
            float run = x[start];
            out[start] = run;
            for (int i = start + 1; i < stop; ++i) {
                run = pick(run, x[i]);
                out[i] = run;
            }
            run = x[stop - 1];
            suffix[stop - 1] = run;
            for (int i = stop - 2; i >= start; --i) {
                run = pick(run, x[i]);
                suffix[i] = run;
            }
        }
        // Windows ending in this stretch start in it or in the block before.
        for (int i = last - 1; i >= first && i >= N - 1; --i)
            out[i] = pick(suffix[i - N + 1], out[i]);
    }
    std::fill(out, out + (N - 1), kInvalid);
}

// Highest (sign 1) or lowest (sign -1) value of the window, or the bars
// since it (latest occurrence on ties) when `bars` is set.
bool extremeFamily(Call &c, Value *a, Value &r, bool highest, bool bars)
{
    WindowLength w;
    if (!c.series(a, 0) || !windowLength(c, a, 1, w))
        return false;
    const int n = c.bars;
    const float *x = a[0].data;
    float *out = c.newSeries(r);
    auto better = [highest](float candidate, float kept) { return highest ? candidate >= kept : candidate <= kept; };
    if (!w.perBar && !bars && w.number > 0) {
        const int N = w.number;
        Value suffixHolder;
        float *suffix = c.newSeries(suffixHolder);
        const int start = forEachRun(x, n, out, false, [&](int begin, int len) {
            if (highest)
                blockExtremes(x + begin, len, N, out + begin, suffix, [](float p, float q) { return p > q ? p : q; });
            else
                blockExtremes(x + begin, len, N, out + begin, suffix, [](float p, float q) { return p < q ? p : q; });
        }, a[0].knownStart());
        c.ctx.pool.release(suffixHolder.buffer);
        r.validFrom = windowShape(start, N, n);
        return true;
    }
    if (!w.perBar) {
        const int N = w.number;
        int32_t *queue = c.ints(0, static_cast<size_t>(n) + 1);
        forEachRun(x, n, out, N == 0, [&](int begin, int len) {
            const float *v = x + begin;
            int head = 0, tail = 0;
            for (int j = 0; j < len; ++j) {
                while (tail > head && better(v[j], v[queue[tail - 1]]))
                    --tail;
                queue[tail++] = j;
                if (N > 0 && queue[head] <= j - N)
                    ++head;
                if (N == 0 || j >= N - 1)
                    out[begin + j] = bars ? static_cast<float>(j - queue[head]) : v[queue[head]];
                else
                    out[begin + j] = kInvalid;
            }
        });
        return true;
    }
    const int32_t *bad = invalidPrefix(c, x, n);
    const int first = firstValidIndex(x, n);
    for (int i = 0; i < n; ++i) {
        const int start = perBarStart(w, i, first, bad, true);
        if (start < 0) {
            out[i] = kInvalid;
            continue;
        }
        int best = i;
        for (int k = i - 1; k >= start; --k) {
            if (highest ? x[k] > x[best] : x[k] < x[best])
                best = k;
        }
        out[i] = bars ? static_cast<float>(i - best) : x[best];
    }
    return true;
}

// What a variance kernel gives from m2 (the sum of squared deviations):
// m2 / divisor, or its square root. WindowMean is the same kernel giving
// the window's mean (MA) from the shifted sum alone.
struct SampleDeviation {
    static constexpr bool kSquares = true, kRoot = true;
    static int divisor(int N) { return N - 1; }
};
struct PopulationDeviation {
    static constexpr bool kSquares = true, kRoot = true;
    static int divisor(int N) { return N; }
};
struct SampleVariance {
    static constexpr bool kSquares = true, kRoot = false;
    static int divisor(int N) { return N - 1; }
};
struct PopulationVariance {
    static constexpr bool kSquares = true, kRoot = false;
    static int divisor(int N) { return N; }
};
struct WindowMean {
    static constexpr bool kSquares = false, kRoot = false;
    static int divisor(int N) { return N; }
};

// Running state of a windowed variance or mean: sums of (x - shift) keep
// the cancellation small; they are recomputed exactly every `period` bars
// (with a new shift) to stop drift. s1[i & 3] and s2[i & 3] hold bar i's
// sums for the latest four bars; lastExact is the latest bar whose sums
// were counted rather than stepped (the first full window or a recount).
struct VarianceState {
    double shift = 0.0;
    double s1[4] = {}, s2[4] = {};
    int sinceExact = 0;
    int lastExact = 0;
};

inline int variancePeriod(int N) { return std::max(N, 1024); }

// The window's mean from its shifted sum.
inline float meanOfSum(double shift, double s1, double inverseN) { return toFloat(shift + s1 * inverseN); }

template <typename Finish>
inline float finishVariance(double s1, double s2, double inverseN, int N)
{
    const double m2 = s2 - s1 * s1 * inverseN;
    const double v = (m2 < 0.0 ? 0.0 : m2) / Finish::divisor(N);
    return toFloat(Finish::kRoot ? std::sqrt(v) : v);
}

// The steady windows' variances in float when they lie where float keeps
// every digit of them (and of their root) that float can show: a float
// square root costs a fraction of a double one and rounds the same but
// for double rounding. Above FLT_MAX or below kTinyVariance (zero
// included: a window of equal values) the block is finished in double
// instead.
constexpr float kTinyVariance = 1e-30f;

template <typename Finish>
VDZ_INLINE_LOOP void finishVarianceBlock(const double *s1, const double *s2, double inverseN, double inverseDivisor,
                                         float *out, int m, int N)
{
    if (!Finish::kRoot) {
        for (int j = 0; j < m; ++j) {  // vectorises
            const double m2 = s2[j] - s1[j] * s1[j] * inverseN;
            out[j] = toFloat((m2 < 0.0 ? 0.0 : m2) * inverseDivisor);
        }
        return;
    }
    int outside = 0;
    for (int j = 0; j < m; ++j) {  // vectorises
        const double m2 = s2[j] - s1[j] * s1[j] * inverseN;
        const float v = static_cast<float>((m2 < 0.0 ? 0.0 : m2) * inverseDivisor);
        const float root = std::sqrt(v);
        // Beyond float (infinite) or too small to keep its digits (zero
        // included, which also catches what rounded to zero).
        outside |= !(root <= FLT_MAX) | (v < kTinyVariance) ? 1 : 0;
        out[j] = root;
    }
    if (outside != 0) {
        for (int j = 0; j < m; ++j)
            out[j] = finishVariance<Finish>(s1[j], s2[j], inverseN, N);
    }
}

// Bar i's results from its sums: the variance to out (none for
// WindowMean) and the mean to mean (WindowMean: to out; else when mean is
// set).
template <typename Finish>
inline void finishBar(const VarianceState &st, int i, double inverseN, int N, float *out, float *mean)
{
    if (Finish::kSquares)
        out[i] = finishVariance<Finish>(st.s1[i & 3], st.s2[i & 3], inverseN, N);
    float *meanOut = Finish::kSquares ? mean : out;
    if (meanOut != nullptr)
        meanOut[i] = meanOfSum(st.shift, st.s1[i & 3], inverseN);
}

// Windows that drop a bar and need no exact recount, bars [from, to) (all
// after st.lastExact): the added and dropped bars enter each sum as one
// difference, and from the fourth window after the latest exact count on,
// each sum steps from the window four bars back by the four differences
// since (added pairwise): four interleaved sums, so the additions do not
// wait on each other. The recurrence depends on the bar only, not on where
// a stretch begins, so any split of the run gives the same bits. Each
// block is finished in a pass that vectorises.
template <typename Finish>
VDZ_INLINE_LOOP void steadyVarianceLoop(const float *x, float *out, float *mean, int from, int to, int N,
                                        VarianceState &st)
{
    const double shift = st.shift, inverseN = 1.0 / N, inverseDivisor = 1.0 / Finish::divisor(N);
    double *s1 = st.s1, *s2 = st.s2;
    float *meanOut = Finish::kSquares ? mean : out;
    int i = from;
    for (; i < to && i - st.lastExact < 4; ++i) {
        const double d = x[i] - shift;
        const double e = x[i - N] - shift;
        s1[i & 3] = s1[(i - 1) & 3] + (d - e);
        if (Finish::kSquares)
            s2[i & 3] = s2[(i - 1) & 3] + (d * d - e * e);
        finishBar<Finish>(st, i, inverseN, N, out, mean);
    }
    constexpr int kBlock = 256;
    double d1[kBlock + 3], d2[kBlock + 3], step1[kBlock], step2[kBlock], sums1[kBlock + 4], sums2[kBlock + 4];
    for (int b = i; b < to; b += kBlock) {
        const int m = to - b < kBlock ? to - b : kBlock;
        const float *added = x + b - 3;
        const float *dropped = x + b - 3 - N;
        if (Finish::kSquares) {
            for (int j = 0; j < m + 3; ++j) {  // vectorises
                const double d = added[j] - shift;
                const double e = dropped[j] - shift;
                d1[j] = d - e;
                d2[j] = d * d - e * e;
            }
            for (int j = 0; j < m; ++j) {  // vectorises
                step1[j] = (d1[j + 3] + d1[j + 2]) + (d1[j + 1] + d1[j]);
                step2[j] = (d2[j + 3] + d2[j + 2]) + (d2[j + 1] + d2[j]);
            }
            for (int k = 0; k < 4; ++k) {
                sums1[k] = s1[(b - 4 + k) & 3];
                sums2[k] = s2[(b - 4 + k) & 3];
            }
            for (int j = 0; j < m; ++j) {
                sums1[j + 4] = sums1[j] + step1[j];
                sums2[j + 4] = sums2[j] + step2[j];
            }
            for (int k = 0; k < 4; ++k) {
                s1[(b + m - 4 + k) & 3] = sums1[m + k];
                s2[(b + m - 4 + k) & 3] = sums2[m + k];
            }
            finishVarianceBlock<Finish>(sums1 + 4, sums2 + 4, inverseN, inverseDivisor, out + b, m, N);
        } else {
            for (int j = 0; j < m + 3; ++j) {  // vectorises
                const double d = added[j] - shift;
                const double e = dropped[j] - shift;
                d1[j] = d - e;
            }
            for (int j = 0; j < m; ++j)  // vectorises
                step1[j] = (d1[j + 3] + d1[j + 2]) + (d1[j + 1] + d1[j]);
            for (int k = 0; k < 4; ++k)
                sums1[k] = s1[(b - 4 + k) & 3];
            for (int j = 0; j < m; ++j)
                sums1[j + 4] = sums1[j] + step1[j];
            for (int k = 0; k < 4; ++k)
                s1[(b + m - 4 + k) & 3] = sums1[m + k];
        }
        if (meanOut != nullptr) {
            for (int j = 0; j < m; ++j)  // vectorises
                meanOut[b + j] = meanOfSum(shift, sums1[j + 4], inverseN);
        }
    }
}

#if VDZ_AVX2
template <typename Finish>
VDZ_TARGET_AVX2 void steadyVarianceAvx2(const float *x, float *out, float *mean, int from, int to, int N,
                                        VarianceState &st)
{
    steadyVarianceLoop<Finish>(x, out, mean, from, to, N, st);
}
#endif

// Windowed variance over bars [from, to) of a clean run that began at
// runStart (x and out indexed by bar), and the window's mean to mean when
// it is set (WindowMean: the mean alone, to out); st carries the sums
// from one stretch of the run to the next (start a run with shift = its
// first value, the rest zero). The whole-series and the stretch-wise
// kernels both run this, and the mean comes from the same sum whether or
// not a variance is computed beside it, so they agree bit for bit.
template <typename Finish>
void varianceSegment(const float *x, float *out, float *mean, int from, int to, int runStart, int N,
                     VarianceState &st)
{
    const int period = variancePeriod(N);
    const double inverseN = 1.0 / N;
    float *meanOut = Finish::kSquares ? mean : out;
    double *s1 = st.s1, *s2 = st.s2;
    int i = from;
    // Warm-up and the first full window.
    for (; i < to && i - runStart < N; ++i) {
        const double d = x[i] - st.shift;
        s1[i & 3] = s1[(i - 1) & 3] + d;
        if (Finish::kSquares)
            s2[i & 3] = s2[(i - 1) & 3] + d * d;
        if (i - runStart < N - 1) {
            out[i] = kInvalid;
            if (meanOut != nullptr)
                meanOut[i] = kInvalid;
            continue;
        }
        ++st.sinceExact;  // period > 1: the first window is never recounted
        st.lastExact = i;
        finishBar<Finish>(st, i, inverseN, N, out, mean);
    }
    while (i < to) {
        if (st.sinceExact + 1 >= period) {
            st.sinceExact = 0;
            st.lastExact = i;
            st.shift = x[i - N + 1];
            double e1 = 0.0, e2 = 0.0;
            for (int k = i - N + 1; k <= i; ++k) {
                const double e = x[k] - st.shift;
                e1 += e;
                e2 += e * e;
            }
            s1[i & 3] = e1;
            s2[i & 3] = e2;
            finishBar<Finish>(st, i, inverseN, N, out, mean);
            ++i;
            continue;
        }
        const int steady = std::min(to - i, period - 1 - st.sinceExact);
#if VDZ_AVX2
        if (hasAvx2())
            steadyVarianceAvx2<Finish>(x, out, mean, i, i + steady, N, st);
        else
#endif
            steadyVarianceLoop<Finish>(x, out, mean, i, i + steady, N, st);
        st.sinceExact += steady;
        i += steady;
    }
}

template <typename Finish>
bool varianceFamily(Call &c, Value *a, Value &r, int minimumN, Finish)
{
    int N;
    if (!c.series(a, 0) || !c.count(a, 1, N))
        return false;
    const int n = c.bars;
    const float *x = a[0].data;
    float *out = c.newSeries(r);
    if (N < minimumN) {
        std::fill(out, out + n, kInvalid);
        return true;
    }
    const int start = forEachRun(x, n, out, false, [&](int begin, int len) {
        VarianceState st;
        st.shift = x[begin];
        varianceSegment<Finish>(x, out, nullptr, begin, begin + len, begin, N, st);
    }, a[0].knownStart());
    r.validFrom = windowShape(start, N, n);
    return true;
}

// varianceFamily's run kernel, a stretch at a time; out2, when set, gets
// the window's mean beside the variance.
template <typename Finish>
void varianceStretch(StreamNode &s, int limit)
{
    const float *x = s.in[0];
    float *out = s.out;
    VarianceState st;
    runsStretch(s, limit, [&](int i) {
        s.shift = x[i];
        std::fill(s.sums1, s.sums1 + 4, 0.0);
        std::fill(s.sums2, s.sums2 + 4, 0.0);
        s.sinceExact = 0;
    }, [&](int from, int to) {
        st.shift = s.shift;
        std::copy(s.sums1, s.sums1 + 4, st.s1);
        std::copy(s.sums2, s.sums2 + 4, st.s2);
        st.sinceExact = s.sinceExact;
        st.lastExact = s.lastExact;
        varianceSegment<Finish>(x, out, s.out2, from, to, s.runStart, s.N, st);
        s.shift = st.shift;
        std::copy(st.s1, st.s1 + 4, s.sums1);
        std::copy(st.s2, st.s2 + 4, s.sums2);
        s.sinceExact = st.sinceExact;
        s.lastExact = st.lastExact;
    });
}

template <typename Finish>
bool deferVariance(Call &c, Value *a, Value &r, int minimumN)
{
    if (a[0].kind != Kind::Series || a[1].kind != Kind::Number || !isValid(a[1].number) || !(a[1].number >= 0.0f))
        return false;
    int N;
    if (!c.count(a, 1, N) || N < minimumN)
        return false;
    float *out = c.newSeries(r);
    // A mean of the same data and window still waiting in the queue (BOLL's
    // MA(C, M) before its STD(C, M)) comes from this kernel's sum instead.
    if (Finish::kSquares) {
        StreamNode *mean = c.ctx.stream.findQueued(varianceStretch<WindowMean>, a[0].data, N);
        if (mean != nullptr) {
            mean->kernel = varianceStretch<Finish>;
            mean->out2 = mean->out;
            mean->out = out;
            return true;
        }
    }
    c.ctx.stream.add(c.ctx, varianceStretch<Finish>, a, 2, out).N = N;
    return true;
}

// blockExtremes, a stretch at a time: prefix extremes of each block of N
// bars (from the run's start) go to out, a block's suffix extremes to
// scratch once its last bar is in, and bar i combines them as
// blockExtremes does (the block holding i - N + 1 ends at i or before, so
// it is always complete).
template <bool Highest>
void extremeStretch(StreamNode &s, int limit)
{
    auto pick = [](float p, float q) { return Highest ? (p > q ? p : q) : (p < q ? p : q); };
    const int N = s.N;
    const float *x = s.in[0];
    float *out = s.out;
    float *suffix = s.scratch;
    runsStretch(s, limit, [](int) {}, [&](int from, int to) {
        const int runStart = s.runStart;
        float extreme = s.extreme;
        int inBlock = (from - runStart) % N;
        for (int i = from; i < to; ++i) {
            extreme = inBlock == 0 ? x[i] : pick(extreme, x[i]);
            if (++inBlock < N) {
                out[i] = i - runStart < N - 1 ? kInvalid : pick(suffix[i - N + 1], extreme);
                continue;
            }
            inBlock = 0;
            float run = x[i];
            suffix[i] = run;
            for (int k = i - 1; k > i - N; --k) {
                run = pick(run, x[k]);
                suffix[k] = run;
            }
            out[i] = i - runStart < N - 1 ? kInvalid : pick(suffix[i - N + 1], extreme);
        }
        s.extreme = extreme;
    });
}

template <bool Highest>
bool deferExtreme(Call &c, Value *a, Value &r)
{
    if (a[0].kind != Kind::Series || a[1].kind != Kind::Number || !isValid(a[1].number) || !(a[1].number >= 0.0f))
        return false;
    int N;
    if (!c.count(a, 1, N) || N == 0)
        return false;
    float *out = c.newSeries(r);
    Value scratch;
    float *suffix = c.newSeries(scratch);
    StreamNode &node = c.ctx.stream.add(c.ctx, extremeStretch<Highest>, a, 2, out);
    node.N = N;
    node.scratch = suffix;
    node.scratchBuffer = scratch.buffer;
    return true;
}

// REF with a number N, a stretch at a time; cells copied bit for bit.
void refStretch(StreamNode &s, int limit)
{
    const int N = s.N;
    int i = s.done;
    for (; i < limit && i < N; ++i)
        s.out[i] = kInvalid;
    if (i < limit)
        std::memcpy(s.out + i, s.in[0] + (i - N), sizeof(float) * static_cast<size_t>(limit - i));
    s.done = limit;
}

// AVEDEV over bars [from, to) of a clean run that began at runStart (x
// and out indexed by bar); sum carries the window's running sum from one
// stretch to the next. The means of a block of bars come first (one
// running sum), then the deviations of the block are summed window
// position by window position across its bars, which vectorises and adds
// each bar's terms in the window's order as a bar-by-bar loop would.
VDZ_INLINE_LOOP void deviationSegmentLoop(const float *x, float *out, int from, int to, int runStart, int N,
                                          double &sum)
{
    constexpr int kBlock = 256;
    double mean[kBlock], dev[kBlock];
    int i = from;
    while (i < to) {
        // Warm-up bars only add to the sum.
        if (i - runStart < N - 1) {
            sum += x[i];
            out[i] = kInvalid;
            ++i;
            continue;
        }
        const int m = to - i < kBlock ? to - i : kBlock;
        for (int j = 0; j < m; ++j) {
            const int bar = i + j;
            sum += x[bar];
            if (bar - runStart >= N)
                sum -= x[bar - N];
            mean[j] = sum / N;
            dev[j] = 0.0;
        }
        const float *window = x + i - N + 1;
        for (int k = 0; k < N; ++k) {
            for (int j = 0; j < m; ++j)  // vectorises
                dev[j] += std::fabs(window[j + k] - mean[j]);
        }
        for (int j = 0; j < m; ++j)  // vectorises
            out[i + j] = toFloat(dev[j] / N);
        i += m;
    }
}

#if VDZ_AVX2
VDZ_TARGET_AVX2 void deviationSegmentAvx2(const float *x, float *out, int from, int to, int runStart, int N,
                                          double &sum)
{
    deviationSegmentLoop(x, out, from, to, runStart, N, sum);
}
#endif

void deviationSegment(const float *x, float *out, int from, int to, int runStart, int N, double &sum)
{
#if VDZ_AVX2
    if (hasAvx2()) {
        deviationSegmentAvx2(x, out, from, to, runStart, N, sum);
        return;
    }
#endif
    deviationSegmentLoop(x, out, from, to, runStart, N, sum);
}

// deviationSegment, a stretch at a time.
void deviationStretch(StreamNode &s, int limit)
{
    const float *x = s.in[0];
    float *out = s.out;
    runsStretch(s, limit, [&](int) { s.sum = 0.0; },
                [&](int from, int to) { deviationSegment(x, out, from, to, s.runStart, s.N, s.sum); });
}

}  // namespace

bool deferMa(Call &c, Value *a, Value &r) { return deferVariance<WindowMean>(c, a, r, 1); }
bool deferSum(Call &c, Value *a, Value &r) { return deferSliding<Identity, SumOf>(c, a, r, true); }
bool deferCount(Call &c, Value *a, Value &r) { return deferSliding<NonZero, CountOf>(c, a, r, true); }
bool deferEvery(Call &c, Value *a, Value &r) { return deferSliding<NonZero, AllOf>(c, a, r, true); }
bool deferExist(Call &c, Value *a, Value &r) { return deferSliding<NonZero, AnyOf>(c, a, r, true); }
bool deferStd(Call &c, Value *a, Value &r) { return deferVariance<SampleDeviation>(c, a, r, 2); }
bool deferStdp(Call &c, Value *a, Value &r) { return deferVariance<PopulationDeviation>(c, a, r, 1); }
bool deferVar(Call &c, Value *a, Value &r) { return deferVariance<SampleVariance>(c, a, r, 2); }
bool deferVarp(Call &c, Value *a, Value &r) { return deferVariance<PopulationVariance>(c, a, r, 1); }
bool deferAvedev(Call &c, Value *a, Value &r)
{
    if (a[0].kind != Kind::Series || a[1].kind != Kind::Number || !isValid(a[1].number) || !(a[1].number >= 0.0f))
        return false;
    int N;
    if (!c.count(a, 1, N) || N == 0)
        return false;
    float *out = c.newSeries(r);
    c.ctx.stream.add(c.ctx, deviationStretch, a, 2, out).N = N;
    return true;
}
bool deferHhv(Call &c, Value *a, Value &r) { return deferExtreme<true>(c, a, r); }
bool deferLlv(Call &c, Value *a, Value &r) { return deferExtreme<false>(c, a, r); }
bool deferRef(Call &c, Value *a, Value &r)
{
    if (a[0].kind != Kind::Series || a[1].kind != Kind::Number || !isValid(a[1].number) || !(a[1].number >= 0.0f))
        return false;
    int N;
    if (!c.count(a, 1, N))
        return false;
    float *out = c.newSeries(r);
    c.ctx.stream.add(c.ctx, refStretch, a, 2, out).N = std::min(N, c.bars);
    return true;
}

// MA(X, N): mean of the window. N = 0: no value. N may be a series. With
// a number N it is the variance kernel's shifted sum (so BOLL's MA and STD
// can share one).
bool fnMa(Call &c, Value *a, Value &r)
{
    if (a[1].kind == Kind::Number)
        return varianceFamily(c, a, r, 1, WindowMean{});
    return sumFamily(c, a, r, false, identity, MeanOf{});
}
// SUM(X, N): sum of the window. N = 0: every bar so far. N may be a series.
bool fnSum(Call &c, Value *a, Value &r)
{
    return sumFamily(c, a, r, true, identity, SumOf{});
}
// COUNT(X, N): bars of the window where X is nonzero. N = 0: every bar so
// far. N may be a series.
bool fnCount(Call &c, Value *a, Value &r)
{
    return sumFamily(c, a, r, true, nonZero, CountOf{});
}
// EVERY(X, N): 1 when X is nonzero on every bar of the window, else 0.
// N = 0: every bar so far. N may be a series.
bool fnEvery(Call &c, Value *a, Value &r)
{
    return sumFamily(c, a, r, true, nonZero, AllOf{});
}
// EXIST(X, N): 1 when X is nonzero on some bar of the window, else 0.
// N = 0: every bar so far. N may be a series.
bool fnExist(Call &c, Value *a, Value &r)
{
    return sumFamily(c, a, r, true, nonZero, AnyOf{});
}
// HHV(X, N), LLV(X, N): highest and lowest value of the window. N = 0:
// every bar so far. N may be a series.
bool fnHhv(Call &c, Value *a, Value &r) { return extremeFamily(c, a, r, true, false); }
bool fnLlv(Call &c, Value *a, Value &r) { return extremeFamily(c, a, r, false, false); }
// HHVBARS(X, N), LLVBARS(X, N): bars from the highest (lowest) value of the
// window to bar i, 0 when it is bar i; on ties the latest bar counts.
bool fnHhvbars(Call &c, Value *a, Value &r) { return extremeFamily(c, a, r, true, true); }
bool fnLlvbars(Call &c, Value *a, Value &r) { return extremeFamily(c, a, r, false, true); }

// STD(X, N): sample standard deviation (divisor N - 1); N < 2: no value.
bool fnStd(Call &c, Value *a, Value &r)
{
    return varianceFamily(c, a, r, 2, SampleDeviation{});
}
// STDP(X, N): population standard deviation (divisor N); N = 0: no value.
bool fnStdp(Call &c, Value *a, Value &r)
{
    return varianceFamily(c, a, r, 1, PopulationDeviation{});
}
// VAR(X, N): sample variance (divisor N - 1); N < 2: no value.
bool fnVar(Call &c, Value *a, Value &r)
{
    return varianceFamily(c, a, r, 2, SampleVariance{});
}
// VARP(X, N): population variance (divisor N); N = 0: no value.
bool fnVarp(Call &c, Value *a, Value &r)
{
    return varianceFamily(c, a, r, 1, PopulationVariance{});
}

// AVEDEV(X, N): mean absolute deviation from the window's mean; N = 0: no
// value. O(n * N).
bool fnAvedev(Call &c, Value *a, Value &r)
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
    forEachRun(x, n, out, false, [&](int begin, int len) {
        double sum = 0.0;
        deviationSegment(x, out, begin, begin + len, begin, N, sum);
    }, a[0].knownStart());
    return true;
}

// WMA(X, N): weighted mean of the window, weights 1 (oldest) .. N (bar i);
// N = 0: no value.
bool fnWma(Call &c, Value *a, Value &r)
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
    const double weights = static_cast<double>(N) * (N + 1) / 2.0;
    forEachRun(x, n, out, false, [&](int begin, int len) {
        const float *v = x + begin;
        double plain = 0.0, weighted = 0.0;
        for (int j = 0; j < len; ++j) {
            if (j < N) {
                plain += v[j];
                weighted += static_cast<double>(j + 1) * v[j];
            } else {
                weighted += static_cast<double>(N) * v[j] - plain;
                plain += static_cast<double>(v[j]) - v[j - N];
            }
            out[begin + j] = j >= N - 1 ? toFloat(weighted / weights) : kInvalid;
        }
    });
    return true;
}

namespace {

// Least-squares line through the window (x = 0 .. N - 1): slope and the
// line's value at bar i. N < 2: no value.
bool regression(Call &c, Value *a, Value &r, bool forecast)
{
    int N;
    if (!c.series(a, 0) || !c.count(a, 1, N))
        return false;
    const int n = c.bars;
    const float *x = a[0].data;
    float *out = c.newSeries(r);
    if (N < 2) {
        std::fill(out, out + n, kInvalid);
        return true;
    }
    const double st = static_cast<double>(N) * (N - 1) / 2.0;
    const double stt = static_cast<double>(N - 1) * N * (2.0 * N - 1) / 6.0;
    const double denominator = N * stt - st * st;
    forEachRun(x, n, out, false, [&](int begin, int len) {
        const float *v = x + begin;
        double sy = 0.0, sty = 0.0;
        for (int j = 0; j < len; ++j) {
            if (j < N) {
                sy += v[j];
                sty += static_cast<double>(j) * v[j];
            } else {
                sty += -(sy - v[j - N]) + static_cast<double>(N - 1) * v[j];
                sy += static_cast<double>(v[j]) - v[j - N];
            }
            if (j < N - 1) {
                out[begin + j] = kInvalid;
                continue;
            }
            const double slope = (N * sty - st * sy) / denominator;
            const double value = forecast ? sy / N + slope * (N - 1) / 2.0 : slope;
            out[begin + j] = toFloat(value);
        }
    });
    return true;
}

}  // namespace

// SLOPE(X, N): slope of the least-squares line through the window.
bool fnSlope(Call &c, Value *a, Value &r) { return regression(c, a, r, false); }
// FORCAST(X, N): value of that line at bar i.
bool fnForcast(Call &c, Value *a, Value &r) { return regression(c, a, r, true); }

// REF(X, N): X of N bars before; the first N bars have no value. N = 0
// gives X. N may be a series. Cells are copied bit for bit.
bool fnRef(Call &c, Value *a, Value &r)
{
    WindowLength w;
    if (!c.series(a, 0) || !windowLength(c, a, 1, w))
        return false;
    const int n = c.bars;
    const float *x = a[0].data;
    float *out = c.newSeries(r);
    if (!w.perBar) {
        const int N = std::min(w.number, n);
        std::fill(out, out + N, kInvalid);
        if (n > N)
            std::memcpy(out + N, x, sizeof(float) * static_cast<size_t>(n - N));
        const int k = a[0].knownStart();
        r.validFrom = k >= 0 ? std::min(n, k + N) : -1;
        return true;
    }
    for (int i = 0; i < n; ++i) {
        const float nv = w.series[i];
        if (nv == kInvalid || !(nv >= 0.0f) || static_cast<double>(nv) >= static_cast<double>(i) + 1.0) {
            out[i] = kInvalid;
            continue;
        }
        out[i] = x[i - static_cast<int>(nv)];
    }
    return true;
}

// LAST(X, A, B): 1 when X is nonzero on every bar from A bars ago to B
// bars ago (both inclusive; B = 0 is bar i; A = 0 means from bar 0), else 0.
// The shared rule applies to that window: it must lie inside the data and
// hold no invalid value. A < B (with A > 0) fails the run.
bool fnLast(Call &c, Value *a, Value &r)
{
    int A, B;
    if (!c.series(a, 0) || !c.count(a, 1, A) || !c.count(a, 2, B))
        return false;
    if (A > 0 && A < B)
        return c.fail("A (%d) must not be less than B (%d)", A, B);
    const int n = c.bars;
    const float *x = a[0].data;
    const int32_t *bad = invalidPrefix(c, x, n);
    int32_t *yes = c.ints(0, static_cast<size_t>(n) + 1);
    yes[0] = 0;
    for (int i = 0; i < n; ++i)
        yes[i + 1] = yes[i] + (x[i] != kInvalid && x[i] != 0.0f ? 1 : 0);
    float *out = c.newSeries(r);
    for (int i = 0; i < n; ++i) {
        const int start = A == 0 ? 0 : i - A;
        const int end = i - B;
        if (start < 0 || end < start || bad[end + 1] - bad[start] != 0) {
            out[i] = kInvalid;
            continue;
        }
        out[i] = yes[end + 1] - yes[start] == end - start + 1 ? 1.0f : 0.0f;
    }
    return true;
}

// SUMBARS(X, A): the fewest bars, counting back from bar i, whose X add up
// to at least A; no value when the run of valid bars ending at i never
// reaches A. A may be a series. O(n log n): the answer is the latest
// prefix-sum position at or below the target, which is always a suffix
// minimum of the prefix sums.
bool fnSumbars(Call &c, Value *a, Value &r)
{
    if (!c.series(a, 0) || !c.series(a, 1))
        return false;
    const int n = c.bars;
    const float *x = a[0].data;
    const float *target = a[1].data;
    float *out = c.newSeries(r);
    double *prefix = c.doubles(0, static_cast<size_t>(n) + 1);
    int32_t *stack = c.ints(0, static_cast<size_t>(n) + 1);
    forEachRun(x, n, out, false, [&](int begin, int len) {
        std::fill(out + begin, out + begin + len, kInvalid);
        prefix[0] = 0.0;
        int top = 0;
        stack[top++] = 0;
        for (int j = 0; j < len; ++j) {
            prefix[j + 1] = prefix[j] + x[begin + j];
            // Candidates are the positions 0 .. j whose prefix lies below
            // every later one; their prefixes increase bottom to top.
            const float want = target[begin + j];
            if (want != kInvalid) {
                const double limit = prefix[j + 1] - static_cast<double>(want);
                int lo = 0, hi = top - 1, found = -1;
                while (lo <= hi) {
                    const int mid = (lo + hi) / 2;
                    if (prefix[stack[mid]] <= limit) {
                        found = mid;
                        lo = mid + 1;
                    } else {
                        hi = mid - 1;
                    }
                }
                if (found >= 0)
                    out[begin + j] = static_cast<float>(j + 1 - stack[found]);
            }
            while (top > 0 && prefix[stack[top - 1]] >= prefix[j + 1])
                --top;
            stack[top++] = j + 1;
        }
    });
    return true;
}

}  // namespace vdz
