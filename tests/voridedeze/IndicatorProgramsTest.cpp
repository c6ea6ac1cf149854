// The standard indicator programs, written with the builder, run on bar data
// and match reference loops; every function and op they use exists.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "EngineHarness.h"
#include "IndicatorPrograms.h"
#include "Reference.h"

using namespace vdzref;
using vdztest::EngineHarness;

namespace {

// Open, high, low, close and volume of one set of bars, all of the same length.
struct Bars {
    Series o, h, l, c, v;
};

Bars makeBars(int n)
{
    Bars b;
    // Close comes from one walk, and a second walk only supplies per-bar noise that widens each
    // bar's range.
    b.c = vdztest::walk(n, 11);
    const Series noise = vdztest::walk(n, 12, 1.0f);
    for (int i = 0; i < n; ++i) {
        // spread is at least 0.05 and grows by 0.2 per unit that the noise strays from 1; for
        // example, noise 1.5 gives 0.05 + 0.5 × 0.2 = 0.15.
        const float spread = 0.05f + std::fabs(noise[i] - 1.0f) * 0.2f;
        // Each bar opens at the previous close, and the first bar opens at its own close, so from
        // bar 1 on O equals REF(C, 1).
        b.o.push_back(i == 0 ? b.c[0] : b.c[i - 1]);
        // High and low bracket both open and close by spread, so H − O, O − L and HHV − LLV stay
        // above zero for the divisions in KDJ, WR and AR.
        b.h.push_back(std::max(b.o.back(), b.c[i]) + spread);
        b.l.push_back(std::min(b.o.back(), b.c[i]) - spread);
        // (i × 31) mod 17 runs over 0 to 16, so volume ranges from 1000 to 1000 + 37 × 16 = 1592.
        b.v.push_back(1000.0f + 37.0f * static_cast<float>((i * 31) % 17));
    }
    return b;
}

// Binds the bars to the names O, H, L, V and C that the formulas read.
void feed(EngineHarness &h, const Bars &b)
{
    h.setSeries("O", b.o);
    h.setSeries("H", b.h);
    h.setSeries("L", b.l);
    h.setSeries("V", b.v);
    h.setSeries("C", b.c);
}

::testing::AssertionResult near(const Series &expected, const Series &actual)
{
    // Lengths must match before any bar is compared.
    if (expected.size() != actual.size())
        return ::testing::AssertionFailure() << "length " << actual.size() << " vs " << expected.size();
    for (size_t i = 0; i < expected.size(); ++i) {
        const float e = expected[i], a = actual[i];
        // A bar fails if only one side is invalid, or if both are valid and differ by more than
        // 0.2% of the expected magnitude, with an absolute floor of 0.002 below magnitude 1; for
        // example, expected 50 allows ±0.1.
        if ((e == INV) != (a == INV) || (e != INV && std::fabs(e - a) > 2e-3f * std::max(1.0f, std::fabs(e))))
            return ::testing::AssertionFailure() << "bar " << i << ": " << a << " vs " << e;
    }
    return ::testing::AssertionSuccess();
}

// Goes through map2, so an invalid bar on either side gives an invalid result; the default branch
// turns division by zero into NaN, which map2 then leaves invalid.
Series op2(const Series &a, const Series &b, char op)
{
    return map2(a, b, [op](double x, double y) {
        switch (op) {
        case '+': return x + y;
        case '-': return x - y;
        case '*': return x * y;
        default: return y == 0 ? NAN : x / y;
        }
    });
}
// A constant series as long as like, used to bring scalar factors through op2 under the same
// invalid rule.
Series k(const Series &like, float v) { return Series(like.size(), v); }

// One program under test: how to build it, and how to compute the reference series of each checked
// output from the same bars.
struct ProgramCase {
    const char *name;
    std::function<FmlContext *(FmlVm *)> build;
    std::function<std::map<std::string, Series>(const Bars &)> expected;
};

}  // namespace

