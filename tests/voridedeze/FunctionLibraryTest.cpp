// The function library against hand-worked values and against reference
// loops (Reference.h) on fixtures with warm-up, gaps, N = 0 and N beyond the
// data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "EngineHarness.h"
#include "Reference.h"

using namespace voridedeze::fml;
using voridedeze::Expr;
using vdzref::Series;
using vdztest::INV;

namespace {

::testing::AssertionResult sameSeries(const Series &expected, const Series &actual)
{
    // Series of different lengths fail at once, before any bar is compared.
    if (expected.size() != actual.size())
        return ::testing::AssertionFailure() << "length " << actual.size() << ", expected " << expected.size();
    for (size_t i = 0; i < expected.size(); ++i) {
        const float e = expected[i], a = actual[i];
        // An invalid marker matches only another invalid marker.
        const bool bothInvalid = e == INV && a == INV;
        // The tolerance is 1e-4 relative with a floor of 1: 1e-4 for |e| up to 1, 0.2 for e =
        // 2000.
        const bool close = e != INV && a != INV && std::fabs(e - a) <= 1e-4f * std::max(1.0f, std::fabs(e));
        if (!bothInvalid && !close)
            return ::testing::AssertionFailure() << "bar " << i << ": got " << (a == INV ? std::string("INV") : std::to_string(a))
                                                 << ", expected " << (e == INV ? std::string("INV") : std::to_string(e));
    }
    return ::testing::AssertionSuccess();
}

// An empty b means B is filled with ones of a's length.
struct HandCase {
    const char *label;
    Series a, b;
    std::function<Expr()> expr;
    Series expected;
};

// A and B are names served to the program by the harness's miss callback from each case's series.
const Expr A = var("A"), B = var("B");

}  // namespace

