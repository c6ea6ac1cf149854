// Operators and bar-by-bar math. Every function here is elementwise: the
// value at bar i depends on the operands at bar i only, so there is no
// warm-up and N plays no part. Shared rules:
// - an operand FMLInvalidValue gives FMLInvalidValue;
// - a result that is NaN or infinite (division by zero, SQRT(-1), LN(0),
//   overflow) gives FMLInvalidValue;
// - numbers in, number out; any series operand makes a series;
// - comparisons and logic give 1 or 0.
#include <cfloat>
#include <cmath>

#include "Builtins.h"
#include "Simd.h"

namespace vdz {

namespace {

inline bool notFinite(float r) { return !(std::fabs(r) <= FLT_MAX); }

// Branch-free so that the loops vectorise: the operation is computed even
// for operands without value, and its result discarded.
template <typename F>
inline float apply2(F f, float x, float y)
{
    const float r = f(x, y);
    const bool bad = (x == kInvalid) | (y == kInvalid) | notFinite(r);
    return bad ? kInvalid : r;
}

template <typename F>
bool binary(Call &c, Value *a, Value &r, F f)
{
    for (int k = 0; k < 2; ++k) {
        if (!a[k].isNumeric())
            return c.series(a, k);  // fails with the reason
    }
    if (a[0].kind == Kind::Number && a[1].kind == Kind::Number) {
        r = Value::makeNumber(apply2(f, a[0].number, a[1].number));
        return true;
    }
    const int n = c.bars;
    const float *x = a[0].data;
    const float *y = a[1].data;
    const int ka = a[0].knownStart(), kb = a[1].knownStart();
    float *out = c.resultFor(a, 2, r);
    // Counting the results without value (it vectorises with the loop)
    // tells whether the result keeps the operands' warm-up shape.
    int invalid = 0;
    if (a[0].kind == Kind::Number) {
        const float xv = a[0].number;
        for (int i = 0; i < n; ++i) {
            out[i] = apply2(f, xv, y[i]);
            invalid += out[i] == kInvalid ? 1 : 0;
        }
    } else if (a[1].kind == Kind::Number) {
        const float yv = a[1].number;
        for (int i = 0; i < n; ++i) {
            out[i] = apply2(f, x[i], yv);
            invalid += out[i] == kInvalid ? 1 : 0;
        }
    } else {
        for (int i = 0; i < n; ++i) {
            out[i] = apply2(f, x[i], y[i]);
            invalid += out[i] == kInvalid ? 1 : 0;
        }
    }
    const int start = ka > kb ? ka : kb;
    r.validFrom = ka >= 0 && kb >= 0 && invalid == start ? start : -1;
    return true;
}

template <typename F>
bool unary(Call &c, Value *a, Value &r, F f)
{
    if (!a[0].isNumeric())
        return c.series(a, 0);
    auto one = [&](float x) {
        const float y = f(x);
        return (x == kInvalid) | notFinite(y) ? kInvalid : y;
    };
    if (a[0].kind == Kind::Number) {
        r = Value::makeNumber(one(a[0].number));
        return true;
    }
    const float *x = a[0].data;
    const int ka = a[0].validFrom;
    float *out = c.resultFor(a, 1, r);
    int invalid = 0;
    for (int i = 0; i < c.bars; ++i) {
        out[i] = one(x[i]);
        invalid += out[i] == kInvalid ? 1 : 0;
    }
    r.validFrom = ka >= 0 && invalid == ka ? ka : -1;
    return true;
}

// Three operands, each a number (stride 0) or a series.
template <typename F>
bool ternary(Call &c, Value *a, Value &r, F f)
{
    for (int k = 0; k < 3; ++k) {
        if (!a[k].isNumeric())
            return c.series(a, k);
    }
    const float *p[3];
    int step[3];
    bool allNumbers = true;
    for (int k = 0; k < 3; ++k) {
        const bool number = a[k].kind == Kind::Number;
        p[k] = number ? &a[k].number : a[k].data;
        step[k] = number ? 0 : 1;
        allNumbers = allNumbers && number;
    }
    if (allNumbers) {
        r = Value::makeNumber(f(*p[0], *p[1], *p[2]));  // f applies the invalid rule itself
        return true;
    }
    // The operands are read before the result is written at each bar, so
    // writing over an operand's temporary is safe.
    float *out = c.resultFor(a, 3, r);
    for (int i = 0; i < c.bars; ++i)
        out[i] = f(p[0][i * step[0]], p[1][i * step[1]], p[2][i * step[2]]);
    return true;
}

// Queued forms of binary and unary: the same per-bar expression over a
// stretch of bars. Numbers in give a number at once (as binary does), so
// only calls with a series operand are queued.
using Binary = float (*)(float, float);
using Unary = float (*)(float);

template <Binary F>
inline void binaryLoop(const float *x, float xv, const float *y, float yv, float *out, int from, int to)
{
    if (x == nullptr) {
        for (int i = from; i < to; ++i)
            out[i] = apply2(F, xv, y[i]);
    } else if (y == nullptr) {
        for (int i = from; i < to; ++i)
            out[i] = apply2(F, x[i], yv);
    } else {
        for (int i = from; i < to; ++i)
            out[i] = apply2(F, x[i], y[i]);
    }
}

#if VDZ_AVX2
template <Binary F>
VDZ_TARGET_AVX2 void binaryLoopAvx2(const float *x, float xv, const float *y, float yv, float *out, int from, int to)
{
    binaryLoop<F>(x, xv, y, yv, out, from, to);
}
#endif

template <Binary F>
void binaryStretch(StreamNode &s, int limit)
{
#if VDZ_AVX2
    if (hasAvx2()) {
        binaryLoopAvx2<F>(s.in[0], s.number[0], s.in[1], s.number[1], s.out, s.done, limit);
        s.done = limit;
        return;
    }
#endif
    binaryLoop<F>(s.in[0], s.number[0], s.in[1], s.number[1], s.out, s.done, limit);
    s.done = limit;
}

template <Binary F>
bool deferBinary(Call &c, Value *a, Value &r)
{
    if (!a[0].isNumeric() || !a[1].isNumeric() || (a[0].kind == Kind::Number && a[1].kind == Kind::Number))
        return false;
    float *out = c.resultFor(a, 2, r);
    c.ctx.stream.add(c.ctx, binaryStretch<F>, a, 2, out);
    return true;
}

template <Unary F>
inline void unaryLoop(const float *x, float *out, int from, int to)
{
    for (int i = from; i < to; ++i) {
        const float v = F(x[i]);
        out[i] = (x[i] == kInvalid) | notFinite(v) ? kInvalid : v;
    }
}

#if VDZ_AVX2
template <Unary F>
VDZ_TARGET_AVX2 void unaryLoopAvx2(const float *x, float *out, int from, int to)
{
    unaryLoop<F>(x, out, from, to);
}
#endif

template <Unary F>
void unaryStretch(StreamNode &s, int limit)
{
#if VDZ_AVX2
    if (hasAvx2()) {
        unaryLoopAvx2<F>(s.in[0], s.out, s.done, limit);
        s.done = limit;
        return;
    }
#endif
    unaryLoop<F>(s.in[0], s.out, s.done, limit);
    s.done = limit;
}

template <Unary F>
bool deferUnary(Call &c, Value *a, Value &r)
{
    if (a[0].kind != Kind::Series)
        return false;
    float *out = c.resultFor(a, 1, r);
    c.ctx.stream.add(c.ctx, unaryStretch<F>, a, 1, out);
    return true;
}

bool truth(float v) { return v != 0.0f; }

}  // namespace

// A + B, A - B, A * B, A / B (B = 0 gives no value).
inline float opAdd(float x, float y) { return x + y; }
bool fnAdd(Call &c, Value *a, Value &r) { return binary(c, a, r, [](float x, float y) { return opAdd(x, y); }); }
bool deferAdd(Call &c, Value *a, Value &r) { return deferBinary<opAdd>(c, a, r); }
inline float opSub(float x, float y) { return x - y; }
bool fnSub(Call &c, Value *a, Value &r) { return binary(c, a, r, [](float x, float y) { return opSub(x, y); }); }
bool deferSub(Call &c, Value *a, Value &r) { return deferBinary<opSub>(c, a, r); }
inline float opMul(float x, float y) { return x * y; }
bool fnMul(Call &c, Value *a, Value &r) { return binary(c, a, r, [](float x, float y) { return opMul(x, y); }); }
bool deferMul(Call &c, Value *a, Value &r) { return deferBinary<opMul>(c, a, r); }
// x / 0 is infinite or NaN, which the shared rule turns into no value.
inline float opDiv(float x, float y) { return x / y; }
bool fnDiv(Call &c, Value *a, Value &r) { return binary(c, a, r, [](float x, float y) { return opDiv(x, y); }); }
bool deferDiv(Call &c, Value *a, Value &r) { return deferBinary<opDiv>(c, a, r); }
// Comparisons: 1 when true, else 0.
inline float opGt(float x, float y) { return x > y ? 1.0f : 0.0f; }
bool fnGt(Call &c, Value *a, Value &r) { return binary(c, a, r, [](float x, float y) { return opGt(x, y); }); }
bool deferGt(Call &c, Value *a, Value &r) { return deferBinary<opGt>(c, a, r); }
inline float opLt(float x, float y) { return x < y ? 1.0f : 0.0f; }
bool fnLt(Call &c, Value *a, Value &r) { return binary(c, a, r, [](float x, float y) { return opLt(x, y); }); }
bool deferLt(Call &c, Value *a, Value &r) { return deferBinary<opLt>(c, a, r); }
inline float opGe(float x, float y) { return x >= y ? 1.0f : 0.0f; }
bool fnGe(Call &c, Value *a, Value &r) { return binary(c, a, r, [](float x, float y) { return opGe(x, y); }); }
bool deferGe(Call &c, Value *a, Value &r) { return deferBinary<opGe>(c, a, r); }
inline float opLe(float x, float y) { return x <= y ? 1.0f : 0.0f; }
bool fnLe(Call &c, Value *a, Value &r) { return binary(c, a, r, [](float x, float y) { return opLe(x, y); }); }
bool deferLe(Call &c, Value *a, Value &r) { return deferBinary<opLe>(c, a, r); }
inline float opEq(float x, float y) { return x == y ? 1.0f : 0.0f; }
bool fnEq(Call &c, Value *a, Value &r) { return binary(c, a, r, [](float x, float y) { return opEq(x, y); }); }
bool deferEq(Call &c, Value *a, Value &r) { return deferBinary<opEq>(c, a, r); }
inline float opNe(float x, float y) { return x != y ? 1.0f : 0.0f; }
bool fnNe(Call &c, Value *a, Value &r) { return binary(c, a, r, [](float x, float y) { return opNe(x, y); }); }
bool deferNe(Call &c, Value *a, Value &r) { return deferBinary<opNe>(c, a, r); }
// A AND B, A OR B: nonzero is true.
inline float opAnd(float x, float y) { return truth(x) && truth(y) ? 1.0f : 0.0f; }
bool fnAnd(Call &c, Value *a, Value &r) { return binary(c, a, r, [](float x, float y) { return opAnd(x, y); }); }
bool deferAnd(Call &c, Value *a, Value &r) { return deferBinary<opAnd>(c, a, r); }
inline float opOr(float x, float y) { return truth(x) || truth(y) ? 1.0f : 0.0f; }
bool fnOr(Call &c, Value *a, Value &r) { return binary(c, a, r, [](float x, float y) { return opOr(x, y); }); }
bool deferOr(Call &c, Value *a, Value &r) { return deferBinary<opOr>(c, a, r); }
// MAX(A, B), MIN(A, B).
inline float opMax(float x, float y) { return x > y ? x : y; }
bool fnMax(Call &c, Value *a, Value &r) { return binary(c, a, r, [](float x, float y) { return opMax(x, y); }); }
bool deferMax(Call &c, Value *a, Value &r) { return deferBinary<opMax>(c, a, r); }
inline float opMin(float x, float y) { return x < y ? x : y; }
bool fnMin(Call &c, Value *a, Value &r) { return binary(c, a, r, [](float x, float y) { return opMin(x, y); }); }
bool deferMin(Call &c, Value *a, Value &r) { return deferBinary<opMin>(c, a, r); }
// MOD(A, B): remainder with the sign of A; B = 0 gives no value.
inline float opMod(float x, float y) { return std::fmod(x, y); }  // fmod(x, 0) is NaN
bool fnMod(Call &c, Value *a, Value &r) { return binary(c, a, r, [](float x, float y) { return opMod(x, y); }); }
bool deferMod(Call &c, Value *a, Value &r) { return deferBinary<opMod>(c, a, r); }
// POW(A, B): A to the power B; undefined results (negative base with a
// fractional exponent, overflow) give no value.
inline float opPow(float x, float y) { return static_cast<float>(std::pow(static_cast<double>(x), static_cast<double>(y))); }
bool fnPow(Call &c, Value *a, Value &r) { return binary(c, a, r, [](float x, float y) { return opPow(x, y); }); }
bool deferPow(Call &c, Value *a, Value &r) { return deferBinary<opPow>(c, a, r); }

// NOT(X): 1 when X is 0, else 0.
inline float opNot(float x) { return x == 0.0f ? 1.0f : 0.0f; }
bool fnNot(Call &c, Value *a, Value &r) { return unary(c, a, r, [](float x) { return opNot(x); }); }
bool deferNot(Call &c, Value *a, Value &r) { return deferUnary<opNot>(c, a, r); }
inline float opAbs(float x) { return std::fabs(x); }
bool fnAbs(Call &c, Value *a, Value &r) { return unary(c, a, r, [](float x) { return opAbs(x); }); }
bool deferAbs(Call &c, Value *a, Value &r) { return deferUnary<opAbs>(c, a, r); }
// REVERSE(X): -X.
inline float opReverse(float x) { return -x; }
bool fnReverse(Call &c, Value *a, Value &r) { return unary(c, a, r, [](float x) { return opReverse(x); }); }
bool deferReverse(Call &c, Value *a, Value &r) { return deferUnary<opReverse>(c, a, r); }
// SQRT of a negative value, LN and LOG of values <= 0 give no value.
inline float opSqrt(float x) { return std::sqrt(x); }
bool fnSqrt(Call &c, Value *a, Value &r) { return unary(c, a, r, [](float x) { return opSqrt(x); }); }
bool deferSqrt(Call &c, Value *a, Value &r) { return deferUnary<opSqrt>(c, a, r); }
inline float opLn(float x) { return std::log(x); }
bool fnLn(Call &c, Value *a, Value &r) { return unary(c, a, r, [](float x) { return opLn(x); }); }
bool deferLn(Call &c, Value *a, Value &r) { return deferUnary<opLn>(c, a, r); }
inline float opLog(float x) { return std::log10(x); }
bool fnLog(Call &c, Value *a, Value &r) { return unary(c, a, r, [](float x) { return opLog(x); }); }
bool deferLog(Call &c, Value *a, Value &r) { return deferUnary<opLog>(c, a, r); }
inline float opExp(float x) { return std::exp(x); }
bool fnExp(Call &c, Value *a, Value &r) { return unary(c, a, r, [](float x) { return opExp(x); }); }
bool deferExp(Call &c, Value *a, Value &r) { return deferUnary<opExp>(c, a, r); }
// SIGN(X): 1, -1 or 0.
inline float opSign(float x) { return x > 0.0f ? 1.0f : (x < 0.0f ? -1.0f : 0.0f); }
bool fnSign(Call &c, Value *a, Value &r) { return unary(c, a, r, [](float x) { return opSign(x); }); }
bool deferSign(Call &c, Value *a, Value &r) { return deferUnary<opSign>(c, a, r); }
// ROUND: nearest integer, halves away from zero. CEILING, FLOOR as named.
// INTPART: toward zero.
inline float opRound(float x) { return std::round(x); }
bool fnRound(Call &c, Value *a, Value &r) { return unary(c, a, r, [](float x) { return opRound(x); }); }
bool deferRound(Call &c, Value *a, Value &r) { return deferUnary<opRound>(c, a, r); }
inline float opCeiling(float x) { return std::ceil(x); }
bool fnCeiling(Call &c, Value *a, Value &r) { return unary(c, a, r, [](float x) { return opCeiling(x); }); }
bool deferCeiling(Call &c, Value *a, Value &r) { return deferUnary<opCeiling>(c, a, r); }
inline float opFloor(float x) { return std::floor(x); }
bool fnFloor(Call &c, Value *a, Value &r) { return unary(c, a, r, [](float x) { return opFloor(x); }); }
bool deferFloor(Call &c, Value *a, Value &r) { return deferUnary<opFloor>(c, a, r); }
inline float opIntpart(float x) { return std::trunc(x); }
bool fnIntpart(Call &c, Value *a, Value &r) { return unary(c, a, r, [](float x) { return opIntpart(x); }); }
bool deferIntpart(Call &c, Value *a, Value &r) { return deferUnary<opIntpart>(c, a, r); }
// Trigonometry in radians; ASIN and ACOS outside [-1, 1] give no value.
inline float opSin(float x) { return std::sin(x); }
bool fnSin(Call &c, Value *a, Value &r) { return unary(c, a, r, [](float x) { return opSin(x); }); }
bool deferSin(Call &c, Value *a, Value &r) { return deferUnary<opSin>(c, a, r); }
inline float opCos(float x) { return std::cos(x); }
bool fnCos(Call &c, Value *a, Value &r) { return unary(c, a, r, [](float x) { return opCos(x); }); }
bool deferCos(Call &c, Value *a, Value &r) { return deferUnary<opCos>(c, a, r); }
inline float opTan(float x) { return std::tan(x); }
bool fnTan(Call &c, Value *a, Value &r) { return unary(c, a, r, [](float x) { return opTan(x); }); }
bool deferTan(Call &c, Value *a, Value &r) { return deferUnary<opTan>(c, a, r); }
inline float opAsin(float x) { return std::asin(x); }
bool fnAsin(Call &c, Value *a, Value &r) { return unary(c, a, r, [](float x) { return opAsin(x); }); }
bool deferAsin(Call &c, Value *a, Value &r) { return deferUnary<opAsin>(c, a, r); }
inline float opAcos(float x) { return std::acos(x); }
bool fnAcos(Call &c, Value *a, Value &r) { return unary(c, a, r, [](float x) { return opAcos(x); }); }
bool deferAcos(Call &c, Value *a, Value &r) { return deferUnary<opAcos>(c, a, r); }
inline float opAtan(float x) { return std::atan(x); }
bool fnAtan(Call &c, Value *a, Value &r) { return unary(c, a, r, [](float x) { return opAtan(x); }); }
bool deferAtan(Call &c, Value *a, Value &r) { return deferUnary<opAtan>(c, a, r); }

// IF(COND, A, B): A where COND is nonzero, B where it is 0; no value where
// COND has none (A or B may have none on their own bars).
bool fnIf(Call &c, Value *a, Value &r)
{
    return ternary(c, a, r, [](float cond, float x, float y) { return cond == kInvalid ? kInvalid : (cond != 0.0f ? x : y); });
}
// BETWEEN(A, B, C): 1 when A lies between B and C inclusive, in either order.
bool fnBetween(Call &c, Value *a, Value &r)
{
    return ternary(c, a, r, [](float x, float lo, float hi) {
        if (x == kInvalid || lo == kInvalid || hi == kInvalid)
            return kInvalid;
        if (lo > hi) {
            const float t = lo;
            lo = hi;
            hi = t;
        }
        return x >= lo && x <= hi ? 1.0f : 0.0f;
    });
}
// RANGE(A, B, C): 1 when B < A < C.
bool fnRange(Call &c, Value *a, Value &r)
{
    return ternary(c, a, r, [](float x, float lo, float hi) {
        if (x == kInvalid || lo == kInvalid || hi == kInvalid)
            return kInvalid;
        return x > lo && x < hi ? 1.0f : 0.0f;
    });
}
// RGB(R, G, B): the colour 0x00BBGGRR as a number; each part is truncated
// and limited to 0..255.
bool fnRgb(Call &c, Value *a, Value &r)
{
    return ternary(c, a, r, [](float red, float green, float blue) {
        if (red == kInvalid || green == kInvalid || blue == kInvalid)
            return kInvalid;
        auto part = [](float v) { return v < 0.0f ? 0.0f : (v > 255.0f ? 255.0f : std::trunc(v)); };
        return part(red) + part(green) * 256.0f + part(blue) * 65536.0f;
    });
}

}  // namespace vdz