// Each case builds its program in a fresh harness over the same 3000 bars; only the outputs named
// in its reference map are compared.
TEST(IndicatorPrograms, MatchReferenceLoops)
{
    const std::vector<ProgramCase> cases = {
        {"MA", vdztest::buildMa, [](const Bars &b) {
             return std::map<std::string, Series>{{"MA1", MA(b.c, 5)}, {"MA2", MA(b.c, 10)}, {"MA3", MA(b.c, 20)}, {"MA4", MA(b.c, 60)}};
         }},
        {"MACD", vdztest::buildMacd, [](const Bars &b) {
             const Series dif = op2(EMA(b.c, 12), EMA(b.c, 26), '-');
             const Series dea = EMA(dif, 9);
             // MACD = (DIF − DEA) × 2, with the 2 given as a constant series so the product
             // follows map2's invalid rule.
             return std::map<std::string, Series>{{"DIF", dif}, {"DEA", dea}, {"MACD", op2(op2(dif, dea, '-'), k(dif, 2), '*')}};
         }},
        {"KDJ", vdztest::buildKdj, [](const Bars &b) {
             const Series llv = LLV(b.l, 9);
             // RSV = (C − LLV(L, 9)) / (HHV(H, 9) − LLV(L, 9)) × 100, nested through op2 as the
             // program writes it.
             const Series rsv = op2(op2(op2(b.c, llv, '-'), op2(HHV(b.h, 9), llv, '-'), '/'), k(b.c, 100), '*');
             const Series kk = SMA(rsv, 3, 1), d = SMA(kk, 3, 1);
             // The first op2 gives 3 × K and the second gives 2 × D, so J = 3K − 2D.
             return std::map<std::string, Series>{{"K", kk}, {"D", d}, {"J", op2(op2(k(d, 3), kk, '*'), op2(k(d, 2), d, '*'), '-')}};
         }},
        {"BOLL", vdztest::buildBoll, [](const Bars &b) {
             const Series mid = MA(b.c, 26), band = op2(k(mid, 2), STD(b.c, 26), '*');
             return std::map<std::string, Series>{{"BOLL", mid}, {"UB", op2(mid, band, '+')}, {"LB", op2(mid, band, '-')}};
         }},
        {"RSI", vdztest::buildRsi, [](const Bars &b) {
             const Series d = op2(b.c, REF(b.c, 1), '-');
             // map2 with the same series twice acts as a one-argument map; d is invalid on bar 0
             // because REF shifts by one, so both SMAs start at bar 1.
             const Series up = map2(d, d, [](double x, double) { return x > 0 ? x : 0; });
             const Series absd = map2(d, d, [](double x, double) { return std::fabs(x); });
             // rsi(n) gives smoothed up moves over smoothed absolute moves times 100, matching
             // RSI1, RSI2 and RSI3 for 6, 12 and 24.
             auto rsi = [&](int n) { return op2(op2(SMA(up, n, 1), SMA(absd, n, 1), '/'), k(d, 100), '*'); };
             return std::map<std::string, Series>{{"RSI1", rsi(6)}, {"RSI2", rsi(12)}, {"RSI3", rsi(24)}};
         }},
        {"CCI", [](FmlVm *vm) {
             using namespace voridedeze::fml;
             voridedeze::ProgramBuilder b(vm);
             const Expr TYP = var("TYP"), N = var("N");
             b.let("TYP", (H + L + C) / 3);
             b.out("CCI", (TYP - MA(TYP, N)) / (0.015 * AVEDEV(TYP, N)));
             FmlContext *ctx = b.take();
             vdztest::setParam(ctx, "N", 14);
             return ctx;
         },
         [](const Bars &b) {
             const Series typ = op2(op2(op2(b.h, b.l, '+'), b.c, '+'), k(b.c, 3), '/');
             // CCI = (TYP − MA(TYP, 14)) / (0.015 × AVEDEV(TYP, 14)), with TYP the mean of H, L
             // and C.
             return std::map<std::string, Series>{{"CCI", op2(op2(typ, MA(typ, 14), '-'), op2(k(typ, 0.015f), AVEDEV(typ, 14), '*'), '/')}};
         }},
        {"BRAR", [](FmlVm *vm) {
             using namespace voridedeze::fml;
             voridedeze::ProgramBuilder b(vm);
             const Expr N = var("N");
             // BR sums the positive parts of high above the previous close and of the previous
             // close above low, each over N bars.
             b.out("BR", SUM(MAX(0, H - REF(C, 1)), N) / SUM(MAX(0, REF(C, 1) - L), N) * 100);
             b.out("AR", SUM(H - O, N) / SUM(O - L, N) * 100);
             FmlContext *ctx = b.take();
             vdztest::setParam(ctx, "N", 26);
             return ctx;
         },
         [](const Bars &b) {
             // pos clamps negatives to zero, standing in for MAX(0, ·) in the program.
             auto pos = [](const Series &s) { return map2(s, s, [](double x, double) { return x > 0 ? x : 0; }); };
             const Series rc = REF(b.c, 1);
             return std::map<std::string, Series>{
                 {"BR", op2(op2(SUM(pos(op2(b.h, rc, '-')), 26), SUM(pos(op2(rc, b.l, '-')), 26), '/'), k(rc, 100), '*')},
                 {"AR", op2(op2(SUM(op2(b.h, b.o, '-'), 26), SUM(op2(b.o, b.l, '-'), 26), '/'), k(rc, 100), '*')}};
         }},
        {"PSY", [](FmlVm *vm) {
             using namespace voridedeze::fml;
             voridedeze::ProgramBuilder b(vm);
             // PSY counts up-closes over N bars, divides by N and scales to percent; PSYMA
             // averages PSY, read back by name, over M bars.
             b.out("PSY", COUNT(C > REF(C, 1), var("N")) / var("N") * 100);
             b.out("PSYMA", MA(var("PSY"), var("M")));
             FmlContext *ctx = b.take();
             vdztest::setParam(ctx, "N", 12);
             vdztest::setParam(ctx, "M", 6);
             return ctx;
         },
         [](const Bars &b) {
             // up is 1 where the close beats the previous close and 0 otherwise; it is invalid on
             // bar 0, where REF has no value.
             const Series up = map2(b.c, REF(b.c, 1), [](double x, double y) { return x > y ? 1.0 : 0.0; });
             const Series psy = op2(op2(COUNT(up, 12), k(up, 12), '/'), k(up, 100), '*');
             return std::map<std::string, Series>{{"PSY", psy}, {"PSYMA", MA(psy, 6)}};
         }},
        {"WR", [](FmlVm *vm) {
             using namespace voridedeze::fml;
             voridedeze::ProgramBuilder b(vm);
             // WR1 = 100 × (HHV(H, 10) − C) / (HHV(H, 10) − LLV(L, 10)).
             b.out("WR1", 100 * (HHV(H, var("N")) - C) / (HHV(H, var("N")) - LLV(L, var("N"))));
             FmlContext *ctx = b.take();
             vdztest::setParam(ctx, "N", 10);
             return ctx;
         },
         [](const Bars &b) {
             const Series hh = HHV(b.h, 10);
             return std::map<std::string, Series>{{"WR1", op2(op2(k(hh, 100), op2(hh, b.c, '-'), '*'), op2(hh, LLV(b.l, 10), '-'), '/')}};
         }},
    };
    // 3000 bars leave most bars valid even for the 60-bar MA window.
    const Bars bars = makeBars(3000);
    for (const ProgramCase &c : cases) {
        SCOPED_TRACE(c.name);
        EngineHarness h;
        feed(h, bars);
        // The program is built against this harness's own VM before the harness adopts the
        // context.
        h.adopt(c.build(h.vm()));
        // A failed run stops this case and reports the engine's error text.
        ASSERT_TRUE(h.run()) << h.error();
        for (const auto &[output, expected] : c.expected(bars)) {
            SCOPED_TRACE(output);
            EXPECT_TRUE(near(expected, h.result(output.c_str())));
        }
    }
}