// Values worked out by hand from each function's definition.
TEST(FunctionLibrary, MatchesHandWorkedValues)
{
    // Example traces: MA(A, 2) on 1, 2 gives 1.5 at bar 1 and INV at bar 0; EMA(A, 3) weighs 2 /
    // (3 + 1) = 0.5, so 1, 1.5, 2.25; SMA(A, 3, 1) gives (20 + 2 × 10) / 3 = 13.333 and then (30 +
    // 2 × 13.333) / 3 = 18.889; STD on the eight values divides by 7 and STDP by 8.
    const std::vector<HandCase> cases = {
        {"MA warm-up", {1, 2, 3, 4}, {}, [] { return MA(A, 2); }, {INV, 1.5f, 2.5f, 3.5f}},
        {"MA N=0 has no value", {1, 2, 3}, {}, [] { return MA(A, 0); }, {INV, INV, INV}},
        {"MA N beyond data", {1, 2, 3}, {}, [] { return MA(A, 9); }, {INV, INV, INV}},
        {"MA gap poisons N bars", {1, 2, INV, 4, 5, 6}, {}, [] { return MA(A, 2); }, {INV, 1.5f, INV, INV, 4.5f, 5.5f}},
        {"SUM N=0 from first valid", {INV, 1, 2, 3}, {}, [] { return SUM(A, 0); }, {INV, 1, 3, 6}},
        {"HHV N=0", {1, 3, 2, 5, 4}, {}, [] { return HHV(A, 0); }, {1, 3, 3, 5, 5}},
        {"LLV window", {3, 1, 2, 5, 4}, {}, [] { return LLV(A, 2); }, {INV, 1, 1, 2, 4}},
        {"HHVBARS", {3, 1, 2}, {}, [] { return HHVBARS(A, 2); }, {INV, 1, 0}},
        {"LLVBARS latest tie", {3, 1, 2, 1}, {}, [] { return LLVBARS(A, 0); }, {0, 0, 1, 0}},
        {"REF", {1, 2, 3}, {}, [] { return REF(A, 1); }, {INV, 1, 2}},
        {"REF N=0", {1, 2, 3}, {}, [] { return REF(A, 0); }, {1, 2, 3}},
        {"REF series N", {1, 2, 3, 4}, {0, 1, 5, INV}, [] { return REF(A, B); }, {1, 1, INV, INV}},
        {"MA series N", {1, 2, 3, 4}, {1, 2, 3, 0}, [] { return MA(A, B); }, {1, 1.5f, 2, INV}},
        {"EMA seeds with first value", {1, 2, 3}, {}, [] { return EMA(A, 3); }, {1, 1.5f, 2.25f}},
        {"EMA restarts after gap", {1, INV, 3, 5}, {}, [] { return EMA(A, 3); }, {1, INV, 3, 4}},
        {"SMA", {10, 20, 30}, {}, [] { return SMA(A, 3, 1); }, {10, 13.333333f, 18.888889f}},
        {"DMA number weight", {10, 20}, {}, [] { return DMA(A, 0.5); }, {10, 15}},
        {"DMA series weight out of range", {10, 20, 30, 40}, {0.5f, 2, 0.5f, 0.5f}, [] { return DMA(A, B); }, {10, INV, 30, 35}},
        {"EXPMEMA seeded by mean", {2, 4, 6, 8}, {}, [] { return EXPMEMA(A, 2); }, {INV, 3, 5, 7}},
        {"WMA", {1, 2, 3}, {}, [] { return WMA(A, 2); }, {INV, 5.0f / 3, 8.0f / 3}},
        {"STD sample", {2, 4, 4, 4, 5, 5, 7, 9}, {}, [] { return STD(A, 8); }, {INV, INV, INV, INV, INV, INV, INV, 2.1380899f}},
        {"STDP population", {2, 4, 4, 4, 5, 5, 7, 9}, {}, [] { return STDP(A, 8); }, {INV, INV, INV, INV, INV, INV, INV, 2}},
        {"STD N=1 has no value", {1, 2}, {}, [] { return STD(A, 1); }, {INV, INV}},
        {"AVEDEV", {1, 2, 3, 4}, {}, [] { return AVEDEV(A, 4); }, {INV, INV, INV, 1}},
        {"SLOPE", {1, 3, 5}, {}, [] { return SLOPE(A, 3); }, {INV, INV, 2}},
        {"FORCAST", {1, 3, 6}, {}, [] { return FORCAST(A, 3); }, {INV, INV, 5.8333333f}},
        {"CROSS strict", {1, 3, 1, 3}, {2, 2, 2, 2}, [] { return CROSS(A, B); }, {0, 1, 0, 1}},
        {"CROSS after touch fires once", {1, 2, 2, 3, 1, 2}, {2, 2, 2, 2, 2, 2}, [] { return CROSS(A, B); }, {0, 0, 0, 1, 0, 0}},
        {"CROSS forgets across gap", {1, INV, 3}, {2, 2, 2}, [] { return CROSS(A, B); }, {0, INV, 0}},
        {"LONGCROSS", {1, 1, 3, 1, 3}, {2, 2, 2, 2, 2}, [] { return LONGCROSS(A, B, 2); }, {INV, INV, 1, 0, 0}},
        {"FILTER", {1, 1, 1, 1, 1}, {}, [] { return FILTER(A, 2); }, {1, 0, 0, 1, 0}},
        {"FILTERX", {1, 1, 1, 1, 1}, {}, [] { return FILTERX(A, 2); }, {0, 1, 0, 0, 1}},
        {"BACKSET", {0, 0, 0, 1, 0}, {}, [] { return BACKSET(A, 2); }, {0, 0, 1, 1, 0}},
        {"BACKSET N=0", {0, 1, 0}, {}, [] { return BACKSET(A, 0); }, {0, 0, 0}},
        {"BARSCOUNT", {INV, 5, 6, INV}, {}, [] { return BARSCOUNT(A); }, {INV, 1, 2, 3}},
        {"BARSLAST", {0, 1, 0, 0, 1, 0}, {}, [] { return BARSLAST(A); }, {INV, 0, 1, 2, 0, 1}},
        {"BARSSINCE", {0, 1, 0, 1}, {}, [] { return BARSSINCE(A); }, {INV, 0, 1, 2}},
        {"BARSSINCEN", {1, 0, 0, 1, 0}, {}, [] { return BARSSINCEN(A, 2); }, {0, 1, INV, 0, 1}},
        {"VALUEWHEN", {0, 1, 0, 1, 0}, {10, 20, 30, 40, 50}, [] { return VALUEWHEN(A, B); }, {INV, 20, 20, 40, 40}},
        {"EVERY", {1, 1, 0, 1}, {}, [] { return EVERY(A, 2); }, {INV, 1, 0, 0}},
        {"EXIST", {0, 0, 1, 0}, {}, [] { return EXIST(A, 2); }, {INV, 0, 1, 1}},
        {"COUNT N=0", {1, 0, 2, 0}, {}, [] { return COUNT(A, 0); }, {1, 1, 2, 2}},
        {"LAST", {1, 1, 1, 0, 1}, {}, [] { return LAST(A, 3, 1); }, {INV, INV, INV, 1, 0}},
        {"SUMBARS", {1, 2, 3, 4}, {}, [] { return SUMBARS(A, 5); }, {INV, INV, 2, 2}},
        {"SUMBARS with negatives", {5, -4, 1, 1}, {}, [] { return SUMBARS(A, 2); }, {1, INV, 3, 2}},
        {"ZIG 10%", {10, 12, 10.5f, 9, 11}, {}, [] { return ZIG(A, 10); }, {10, 12, 10.5f, 9, 11}},
        {"division by zero", {1, 2, 0}, {0, 1, 0}, [] { return A / B; }, {INV, 2, INV}},
        {"invalid in, invalid out", {1, INV}, {1, 1}, [] { return A * B + 1; }, {2, INV}},
        {"IF", {1, 0, INV}, {}, [] { return IF(A, 10, 20); }, {10, 20, INV}},
        {"AND OR NOT", {1, 0, 2}, {1, 1, 0}, [] { return (A && B) + (A || B) * 10 + NOT(A) * 100; }, {11, 110, 10}},
        {"comparisons", {1, 2, 3}, {2, 2, 2}, [] { return (A > B) + (A >= B) * 2 + (A == B) * 4 + (A != B) * 8; }, {8, 6, 11}},
        {"MAX MIN ABS", {-3, 2}, {1, 1}, [] { return MAX(A, B) * 10 + MIN(A, B) + ABS(A) * 100; }, {307, 221}},
        {"MOD", {7, -7, 1}, {3, 3, 0}, [] { return MOD(A, B); }, {1, -1, INV}},
        {"domain errors", {-1, 0, 4}, {}, [] { return SQRT(A) + LN(A); }, {INV, INV, 2 + std::log(4.0f)}},
        {"POW of negative base", {-8, 4}, {0.5f, 0.5f}, [] { return POW(A, B); }, {INV, 2}},
        {"rounding", {-2.7f, 2.5f}, {}, [] { return INTPART(A) * 100 + ROUND(A) * 10 + SIGN(A); }, {-200 - 30 - 1, 200 + 30 + 1}},
        {"CEILING FLOOR REVERSE", {1.2f, -1.2f}, {}, [] { return CEILING(A) * 10 + FLOOR(A) + REVERSE(A) * 100; }, {-120 + 20 + 1, 120 - 10 - 2}},
        {"BETWEEN either order", {5, 8}, {}, [] { return BETWEEN(A, 7, 3); }, {1, 0}},
        {"RANGE strict", {5, 3}, {}, [] { return RANGE(A, 3, 7); }, {1, 0}},
        {"RGB", {255, 0}, {0, 255}, [] { return RGB(A, 0, B); }, {255, 16711680}},
        {"CONST", {1, 2, 3}, {}, [] { return CONST(A) + A; }, {4, 5, 6}},
        {"EXP LOG", {0, 100}, {}, [] { return EXP(A * 0) + LOG(A); }, {INV, 3}},
        {"SUM beyond float range", {3e38f, 3e38f, 1}, {}, [] { return SUM(A, 2); }, {INV, INV, 3e38f + 1}},
        {"VAR beyond float range", {3e38f, -2e38f, 3e38f}, {}, [] { return VAR(A, 2); }, {INV, INV, INV}},
        {"series N beyond float range", {3e38f, 3e38f, 1}, {}, [] { return HHV(A, SUM(A, 2)); }, {INV, INV, INV}},
    };
    // Each case gets a fresh harness, and its expression is built only now through its function.
    for (const HandCase &c : cases) {
        SCOPED_TRACE(c.label);
        vdztest::EngineHarness h;
        h.setSeries("A", c.a);
        // B is set last, so the data length comes from B; when a case gives both series they have
        // equal length.
        h.setSeries("B", c.b.empty() ? Series(c.a.size(), 1.0f) : c.b);
        const Series actual = h.eval(c.expr());
        // Invalid results are values, not errors: even division by zero or a domain error must
        // leave the error text empty.
        EXPECT_EQ(h.error(), "");
        EXPECT_TRUE(sameSeries(c.expected, actual));
    }
}

