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

bool truth(float v) { return v != 0.0f; }

}  // namespace

// A + B, A - B, A * B, A / B (B = 0 gives no value).
bool fnAdd(Call &c, Value *a, Value &r) { return binary(c, a, r, [](float x, float y) { return x + y; }); }
bool fnSub(Call &c, Value *a, Value &r) { return binary(c, a, r, [](float x, float y) { return x - y; }); }
bool fnMul(Call &c, Value *a, Value &r) { return binary(c, a, r, [](float x, float y) { return x * y; }); }
bool fnDiv(Call &c, Value *a, Value &r)
{
    // x / 0 is infinite or NaN, which the shared rule turns into no value.
    return binary(c, a, r, [](float x, float y) { return x / y; });
}
// Comparisons: 1 when true, else 0.
bool fnGt(Call &c, Value *a, Value &r) { return binary(c, a, r, [](float x, float y) { return x > y ? 1.0f : 0.0f; }); }
bool fnLt(Call &c, Value *a, Value &r) { return binary(c, a, r, [](float x, float y) { return x < y ? 1.0f : 0.0f; }); }
bool fnGe(Call &c, Value *a, Value &r) { return binary(c, a, r, [](float x, float y) { return x >= y ? 1.0f : 0.0f; }); }
bool fnLe(Call &c, Value *a, Value &r) { return binary(c, a, r, [](float x, float y) { return x <= y ? 1.0f : 0.0f; }); }
bool fnEq(Call &c, Value *a, Value &r) { return binary(c, a, r, [](float x, float y) { return x == y ? 1.0f : 0.0f; }); }
bool fnNe(Call &c, Value *a, Value &r) { return binary(c, a, r, [](float x, float y) { return x != y ? 1.0f : 0.0f; }); }
// A AND B, A OR B: nonzero is true.
bool fnAnd(Call &c, Value *a, Value &r)
{
    return binary(c, a, r, [](float x, float y) { return truth(x) && truth(y) ? 1.0f : 0.0f; });
}
bool fnOr(Call &c, Value *a, Value &r)
{
    return binary(c, a, r, [](float x, float y) { return truth(x) || truth(y) ? 1.0f : 0.0f; });
}
// MAX(A, B), MIN(A, B).
bool fnMax(Call &c, Value *a, Value &r) { return binary(c, a, r, [](float x, float y) { return x > y ? x : y; }); }
bool fnMin(Call &c, Value *a, Value &r) { return binary(c, a, r, [](float x, float y) { return x < y ? x : y; }); }
// MOD(A, B): remainder with the sign of A; B = 0 gives no value.
bool fnMod(Call &c, Value *a, Value &r)
{
    return binary(c, a, r, [](float x, float y) { return std::fmod(x, y); });  // fmod(x, 0) is NaN
}
// POW(A, B): A to the power B; undefined results (negative base with a
// fractional exponent, overflow) give no value.
bool fnPow(Call &c, Value *a, Value &r)
{
    return binary(c, a, r, [](float x, float y) { return static_cast<float>(std::pow(static_cast<double>(x), static_cast<double>(y))); });
}

// NOT(X): 1 when X is 0, else 0.
bool fnNot(Call &c, Value *a, Value &r) { return unary(c, a, r, [](float x) { return x == 0.0f ? 1.0f : 0.0f; }); }
bool fnAbs(Call &c, Value *a, Value &r) { return unary(c, a, r, [](float x) { return std::fabs(x); }); }
// REVERSE(X): -X.
bool fnReverse(Call &c, Value *a, Value &r) { return unary(c, a, r, [](float x) { return -x; }); }
// SQRT of a negative value, LN and LOG of values <= 0 give no value.
bool fnSqrt(Call &c, Value *a, Value &r) { return unary(c, a, r, [](float x) { return std::sqrt(x); }); }
bool fnLn(Call &c, Value *a, Value &r) { return unary(c, a, r, [](float x) { return std::log(x); }); }
bool fnLog(Call &c, Value *a, Value &r) { return unary(c, a, r, [](float x) { return std::log10(x); }); }
bool fnExp(Call &c, Value *a, Value &r) { return unary(c, a, r, [](float x) { return std::exp(x); }); }
// SIGN(X): 1, -1 or 0.
bool fnSign(Call &c, Value *a, Value &r)
{
    return unary(c, a, r, [](float x) { return x > 0.0f ? 1.0f : (x < 0.0f ? -1.0f : 0.0f); });
}
// ROUND: nearest integer, halves away from zero. CEILING, FLOOR as named.
// INTPART: toward zero.
bool fnRound(Call &c, Value *a, Value &r) { return unary(c, a, r, [](float x) { return std::round(x); }); }
bool fnCeiling(Call &c, Value *a, Value &r) { return unary(c, a, r, [](float x) { return std::ceil(x); }); }
bool fnFloor(Call &c, Value *a, Value &r) { return unary(c, a, r, [](float x) { return std::floor(x); }); }
bool fnIntpart(Call &c, Value *a, Value &r) { return unary(c, a, r, [](float x) { return std::trunc(x); }); }
// Trigonometry in radians; ASIN and ACOS outside [-1, 1] give no value.
bool fnSin(Call &c, Value *a, Value &r) { return unary(c, a, r, [](float x) { return std::sin(x); }); }
bool fnCos(Call &c, Value *a, Value &r) { return unary(c, a, r, [](float x) { return std::cos(x); }); }
bool fnTan(Call &c, Value *a, Value &r) { return unary(c, a, r, [](float x) { return std::tan(x); }); }
bool fnAsin(Call &c, Value *a, Value &r) { return unary(c, a, r, [](float x) { return std::asin(x); }); }
bool fnAcos(Call &c, Value *a, Value &r) { return unary(c, a, r, [](float x) { return std::acos(x); }); }
bool fnAtan(Call &c, Value *a, Value &r) { return unary(c, a, r, [](float x) { return std::atan(x); }); }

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