// Uncoloured outputs take the default colours in order, on every build.
TEST(IndicatorPrograms, DefaultColoursRestartWithEveryBuild)
{
    // One harness and one set of bars serve both builds, so the second build must restart the
    // default colours rather than continue from the first.
    EngineHarness h;
    feed(h, makeBars(80));
    for (int build = 0; build < 2; ++build) {
        h.adopt(vdztest::buildMacd(h.vm()));
        ASSERT_TRUE(h.run()) << h.error();
        FmlOutputEntry e[10];
        // The values at bar 50 come back as three entries, which the checks below read as DIF, DEA
        // and MACD.
        ASSERT_EQ(fml_ctx_output_selected_value(h.ctx(), 50, e, 10), 3);
        // The zero line has a colour of its own, so DIF, DEA and MACD are the
        // first three uncoloured outputs.
        EXPECT_EQ(e[0].color, voridedeze::kDefaultColours[0]);
        EXPECT_EQ(e[1].color, voridedeze::kDefaultColours[1]);
        EXPECT_EQ(e[2].color, voridedeze::kDefaultColours[2]);
        FmlOpLiteralNumber zero{};
        // A null handle yields a literal-number record whose colour is the zero line's 0xff0000
        // from buildMacd.
        ASSERT_EQ(fml_ctx_op_literal_number(h.ctx(), &zero, nullptr), 1);
        EXPECT_EQ(zero.head.color, 0xff0000u);
        FmlOpLine macd{};
        // Handle 3 gives a line record carrying the colorstick style that buildMacd sets only on
        // MACD.
        ASSERT_EQ(fml_ctx_op_line(h.ctx(), &macd, reinterpret_cast<FmlOp>(3)), 1);
        EXPECT_EQ(macd.head.style, FML_STYLE_COLORSTICK);
    }
}