namespace {

// Both functions take N, so one case is checked for every N in the list; the reference also gets
// both input series.
struct ReferenceCase {
    const char *label;
    std::function<Expr(int N)> expr;
    std::function<Series(const Series &x, const Series &y, int N)> reference;
};

// A walk with a gap, so warm-up, gap and recovery all show.
Series gappy(int n, unsigned seed)
{
    Series v = vdztest::walk(n, seed);
    v[0] = INV;
    v[25] = INV;
    v[26] = INV;
    return v;
}

}  // namespace

// Every window and recursive function against its reference loop, for N = 0,
// 1, small, the data length and beyond.
TEST(FunctionLibrary, MatchesReferenceLoops)
{
    using vdzref::map2;
    const Expr X = var("X"), Y = var("Y");
    // The STDP reference is replaced by all invalid for N = 0, while every other case uses its
    // reference loop unchanged.
    const std::vector<ReferenceCase> cases = {
        {"MA", [&](int N) { return MA(X, N); }, [](const Series &x, const Series &, int N) { return vdzref::MA(x, N); }},
        {"SUM", [&](int N) { return SUM(X, N); }, [](const Series &x, const Series &, int N) { return vdzref::SUM(x, N); }},
        {"COUNT", [&](int N) { return COUNT(X > Y, N); },
         [](const Series &x, const Series &y, int N) { return vdzref::COUNT(map2(x, y, [](double a, double b) { return a > b ? 1.0 : 0.0; }), N); }},
        {"HHV", [&](int N) { return HHV(X, N); }, [](const Series &x, const Series &, int N) { return vdzref::HHV(x, N); }},
        {"LLV", [&](int N) { return LLV(X, N); }, [](const Series &x, const Series &, int N) { return vdzref::LLV(x, N); }},
        {"HHVBARS", [&](int N) { return HHVBARS(X, N); }, [](const Series &x, const Series &, int N) { return vdzref::HHVBARS(x, N); }},
        {"STD", [&](int N) { return STD(X, N); }, [](const Series &x, const Series &, int N) { return vdzref::STD(x, N); }},
        {"STDP", [&](int N) { return STDP(X, N); }, [](const Series &x, const Series &, int N) { return N == 0 ? Series(x.size(), INV) : vdzref::STDP(x, N); }},
        {"VAR", [&](int N) { return VAR(X, N); }, [](const Series &x, const Series &, int N) { return vdzref::VAR(x, N); }},
        {"AVEDEV", [&](int N) { return AVEDEV(X, N); }, [](const Series &x, const Series &, int N) { return vdzref::AVEDEV(x, N); }},
        {"WMA", [&](int N) { return WMA(X, N); }, [](const Series &x, const Series &, int N) { return vdzref::WMA(x, N); }},
        {"SLOPE", [&](int N) { return SLOPE(X, N); }, [](const Series &x, const Series &, int N) { return vdzref::SLOPE(x, N); }},
        {"FORCAST", [&](int N) { return FORCAST(X, N); }, [](const Series &x, const Series &, int N) { return vdzref::SLOPE(x, N, true); }},
        {"REF", [&](int N) { return REF(X, N); }, [](const Series &x, const Series &, int N) { return vdzref::REF(x, N); }},
        {"EMA", [&](int N) { return EMA(X, N); }, [](const Series &x, const Series &, int N) { return vdzref::EMA(x, N); }},
        // REF's result starts N bars later than its operand's values.
        {"EMA of REF", [&](int N) { return EMA(REF(X, N), 3); },
         [](const Series &x, const Series &, int N) { return vdzref::EMA(vdzref::REF(x, N), 3); }},
        {"SMA", [&](int N) { return SMA(X, N, 1); }, [](const Series &x, const Series &, int N) { return vdzref::SMA(x, N, 1); }},
        {"CROSS", [&](int) { return CROSS(X, Y); }, [](const Series &x, const Series &y, int) { return vdzref::CROSS(x, y); }},
        {"BARSLAST", [&](int) { return BARSLAST(CROSS(X, Y)); },
         [](const Series &x, const Series &y, int) { return vdzref::BARSLAST(vdzref::CROSS(x, y)); }},
        {"FILTER", [&](int N) { return FILTER(X > Y, N); },
         [](const Series &x, const Series &y, int N) { return vdzref::FILTER(map2(x, y, [](double a, double b) { return a > b ? 1.0 : 0.0; }), N); }},
        {"SUMBARS", [&](int N) { return SUMBARS(X - Y, N); },
         [](const Series &x, const Series &y, int N) { return vdzref::SUMBARS(map2(x, y, [](double a, double b) { return a - b; }), static_cast<float>(N)); }},
    };
    // The N list below includes n and n + 7, so windows the size of the data and beyond it are
    // both checked.
    const int n = 60;
    // A series with gaps, and one with only a warm-up (whose shape the
    // engine tracks, so its kernels skip looking for gaps).
    Series warm = vdztest::walk(n, 4);
    // The first five bars are invalid and the rest valid.
    std::fill(warm.begin(), warm.begin() + 5, INV);
    const Series y = vdztest::walk(n, 2);
    // Every case runs once on the gappy series and once on the warm-up-only one; y is shared by
    // both.
    for (const Series &x : {gappy(n, 1), warm}) {
        for (const ReferenceCase &c : cases) {
            for (int N : {0, 1, 2, 5, 13, n, n + 7}) {
                // The trace names the series by bar 25, which is invalid only in the gappy one.
                SCOPED_TRACE(std::string(c.label) + " N=" + std::to_string(N) + (x[25] == INV ? " gappy" : " warm"));
                vdztest::EngineHarness h;
                h.setSeries("X", x);
                h.setSeries("Y", y);
                // On failure the engine's error text is printed too.
                EXPECT_TRUE(sameSeries(c.reference(x, y, N), h.eval(c.expr(N)))) << h.error();
            }
        }
    }
}

