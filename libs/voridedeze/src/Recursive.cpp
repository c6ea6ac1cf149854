// Recursive averages Y = a * X + (1 - a) * Y'. Shared rule:
//
//   The recursion runs over each run of consecutive valid inputs on its
//   own: it is seeded with X at the run's first bar (no warm-up), an
//   invalid input gives no value and the next valid bar seeds it again.
//   The state is kept in double precision.
#include <algorithm>

#include "Simd.h"

#include "Builtins.h"

namespace vdz {

namespace {

constexpr int kLanes = 8;
constexpr int kLaneLength = 2048;  // a block of 8 lanes stays in the L2 cache

// power[t] = b^(t + 1) for t < length; terms below 1e-290 are dropped (far
// below a float's resolution, and subnormal arithmetic is slow).
void powersOf(double b, int length, double *power)
{
    double p = b;
    for (int t = 0; t < kLanes && t < length; ++t) {
        power[t] = p;
        p *= b;
    }
    if (length <= kLanes)
        return;
    const double b8 = power[kLanes - 1];
    for (int t = kLanes; t < length; ++t) {  // eight interleaved chains
        const double q = power[t - kLanes] * b8;
        power[t] = q > 1e-290 ? q : 0.0;
    }
}

// The power table for base b and segment length seg, from the context's
// tables (made once, then reused by every run).
const FmlContext::PowerTable &powerTable(FmlContext &ctx, double b, int seg)
{
    for (const FmlContext::PowerTable &t : ctx.powerTables) {
        if (t.base == b && t.length == seg)
            return t;
    }
    constexpr size_t kTables = 16;
    if (ctx.powerTables.size() < kTables)
        ctx.powerTables.emplace_back();
    FmlContext::PowerTable &t = ctx.powerTables[ctx.nextPowerTable++ % ctx.powerTables.size()];
    t.base = b;
    t.length = seg;
    t.exact.resize(static_cast<size_t>(seg));
    t.rounded.resize(static_cast<size_t>(seg));
    powersOf(b, seg, t.exact.data());
    // Float powers below 1e-30 would be subnormal, which costs a microcode
    // assist per multiplication; their terms are far below a float's
    // resolution anyway.
    for (int i = 0; i < seg; ++i)
        t.rounded[static_cast<size_t>(i)] = t.exact[static_cast<size_t>(i)] > 1e-30 ? static_cast<float>(t.exact[static_cast<size_t>(i)]) : 0.0f;
    return t;
}

// Adds a lane's carried-in value, scaled by the powers, to its local values.
inline void correct(float *o, int length, float carried, const float *powerF)
{
    for (int t = 0; t < length; ++t) {
        const float v = o[t] + carried * powerF[t];
        o[t] = std::fabs(v) <= FLT_MAX ? v : kInvalid;  // rounding at the edge of float range
    }
}

#if VDZ_AVX2
VDZ_TARGET_AVX2 void correctAvx2(float *o, int length, float carried, const float *powerF)
{
    correct(o, length, carried, powerF);
}

// 8 x 8 floats: rows become columns.
VDZ_TARGET_AVX2 inline void transpose8(__m256 r[8])
{
    const __m256 t0 = _mm256_unpacklo_ps(r[0], r[1]), t1 = _mm256_unpackhi_ps(r[0], r[1]);
    const __m256 t2 = _mm256_unpacklo_ps(r[2], r[3]), t3 = _mm256_unpackhi_ps(r[2], r[3]);
    const __m256 t4 = _mm256_unpacklo_ps(r[4], r[5]), t5 = _mm256_unpackhi_ps(r[4], r[5]);
    const __m256 t6 = _mm256_unpacklo_ps(r[6], r[7]), t7 = _mm256_unpackhi_ps(r[6], r[7]);
    const __m256 u0 = _mm256_shuffle_ps(t0, t2, _MM_SHUFFLE(1, 0, 1, 0));
    const __m256 u1 = _mm256_shuffle_ps(t0, t2, _MM_SHUFFLE(3, 2, 3, 2));
    const __m256 u2 = _mm256_shuffle_ps(t1, t3, _MM_SHUFFLE(1, 0, 1, 0));
    const __m256 u3 = _mm256_shuffle_ps(t1, t3, _MM_SHUFFLE(3, 2, 3, 2));
    const __m256 u4 = _mm256_shuffle_ps(t4, t6, _MM_SHUFFLE(1, 0, 1, 0));
    const __m256 u5 = _mm256_shuffle_ps(t4, t6, _MM_SHUFFLE(3, 2, 3, 2));
    const __m256 u6 = _mm256_shuffle_ps(t5, t7, _MM_SHUFFLE(1, 0, 1, 0));
    const __m256 u7 = _mm256_shuffle_ps(t5, t7, _MM_SHUFFLE(3, 2, 3, 2));
    r[0] = _mm256_permute2f128_ps(u0, u4, 0x20);
    r[1] = _mm256_permute2f128_ps(u1, u5, 0x20);
    r[2] = _mm256_permute2f128_ps(u2, u6, 0x20);
    r[3] = _mm256_permute2f128_ps(u3, u7, 0x20);
    r[4] = _mm256_permute2f128_ps(u0, u4, 0x31);
    r[5] = _mm256_permute2f128_ps(u1, u5, 0x31);
    r[6] = _mm256_permute2f128_ps(u2, u6, 0x31);
    r[7] = _mm256_permute2f128_ps(u3, u7, 0x31);
}

// The side-by-side steps of recurseBlock's lanes, eight bars of each lane
// at a time: the lanes' values at one bar are transposed into one vector,
// so the eight recurrences advance with four-wide double arithmetic. The
// same products and sums in the same order as the scalar steps (this
// target has no fused multiply-add), so the same bits. Returns the number
// of steps done; y holds each lane's value after them.
VDZ_TARGET_AVX2 int laneStepsAvx2(const float *x, float *out, int seg, int steps, double a, double b,
                                                  double y[kLanes])
{
    const __m256d va = _mm256_set1_pd(a), vb = _mm256_set1_pd(b);
    __m256d low = _mm256_loadu_pd(y), high = _mm256_loadu_pd(y + 4);
    const int whole = steps - steps % 8;
    __m256 r[8];
    for (int t = 0; t < whole; t += 8) {
        for (int k = 0; k < kLanes; ++k)
            r[k] = _mm256_loadu_ps(x + k * seg + t);
        transpose8(r);
        for (int step = 0; step < 8; ++step) {
            const __m256d xl = _mm256_cvtps_pd(_mm256_castps256_ps128(r[step]));
            const __m256d xh = _mm256_cvtps_pd(_mm256_extractf128_ps(r[step], 1));
            low = _mm256_add_pd(_mm256_mul_pd(va, xl), _mm256_mul_pd(vb, low));
            high = _mm256_add_pd(_mm256_mul_pd(va, xh), _mm256_mul_pd(vb, high));
            r[step] = _mm256_insertf128_ps(_mm256_castps128_ps256(_mm256_cvtpd_ps(low)), _mm256_cvtpd_ps(high), 1);
        }
        transpose8(r);
        for (int k = 0; k < kLanes; ++k)
            _mm256_storeu_ps(out + k * seg + t, r[k]);
    }
    _mm256_storeu_pd(y, low);
    _mm256_storeu_pd(y + 4, high);
    return whole;
}
#endif

// y[j] = a x[j] + b y[j - 1] for one block, y[-1] = previous. The block is
// cut into kLanes segments whose recurrences (started from 0, the first
// from `previous`) run side by side, so the latency of one chain is paid
// once per kLanes bars; each segment then adds the true value carried in
// from the one before, scaled by b^(t + 1):
//   y[s + t] = local[s + t] + b^(t + 1) y[s - 1].
// The local values are kept in out as floats: the correction is small
// against them, so the result stays within a float's rounding of the
// sequential recurrence. Returns the block's last value.
double recurseBlock(Call &c, const float *x, int len, double a, double previous, float *out)
{
    const double b = 1.0 - a;
    const int seg = (len + kLanes - 1) / kLanes;
    const int lastLength = len - (kLanes - 1) * seg;
    const FmlContext::PowerTable &table = powerTable(c.ctx, b, seg);
    const double *power = table.exact.data();
    const float *powerF = table.rounded.data();
    double y0 = previous, y1 = 0, y2 = 0, y3 = 0, y4 = 0, y5 = 0, y6 = 0, y7 = 0;
    const float *x0 = x, *x1 = x + seg, *x2 = x + 2 * seg, *x3 = x + 3 * seg, *x4 = x + 4 * seg, *x5 = x + 5 * seg,
                *x6 = x + 6 * seg, *x7 = x + 7 * seg;
    float *o0 = out, *o1 = out + seg, *o2 = out + 2 * seg, *o3 = out + 3 * seg, *o4 = out + 4 * seg, *o5 = out + 5 * seg,
          *o6 = out + 6 * seg, *o7 = out + 7 * seg;
    int t = 0;
#if VDZ_AVX2
    if (hasAvx2()) {
        double y[kLanes] = {y0, y1, y2, y3, y4, y5, y6, y7};
        t = laneStepsAvx2(x, out, seg, lastLength, a, b, y);
        y0 = y[0], y1 = y[1], y2 = y[2], y3 = y[3], y4 = y[4], y5 = y[5], y6 = y[6], y7 = y[7];
    }
#endif
    for (; t < lastLength; ++t) {
        y0 = a * x0[t] + b * y0;
        y1 = a * x1[t] + b * y1;
        y2 = a * x2[t] + b * y2;
        y3 = a * x3[t] + b * y3;
        y4 = a * x4[t] + b * y4;
        y5 = a * x5[t] + b * y5;
        y6 = a * x6[t] + b * y6;
        y7 = a * x7[t] + b * y7;
        o0[t] = static_cast<float>(y0);
        o1[t] = static_cast<float>(y1);
        o2[t] = static_cast<float>(y2);
        o3[t] = static_cast<float>(y3);
        o4[t] = static_cast<float>(y4);
        o5[t] = static_cast<float>(y5);
        o6[t] = static_cast<float>(y6);
        o7[t] = static_cast<float>(y7);
    }
    double last[kLanes] = {0, 0, 0, 0, 0, 0, 0, y7};
    for (int t = lastLength; t < seg; ++t) {
        y0 = a * x0[t] + b * y0;
        y1 = a * x1[t] + b * y1;
        y2 = a * x2[t] + b * y2;
        y3 = a * x3[t] + b * y3;
        y4 = a * x4[t] + b * y4;
        y5 = a * x5[t] + b * y5;
        y6 = a * x6[t] + b * y6;
        o0[t] = static_cast<float>(y0);
        o1[t] = static_cast<float>(y1);
        o2[t] = static_cast<float>(y2);
        o3[t] = static_cast<float>(y3);
        o4[t] = static_cast<float>(y4);
        o5[t] = static_cast<float>(y5);
        o6[t] = static_cast<float>(y6);
    }
    last[0] = y0;
    last[1] = y1;
    last[2] = y2;
    last[3] = y3;
    last[4] = y4;
    last[5] = y5;
    last[6] = y6;
    // The correction is applied in float (four bars per instruction); the
    // carried value itself stays double.
    double carry = last[0];
    for (int k = 1; k < kLanes; ++k) {
        float *o = out + k * seg;
        const int length = k == kLanes - 1 ? lastLength : seg;
        const float carried = static_cast<float>(carry);
#if VDZ_AVX2
        if (hasAvx2())
            correctAvx2(o, length, carried, powerF);
        else
#endif
            correct(o, length, carried, powerF);
        carry = last[k] + carry * power[length - 1];
    }
    return carry;
}

// One run of valid values: y[0] = x[0], y[j] = a x[j] + b y[j - 1].
void recurseRun(Call &c, const float *x, int len, double a, float *out)
{
    const double b = 1.0 - a;
    double y = x[0];
    out[0] = x[0];
    int j = 1;
    constexpr int kBlock = kLanes * kLaneLength;
    // Short stretches (and the tail) run the plain recurrence.
    while (len - j >= 64 * kLanes) {
        const int length = len - j < kBlock ? len - j : kBlock;
        y = recurseBlock(c, x + j, length, a, y, out + j);
        j += length;
    }
    for (; j < len; ++j) {
        y = a * x[j] + b * y;
        out[j] = static_cast<float>(y);
    }
}

// Start of the first run of valid values when every invalid value of x
// precedes it (the usual shape: a warm-up, then values), else -1.
int singleRunStart(const float *x, int n)
{
    int invalid = 0;
    for (int i = 0; i < n; ++i)  // vectorises
        invalid += x[i] == kInvalid ? 1 : 0;
    int lead = 0;
    while (lead < n && x[lead] == kInvalid)
        ++lead;
    return lead == invalid ? lead : -1;
}

// The recursion over every run of valid values (see the shared rule).
// Returns the result's shape (Value::validFrom).
int recurse(Call &c, const float *x, int n, double weight, float *out, int knownStart)
{
    const int start = knownStart >= 0 ? (knownStart < n ? knownStart : n) : singleRunStart(x, n);
    if (start >= 0) {
        std::fill(out, out + start, kInvalid);
        if (start < n)
            recurseRun(c, x + start, n - start, weight, out + start);
        return start;
    }
    int i = 0;
    while (i < n) {
        while (i < n && x[i] == kInvalid)
            out[i++] = kInvalid;
        const int begin = i;
        while (i < n && x[i] != kInvalid)
            ++i;
        if (i > begin)
            recurseRun(c, x + begin, i - begin, weight, out + begin);
    }
    return -1;
}

bool smoothing(Call &c, Value *a, Value &r, double N, double weight)
{
    const int n = c.bars;
    float *out = c.newSeries(r);
    if (N == 0.0) {
        std::fill(out, out + n, kInvalid);
        return true;
    }
    r.validFrom = recurse(c, a[0].data, n, weight, out, a[0].knownStart());
    return true;
}


// The queued form of recurse: the same runs, blocks and tails, found as the
// input arrives. A block of lanes is cut only where today's whole-run walk
// cuts one: a full block needs kBlock valid inputs ahead, the final block
// and the plain tail need the run's end, so the kernel may lag its input
// by up to one block.
void recurseStretch(StreamNode &s, int limit)
{
    constexpr int kBlock = kLanes * kLaneLength;
    const float *x = s.in[0];
    float *out = s.out;
    const double a = s.weight;
    const double b = 1.0 - a;
    Call c(*s.ctx, "recursive average");
    int i = s.done;
    while (i < limit) {
        if (!s.inRun) {
            if (x[i] == kInvalid) {
                out[i++] = kInvalid;
                continue;
            }
            s.inRun = true;
            s.y = x[i];
            out[i] = x[i];
            s.scanned = ++i;
            continue;
        }
        const int end = s.validEnd(s.scanned > i ? s.scanned : i, limit, kInvalid);
        s.scanned = end;
        const bool runEnds = end < limit || limit == s.bars;
        int remaining = end - i;
        if (!runEnds) {
            while (remaining >= kBlock) {
                s.y = recurseBlock(c, x + i, kBlock, a, s.y, out + i);
                i += kBlock;
                remaining -= kBlock;
            }
            break;
        }
        while (remaining >= 64 * kLanes) {
            const int length = remaining < kBlock ? remaining : kBlock;
            s.y = recurseBlock(c, x + i, length, a, s.y, out + i);
            i += length;
            remaining -= length;
        }
        double y = s.y;
        for (; i < end; ++i) {
            y = a * x[i] + b * y;
            out[i] = static_cast<float>(y);
        }
        s.y = y;
        s.inRun = false;
    }
    s.done = i;
}

// Queues the recursion of a series X with a fixed weight; false when X is
// a number (the usual path broadcasts it).
bool deferRecursion(Call &c, Value *a, Value &r, double weight)
{
    if (a[0].kind != Kind::Series)
        return false;
    float *out = c.newSeries(r);
    c.ctx.stream.add(c.ctx, recurseStretch, a, 1, out).weight = weight;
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

bool deferEma(Call &c, Value *a, Value &r)
{
    if (a[1].kind != Kind::Number || !isValid(a[1].number) || !(a[1].number > 0.0f))
        return false;
    double N;
    return c.length(a, 1, N) && N > 0.0 && deferRecursion(c, a, r, 2.0 / (N + 1.0));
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

bool deferSma(Call &c, Value *a, Value &r)
{
    if (a[1].kind != Kind::Number || a[2].kind != Kind::Number || !isValid(a[1].number) || !(a[1].number > 0.0f))
        return false;
    double N;
    if (!c.length(a, 1, N) || N == 0.0)
        return false;
    const float M = a[2].number;
    if (!isValid(M) || M <= 0.0f || static_cast<double>(M) > N)
        return false;
    return deferRecursion(c, a, r, static_cast<double>(M) / N);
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
    if (!perBar) {
        const float w = a[1].number;
        if (w == kInvalid || !(w > 0.0f && w <= 1.0f))
            std::fill(out, out + n, kInvalid);
        else
            r.validFrom = recurse(c, x, n, w, out, a[0].knownStart());
        return true;
    }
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

bool deferDma(Call &c, Value *a, Value &r)
{
    if (a[1].kind != Kind::Number)
        return false;
    const float w = a[1].number;
    if (w == kInvalid || !(w > 0.0f && w <= 1.0f))
        return false;
    return deferRecursion(c, a, r, w);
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