// The base-series and other programs of the catalogue run: their functions,
// host function and raw cells all resolve.
TEST(IndicatorPrograms, BaseSeriesAndCatalogueProgramsRun)
{
    using namespace voridedeze::fml;
    using voridedeze::colour;
    using voridedeze::ProgramBuilder;
    // A program written into a fresh builder, with the op count the built context must report.
    struct Case {
        const char *name;
        std::function<void(ProgramBuilder &)> write;
        int outputs;
    };
    const std::vector<Case> cases = {
        {"KLINE", [](ProgramBuilder &b) {
             // The lets feed the underscore names, and only the DRAWKLINE draw is an op, which
             // gives the count of 1.
             b.let("_TS", TIMESTAMP);
             b.let("_OO", O);
             b.out(DRAWKLINE(H, O, L, C));
         }, 1},
        {"MLINE", [](ProgramBuilder &b) {
             b.out("分时价", H, colour(0xffffff) | voridedeze::nodraw());
             b.let("_TS", TIMESTAMP);
             b.let("_CC", DYNAINFO(3));
             b.let("_OO", H);
             b.out(DRAWKLINE(H, O, L, C), voridedeze::style(-11));
             b.out("均价", ZSTJJ, colour(0x2480d9));
             // The OPRENAME statement is run through exec and adds no op, so MLINE counts its
             // three outputs: the hidden line, the K-line draw and the second named line.
             b.exec(OPRENAME(STRCMP(CODE, text("1A0001")) || STRCMP(CODE, text("399001")), text("均价"), text("领先指数")));
         }, 3},
        {"MVOL", [](ProgramBuilder &b) {
             b.out("V", V, colour(0x2480d9) | voridedeze::nodraw());
             b.let("PH", REF(H, 1));
             // Three STICKLINEs split the volume bars by whether the high rises above, equals or
             // falls below the previous high; with V itself they make 4.
             b.out(STICKLINE(H > var("PH"), 0, V, 0.4, 0), colour(0x3d3dff));
             b.out(STICKLINE(H == var("PH"), 0, V, 0.4, 0), colour(0xffffff));
             b.out(STICKLINE(H < var("PH"), 0, V, 0.4, 0), colour(0x51c30f));
         }, 4},
        {"VOL", [](ProgramBuilder &b) {
             b.out("VOLUME", V, voridedeze::volstick());
             b.out("MAVOL1", MA(var("VOLUME"), 5));
             b.out("MAVOL2", MA(var("VOLUME"), 10));
         }, 3},
        {"MA2 with zero lengths", [](ProgramBuilder &b) {
             // MA1 to MA6 take lengths 5 to 30 and MA7 to MA10 take 0, so zero-length MA must
             // still build and run as ten outputs.
             for (int i = 1; i <= 10; ++i)
                 b.out(("MA" + std::to_string(i)).c_str(), MA(C, i <= 6 ? i * 5 : 0));
         }, 10},
        {"lower-case names", [](ProgramBuilder &b) {
             const Expr LC = var("LC");
             // Functions called by lower-case names must resolve; RSI is a let, so only RSIMA and
             // BBB count as outputs.
             b.let("LC", Expr::call("ref", {C, 1}));
             b.let("RSI", Expr::call("sma", {Expr::call("max", {C - LC, 0}), 144, 1}) /
                              Expr::call("sma", {Expr::call("abs", {C - LC}), 144, 1}) * 100);
             b.out("RSIMA", Expr::call("ma", {var("RSI"), 13}));
             b.out("BBB", 50);
         }, 2},
        {"ENE", [](ProgramBuilder &b) {
             const Expr MA10 = var("MA10");
             b.let("MA10", MA(C, 10));
             b.out("UP", MA10 * 1.11);
             b.out("DN", MA10 * 0.91, colour(0x00ffff));
             b.out("MID", (var("UP") + var("DN")) / 2, colour(0x0000ff));
         }, 3},
        {"signals", [](ProgramBuilder &b) {
             b.let("X", CROSS(MA(C, 5), MA(C, 10)));
             // Several signal functions are summed into one output only so that each of them must
             // resolve and run.
             b.out("N", BARSSINCEN(var("X"), 20) + BARSCOUNT(C) + FILTER(var("X"), 5) + LAST(C > O, 3, 1));
             b.out(DRAWTEXT(FILTERX(LONGCROSS(MA(C, 5), MA(C, 10), 3), 5), L, text("B")));
             b.out(DRAWICON(BACKSET(var("X"), 2), H, 1));
             // RGB(1, 2, 3) × 0 adds nothing to the value but still requires RGB to resolve.
             b.out("Z", ZIG(3, 5) + INTPART(C) + MOD(C, 2) + RGB(1, 2, 3) * 0 + BETWEEN(C, O, H) + DMA(C, 0.1));
             b.out(DRAWTEXT_FIX(ISLASTBAR, 0, 0, 0, STRCAT(text("DIF:"), CON2STR(C, 2))));
         }, 5},
    };
    const Bars bars = makeBars(200);
    // The host function writes 10 into args[0] as a one-value literal and reports 1.
    struct Dyna {
        static int call(void *, int, FmlArgument *const *args)
        {
            fml_argument_literal(args[0], 1);
            fml_argument_data(args[0], 1)[0] = 10.0f;
            return 1;
        }
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EngineHarness h;
        // DYNAINFO is registered on the harness's VM before the program is built, so MLINE's
        // DYNAINFO(3) resolves.
        fml_vm_reg_fn(h.vm(), nullptr, "DYNAINFO", Dyna::call, 1);
        feed(h, bars);
        h.setSeries("ZSTJJ", bars.c);
        // ZSTJJ reuses the close, TIMESTAMP is all ones, ISLASTBAR is 1 only on the last bar, and
        // CODE matches the first STRCMP in MLINE.
        h.setSeries("TIMESTAMP", Series(bars.c.size(), 1.0f));
        Series last(bars.c.size(), 0.0f);
        last.back() = 1.0f;
        h.setSeries("ISLASTBAR", last);
        h.setText("CODE", "1A0001");
        ProgramBuilder b(h.vm());
        c.write(b);
        // The builder must hold no error before take().
        ASSERT_TRUE(b.ok());
        h.adopt(b.take());
        ASSERT_TRUE(h.run()) << h.error();
        // fml_ctx_op_count with −1 must equal the count given by the case.
        EXPECT_EQ(fml_ctx_op_count(h.ctx(), -1), c.outputs);
    }
}
