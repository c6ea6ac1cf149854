// Event and state functions: crossings, filters, bar counts since events,
// the zig-zag. "True" means valid and nonzero. Unless a function says
// otherwise, a bar whose input is invalid has no value.
#include <algorithm>
#include <cmath>

#include "Builtins.h"

namespace vdz {

namespace {

inline bool isTrue(float v) { return v != kInvalid && v != 0.0f; }

}  // namespace

// CROSS(A, B): 1 at the bar where A rises above B: A > B at bar i, and at
// the latest earlier bar where A and B differed (without an invalid bar in
// between) A < B. So a touch followed by a rise counts once, on the rise.
// No warm-up: bar 0 gives 0. An invalid A or B gives no value and forgets
// the earlier bars.
bool fnCross(Call &c, Value *a, Value &r)
{
    if (!c.series(a, 0) || !c.series(a, 1))
        return false;
    const float *x = a[0].data;
    const float *y = a[1].data;
    float *out = c.newSeries(r);
    int side = 0;  // -1 below, +1 above, 0 unknown
    for (int i = 0; i < c.bars; ++i) {
        if (x[i] == kInvalid || y[i] == kInvalid) {
            out[i] = kInvalid;
            side = 0;
        } else if (x[i] > y[i]) {
            out[i] = side < 0 ? 1.0f : 0.0f;
            side = 1;
        } else {
            out[i] = 0.0f;
            if (x[i] < y[i])
                side = -1;
        }
    }
    return true;
}

// LONGCROSS(A, B, N): 1 when A > B at bar i and A < B on each of the N bars
// before, else 0. Warm-up N bars; a window with an invalid A or B gives no
// value. N = 0: no value.
bool fnLongcross(Call &c, Value *a, Value &r)
{
    int N;
    if (!c.series(a, 0) || !c.series(a, 1) || !c.count(a, 2, N))
        return false;
    const int n = c.bars;
    const float *x = a[0].data;
    const float *y = a[1].data;
    int32_t *below = c.ints(0, static_cast<size_t>(n) + 1);
    int32_t *bad = c.ints(1, static_cast<size_t>(n) + 1);
    below[0] = bad[0] = 0;
    for (int i = 0; i < n; ++i) {
        const bool invalid = x[i] == kInvalid || y[i] == kInvalid;
        bad[i + 1] = bad[i] + (invalid ? 1 : 0);
        below[i + 1] = below[i] + (!invalid && x[i] < y[i] ? 1 : 0);
    }
    float *out = c.newSeries(r);
    for (int i = 0; i < n; ++i) {
        if (N == 0 || i < N || bad[i + 1] - bad[i - N] != 0) {
            out[i] = kInvalid;
            continue;
        }
        out[i] = x[i] > y[i] && below[i] - below[i - N] == N ? 1.0f : 0.0f;
    }
    return true;
}

// FILTER's walk, forwards or (FILTERX) backwards from the last bar: 1 where
// X is true, after which the next N bars walked give 0.
static bool filterRun(Call &c, Value *a, Value &r, bool backwards)
{
    int N;
    if (!c.series(a, 0) || !c.count(a, 1, N))
        return false;
    const float *x = a[0].data;
    float *out = c.newSeries(r);
    const int step = backwards ? -1 : 1;
    int skip = 0;
    for (int k = 0, i = backwards ? c.bars - 1 : 0; k < c.bars; ++k, i += step) {
        if (x[i] == kInvalid) {
            out[i] = kInvalid;
        } else if (skip > 0) {
            out[i] = 0.0f;
        } else if (x[i] != 0.0f) {
            out[i] = 1.0f;
            skip = N + 1;
        } else {
            out[i] = 0.0f;
        }
        if (skip > 0)
            --skip;
    }
    return true;
}

// FILTER(X, N): 1 where X is true, after which the next N bars give 0
// whatever X holds. N = 0: 1 where X is true. Invalid X: no value.
bool fnFilter(Call &c, Value *a, Value &r) { return filterRun(c, a, r, false); }

// FILTERX(X, N): FILTER run backwards from the last bar: 1 where X is true,
// after which the N bars before give 0.
bool fnFilterx(Call &c, Value *a, Value &r) { return filterRun(c, a, r, true); }

// BACKSET(X, N): 1 on bar i and the N - 1 bars before it wherever X is
// true at bar i; 0 elsewhere (no value where X is invalid and nothing was
// set). N = 0 sets nothing.
bool fnBackset(Call &c, Value *a, Value &r)
{
    int N;
    if (!c.series(a, 0) || !c.count(a, 1, N))
        return false;
    const float *x = a[0].data;
    float *out = c.newSeries(r);
    int remaining = 0;
    for (int i = c.bars - 1; i >= 0; --i) {
        if (isTrue(x[i]))
            remaining = std::max(remaining, N);
        if (remaining > 0) {
            out[i] = 1.0f;
            --remaining;
        } else {
            out[i] = x[i] == kInvalid ? kInvalid : 0.0f;
        }
    }
    return true;
}

// BARSCOUNT(X): bars from X's first valid bar to bar i, counting both
// (1 on that bar); no value before it. Later invalid bars still count.
bool fnBarscount(Call &c, Value *a, Value &r)
{
    if (!c.series(a, 0))
        return false;
    const float *x = a[0].data;
    float *out = c.newSeries(r);
    int first = -1;
    for (int i = 0; i < c.bars; ++i) {
        if (first < 0 && x[i] != kInvalid)
            first = i;
        out[i] = first < 0 ? kInvalid : static_cast<float>(i - first + 1);
    }
    return true;
}

// BARSSINCE(X): bars from the first bar where X was true to bar i (0 on
// that bar); no value before it. Invalid bars are no events and still get
// their distance; the same holds for BARSLAST and BARSSINCEN.
bool fnBarssince(Call &c, Value *a, Value &r)
{
    if (!c.series(a, 0))
        return false;
    const float *x = a[0].data;
    float *out = c.newSeries(r);
    int first = -1;
    for (int i = 0; i < c.bars; ++i) {
        if (first < 0 && isTrue(x[i]))
            first = i;
        out[i] = first < 0 ? kInvalid : static_cast<float>(i - first);
    }
    return true;
}

// BARSLAST(X): bars since the latest bar where X was true (0 on it); no
// value before the first such bar.
bool fnBarslast(Call &c, Value *a, Value &r)
{
    if (!c.series(a, 0))
        return false;
    const float *x = a[0].data;
    float *out = c.newSeries(r);
    int last = -1;
    for (int i = 0; i < c.bars; ++i) {
        if (isTrue(x[i]))
            last = i;
        out[i] = last < 0 ? kInvalid : static_cast<float>(i - last);
    }
    return true;
}

// BARSSINCEN(X, N): bars since the first bar, among the last N bars up to
// bar i (fewer at the start of the data), where X was true; no value when
// there is none. N = 0: as BARSSINCE.
bool fnBarssincen(Call &c, Value *a, Value &r)
{
    int N;
    if (!c.series(a, 0) || !c.count(a, 1, N))
        return false;
    if (N == 0)
        return fnBarssince(c, a, r);
    const float *x = a[0].data;
    float *out = c.newSeries(r);
    int32_t *events = c.ints(0, static_cast<size_t>(c.bars) + 1);
    int head = 0, tail = 0;
    for (int i = 0; i < c.bars; ++i) {
        if (isTrue(x[i]))
            events[tail++] = i;
        while (head < tail && events[head] <= i - N)
            ++head;
        out[i] = head < tail ? static_cast<float>(i - events[head]) : kInvalid;
    }
    return true;
}

// VALUEWHEN(COND, X): X at the latest bar up to i where COND was true; no
// value before the first such bar (or where X had none on it).
bool fnValuewhen(Call &c, Value *a, Value &r)
{
    if (!c.series(a, 0) || !c.series(a, 1))
        return false;
    const float *cond = a[0].data;
    const float *x = a[1].data;
    float *out = c.newSeries(r);
    float held = kInvalid;
    for (int i = 0; i < c.bars; ++i) {
        if (isTrue(cond[i]))
            held = x[i];
        out[i] = held;
    }
    return true;
}

// CONST(X): X at the last bar, as a number (no value without bars).
bool fnConst(Call &c, Value *a, Value &r)
{
    if (a[0].kind == Kind::Number) {
        r = a[0];
        return true;
    }
    if (!c.series(a, 0))
        return false;
    r = Value::makeNumber(c.bars > 0 ? a[0].data[c.bars - 1] : kInvalid);
    return true;
}

// ZIG(K, N): zig-zag line that turns when the price moves N percent
// against the current leg. K = 0, 1, 2, 3 reads O, H, L, C; any other K
// must be a series. The first valid bar is the first turning point; the
// trend is set once the price moves N % from it; then the leg's extreme
// becomes a turning point when the price falls (rises) from it by N % of
// its absolute value. The last leg runs to its extreme and then to the last
// valid bar. Values between turning points are straight-line
// interpolations; bars before the first valid one, and invalid bars, have
// no value. N = 0 turns on any move against the leg.
bool fnZig(Call &c, Value *a, Value &r)
{
    float percent;
    if (!c.number(a, 1, percent))
        return false;
    if (!isValid(percent) || percent < 0.0f)
        return c.fail("N must be a percentage >= 0");
    Value price;
    if (a[0].kind == Kind::Number) {
        static const char *const names[] = {"O", "H", "L", "C"};
        const float k = a[0].number;
        if (!(k == 0.0f || k == 1.0f || k == 2.0f || k == 3.0f))
            return c.fail("K must be 0, 1, 2, 3 or a series");
        if (!c.resolveName(names[static_cast<int>(k)], price))
            return false;
        if (price.kind != Kind::Series)
            return c.fail("'%s' is no series", names[static_cast<int>(k)]);
    } else if (a[0].kind == Kind::Series) {
        price = a[0];
    } else {
        return c.series(a, 0);
    }
    const int n = c.bars;
    const float *x = price.data;
    const double p = static_cast<double>(percent) / 100.0;
    int32_t *turns = c.ints(0, static_cast<size_t>(n) + 2);
    int count = 0;
    int first = -1;
    for (int i = 0; i < n && first < 0; ++i) {
        if (x[i] != kInvalid)
            first = i;
    }
    float *out = c.newSeries(r);
    std::fill(out, out + n, kInvalid);
    if (first < 0)
        return true;
    turns[count++] = first;
    int trend = 0, extreme = first, lastValid = first;
    for (int i = first + 1; i < n; ++i) {
        const double v = x[i];
        if (x[i] == kInvalid)
            continue;
        lastValid = i;
        const double e = x[extreme];
        const double move = std::fabs(e) * p;
        if (trend == 0) {
            if (v > e && v - e >= move) {
                trend = 1;
                extreme = i;
            } else if (v < e && e - v >= move) {
                trend = -1;
                extreme = i;
            }
        } else if (trend > 0) {
            if (v > e) {
                extreme = i;
            } else if (v < e && e - v >= move) {
                turns[count++] = extreme;
                trend = -1;
                extreme = i;
            }
        } else {
            if (v < e) {
                extreme = i;
            } else if (v > e && v - e >= move) {
                turns[count++] = extreme;
                trend = 1;
                extreme = i;
            }
        }
    }
    if (trend != 0 && extreme != turns[count - 1])
        turns[count++] = extreme;
    if (lastValid != turns[count - 1])
        turns[count++] = lastValid;
    out[turns[0]] = x[turns[0]];
    for (int t = 1; t < count; ++t) {
        const int from = turns[t - 1], to = turns[t];
        const double y0 = x[from], y1 = x[to];
        for (int i = from + 1; i <= to; ++i) {
            if (x[i] != kInvalid)
                out[i] = static_cast<float>(y0 + (y1 - y0) * (i - from) / (to - from));
        }
    }
    return true;
}

}  // namespace vdz