// The per-bar N path and the number N path agree where N is constant.
TEST(FunctionLibrary, SeriesLengthMatchesNumberLength)
{
    const Series x = gappy(50, 3);
    // N = 60 exceeds the 50 bars, so the beyond-data case is covered as well.
    for (const char *fn : {"MA", "SUM", "COUNT", "HHV", "LLV", "HHVBARS", "LLVBARS", "EVERY", "EXIST", "REF"}) {
        for (float N : {0.0f, 1.0f, 4.0f, 60.0f}) {
            SCOPED_TRACE(std::string(fn) + " N=" + std::to_string(N));
            vdztest::EngineHarness h;
            h.setSeries("X", x);
            // A constant N series takes the per-bar path, while Expr(N) below takes the number
            // path; both run on the same harness.
            h.setSeries("N", Series(x.size(), N));
            const Series perBar = h.eval(Expr::call(fn, {var("X"), var("N")}));
            const Series number = h.eval(Expr::call(fn, {var("X"), Expr(N)}));
            EXPECT_TRUE(sameSeries(number, perBar));
        }
    }
}

// Long series: sliding sums stay exact enough over a million bars.
TEST(FunctionLibrary, SlidingStatisticsDoNotDrift)
{
    // 2^20 = 1048576 bars.
    const int n = 1 << 20;
    Series x(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        x[static_cast<size_t>(i)] = 1000.0f + static_cast<float>((static_cast<long long>(i) * 7919) % 1000) / 100.0f;
    vdztest::EngineHarness h;
    h.setSeries("X", x);
    const Series stdv = h.eval(STD(var("X"), 20));
    const Series ma = h.eval(MA(var("X"), 20));
    const std::vector<double> tail(x.end() - 20, x.end());
    // The last 20 values are summed in double and divided by 19, one less than the window, as in
    // STD's sample form.
    EXPECT_NEAR(stdv.back(), std::sqrt(vdzref::m2(tail) / 19), 1e-3);
    EXPECT_NEAR(ma.back(), vdzref::mean(tail), 1e-3);
    // A constant window has no spread at all.
    Series flat(static_cast<size_t>(n), 12.34f);
    h.setSeries("X", flat);
    // Exactly zero is required, not merely a small value.
    EXPECT_EQ(h.eval(STD(var("X"), 26)).back(), 0.0f);
}

// Long runs take the side-by-side lanes of the recursive averages (blocks
// of 16384 bars and a tail) and the cache-sized stretches of HHV and LLV;
// they must agree with the plain definitions.
TEST(FunctionLibrary, LongRunsMatchPlainDefinitions)
{
    // 40000 bars with three invalid bars at the start and one at 20000.
    const int n = 40000;
    Series x = vdztest::walk(n, 8, 50.0f);
    std::fill(x.begin(), x.begin() + 3, INV);
    x[20000] = INV;  // splits the data into two long runs
    vdztest::EngineHarness h;
    h.setSeries("X", x);
    const Expr X = var("X");
    struct Case {
        const char *label;
        Expr expr;
        Series expected;
    };
    // Each expected series is computed by the reference loops when the case list is built, before
    // any eval.
    const std::vector<Case> cases = {
        {"EMA 12", EMA(X, 12), vdzref::EMA(x, 12)},
        {"EMA 500", EMA(X, 500), vdzref::EMA(x, 500)},
        {"SMA 24 1", SMA(X, 24, 1), vdzref::SMA(x, 24, 1)},
        {"DMA 0.05", DMA(X, 0.05), vdzref::recursive(x, 0.05f)},
        {"HHV 9", HHV(X, 9), vdzref::HHV(x, 9)},
        {"LLV 100", LLV(X, 100), vdzref::LLV(x, 100)},
        {"HHV 5000", HHV(X, 5000), vdzref::HHV(x, 5000)},
        {"EMA of a derived series", EMA(X - REF(X, 1), 9),
         vdzref::EMA(vdzref::map2(x, vdzref::REF(x, 1), [](double p, double q) { return p - q; }), 9)},
    };
    // All cases share one harness; each eval adopts a fresh context.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_TRUE(sameSeries(c.expected, h.eval(c.expr))) << h.error();
    }
}
