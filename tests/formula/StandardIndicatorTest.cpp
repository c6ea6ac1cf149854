// Each standard indicator, built from the registry and run through the real
// engine the way a chart runs it, against the textbook definitions of
// Reference.h on the indicator fixture (a suspension, a one-price day and
// doji days included).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ChartRunner.h"
#include "DailyBars.h"
#include "Reference.h"
#include "formula/FormulaService.h"
#include "formula/FormulaSetUp.h"

namespace {

using namespace reference;
using formulatest::Bar;
using formulatest::ChartRunner;

// Inputs copies the bar records into one Series per field, in bar order, so each reference formula
// can combine whole columns with the operators of Reference.h.
struct Inputs {
    Series C, H, L, O, V;
    explicit Inputs(const std::vector<Bar>& bars) {
        for (const Bar& b : bars) {
            C.push_back(b.close);
            H.push_back(b.high);
            L.push_back(b.low);
            O.push_back(b.open);
            V.push_back(b.vol);
        }
    }
};

// Where the nine-bar high equals the nine-bar low, the division by zero leaves no value, as on
// flat suspension bars; e.g. close 12, low 10, high 14 gives (12 - 10) / (14 - 10) * 100 = 50.
Series rsv(const Inputs& in, int n) { return (in.C - llv(in.L, n)) / (hhv(in.H, n) - llv(in.L, n)) * 100; }
// sma(x, 3, 1) is the recursion with a = 1/3, so K = RSV / 3 + 2 K' / 3, and it restarts at RSV
// itself on the first bar of each unbroken run of RSV values.
Series kLine(const Inputs& in) { return sma(rsv(in, 9), 3, 1); }
Series dLine(const Inputs& in) { return sma(kLine(in), 3, 1); }
// Both averages start at the first close, so DIF is 0 on bar 0 and has a value from bar 0 on,
// which is why the MACD cases expect firstValue 0.
Series dif(const Inputs& in) { return ema(in.C, 12) - ema(in.C, 26); }
Series dea(const Inputs& in) { return ema(dif(in), 9); }
// ref leaves bar 0 without a previous close, so every difference, and with it each RSI line, first
// has a value at bar 1; a zero denominator gives no value.
Series rsi(const Inputs& in, int n) {
    const Series lc = ref(in.C, 1);
    return sma(max(in.C - lc, 0), n, 1) / sma(abs(in.C - lc), n, 1) * 100;
}
// e.g. high 14, low 10, close 12 over the window gives 100 * 2 / 4 = 50.
Series wr(const Inputs& in, int n) { return 100 * (hhv(in.H, n) - in.C) / (hhv(in.H, n) - llv(in.L, n)); }
Series bias(const Inputs& in, int n) { return (in.C - ma(in.C, n)) / ma(in.C, n) * 100; }
Series typical(const Inputs& in) { return (in.H + in.L + in.C) / 3; }
// Both ma and avedev need 14 complete bars, so CCI first has a value at bar 13; a zero mean
// deviation leaves the bar without a value.
Series cci(const Inputs& in) {
    const Series t = typical(in);
    return (t - ma(t, 14)) / (0.015 * avedev(t, 14));
}
Series dmaDif(const Inputs& in) { return ma(in.C, 10) - ma(in.C, 50); }
// greater gives 1 or 0 only from bar 1 on, so the 12-bar count first completes at bar 12; e.g. 7
// rising closes in 12 give 7 / 12 * 100 = 58.33.
Series psy(const Inputs& in) { return count(greater(in.C, ref(in.C, 1)), 12) / 12 * 100; }
// stdev divides by n - 1, the sample deviation over 26 closes.
Series bollUpper(const Inputs& in) { return ma(in.C, 26) + 2 * stdev(in.C, 26); }
Series bollLower(const Inputs& in) { return ma(in.C, 26) - 2 * stdev(in.C, 26); }

struct IndicatorCase {
    const char* formula;
    const char* output;
    int firstValue;  // the first bar with a value: the warm-up ends here (-1: none)
    std::function<Series(const Inputs&)> expected;
    double tolerance;  // relative to max(1, |expected|)
};

// Lets gtest name a failing parameter as FORMULA.OUTPUT instead of dumping the struct's bytes.
void PrintTo(const IndicatorCase& c, std::ostream* os) { *os << c.formula << "." << c.output; }

const double kTight = 2e-5;
const double kLoose = 2e-4;  // ratios of small differences

// Each firstValue is the window length minus one, plus the warm-up of any input: PSYMA 12 + 5 =
// 17, DIFMA 49 + 9 = 58; ma with n = 0 returns no value on any bar, so MA7 and MA10 expect -1.
const IndicatorCase kCases[] = {
    {"VOL", "VOLUME", 0, [](const Inputs& in) { return in.V; }, kTight},
    {"VOL", "MAVOL1", 4, [](const Inputs& in) { return ma(in.V, 5); }, kTight},
    {"VOL", "MAVOL2", 9, [](const Inputs& in) { return ma(in.V, 10); }, kTight},
    {"MACD", "DIF", 0, dif, kLoose},
    {"MACD", "DEA", 0, dea, kLoose},
    {"MACD", "MACD", 0, [](const Inputs& in) { return (dif(in) - dea(in)) * 2; }, kLoose},
    {"BOLL", "BOLL", 25, [](const Inputs& in) { return ma(in.C, 26); }, kTight},
    {"BOLL", "UB", 25, bollUpper, kTight},
    {"BOLL", "LB", 25, bollLower, kTight},
    {"MBOLL", "UB", 25, bollUpper, kTight},
    {"MBOLL", "LB", 25, bollLower, kTight},
    {"KD", "K", 8, kLine, kLoose},
    {"KD", "D", 8, dLine, kLoose},
    {"KDJ", "K", 8, kLine, kLoose},
    {"KDJ", "J", 8, [](const Inputs& in) { return 3 * kLine(in) - 2 * dLine(in); }, kLoose},
    {"RSI", "RSI1", 1, [](const Inputs& in) { return rsi(in, 6); }, kLoose},
    {"RSI", "RSI2", 1, [](const Inputs& in) { return rsi(in, 12); }, kLoose},
    {"RSI", "RSI3", 1, [](const Inputs& in) { return rsi(in, 24); }, kLoose},
    {"WR", "WR1", 9, [](const Inputs& in) { return wr(in, 10); }, kLoose},
    {"WR", "WR2", 5, [](const Inputs& in) { return wr(in, 6); }, kLoose},
    {"BIAS", "BIAS1", 5, [](const Inputs& in) { return bias(in, 6); }, kLoose},
    {"BIAS", "BIAS2", 11, [](const Inputs& in) { return bias(in, 12); }, kLoose},
    {"BIAS", "BIAS3", 23, [](const Inputs& in) { return bias(in, 24); }, kLoose},
    {"CCI", "CCI", 13, cci, 2e-3},
    {"DMA", "DIF", 49, dmaDif, kLoose},
    {"DMA", "DIFMA", 58, [](const Inputs& in) { return ma(dmaDif(in), 10); }, kLoose},
    {"BRAR", "BR", 26,
     [](const Inputs& in) {
         // lc has no value at bar 0, so BR's 26-bar sums first complete at bar 26, one bar after
         // AR's at 25.
         const Series lc = ref(in.C, 1);
         return sum(max(in.H - lc, 0), 26) / sum(max(lc - in.L, 0), 26) * 100;
     },
     kTight},
    {"BRAR", "AR", 25, [](const Inputs& in) { return sum(in.H - in.O, 26) / sum(in.O - in.L, 26) * 100; }, kTight},
    {"PSY", "PSY", 12, psy, kTight},
    {"PSY", "PSYMA", 17, [](const Inputs& in) { return ma(psy(in), 6); }, kTight},
    {"MA", "MA1", 4, [](const Inputs& in) { return ma(in.C, 5); }, kTight},
    {"MA", "MA2", 9, [](const Inputs& in) { return ma(in.C, 10); }, kTight},
    {"MA", "MA3", 19, [](const Inputs& in) { return ma(in.C, 20); }, kTight},
    {"MA", "MA4", 59, [](const Inputs& in) { return ma(in.C, 60); }, kTight},
    {"MA2", "MA5", 119, [](const Inputs& in) { return ma(in.C, 120); }, kTight},
    {"MA2", "MA6", -1, [](const Inputs& in) { return ma(in.C, 250); }, kTight},
    {"MA2", "MA7", -1, [](const Inputs& in) { return ma(in.C, 0); }, kTight},
    {"MA2", "MA10", -1, [](const Inputs& in) { return ma(in.C, 0); }, kTight},
    {"BBI", "BBI", 23,
     [](const Inputs& in) { return (ma(in.C, 3) + ma(in.C, 6) + ma(in.C, 12) + ma(in.C, 24)) / 4; }, kTight},
    {"EXPMA", "EXP1", 0, [](const Inputs& in) { return ema(in.C, 12); }, kTight},
    {"EXPMA", "EXP2", 0, [](const Inputs& in) { return ema(in.C, 50); }, kTight},
};

// One registry serves every parameter: a function-local static, filled with the built-in formulas
// once before the suite's first test runs.
class StandardIndicators : public ::testing::TestWithParam<IndicatorCase> {
protected:
    static void SetUpTestSuite() { formula::registerBuiltinFormulas(registry()); }
    static formula::FormulaService& registry() {
        static formula::FormulaService instance;
        return instance;
    }
};

// Presence must match on every bar, warm-up included, before any value is compared, and the first
// bar with a value must be the case's firstValue.
TEST_P(StandardIndicators, MatchReferenceIncludingWarmUp) {
    const IndicatorCase& c = GetParam();
    ChartRunner chart(false);
    chart.setBars(formulatest::indicatorFixture());
    // find gives a null factory for an unregistered name, which the assertion turns into a failure
    // before create.
    const formula::FormulaFactoryPtr factory = registry().find(c.formula);
    ASSERT_TRUE(factory);
    const formula::FormulaPtr instance = factory->create(chart.vm());
    ASSERT_TRUE(instance);
    ASSERT_TRUE(chart.run(*instance)) << chart.error(*instance);

    const std::vector<float> actual = ChartRunner::series(*instance, c.output);
    // The reference reads chart.bars(), so both sides see the bars the chart actually holds.
    const Series expected = c.expected(Inputs(chart.bars()));
    ASSERT_EQ(actual.size(), expected.size());
    int firstActual = -1;
    for (size_t i = 0; i < actual.size(); ++i) {
        // FMLInvalidValue marks no value in the engine's float output, as NaN does in Reference.h.
        const bool actualHas = actual[i] != FMLInvalidValue;
        if (actualHas && firstActual < 0) firstActual = int(i);
        // An assertion, so a warm-up off by one stops at the first differing bar and names it.
        ASSERT_EQ(actualHas, has(expected[i])) << "bar " << i << " expected " << expected[i];
        if (actualHas) {
            EXPECT_NEAR(actual[i], expected[i], c.tolerance * std::max(1.0, std::fabs(expected[i]))) << "bar " << i;
        }
    }
    // firstActual stays -1 when no bar has a value, matching the cases that expect none.
    EXPECT_EQ(firstActual, c.firstValue);
}

INSTANTIATE_TEST_SUITE_P(Fixture, StandardIndicators, ::testing::ValuesIn(kCases));

// The suspension (bars 60..74, one price) leaves the 9-day range empty from
// bar 68: RSV has no value there, and K starts again at RSV when trading
// resumes.
TEST(StandardIndicatorEdges, StochasticRestartsAfterASuspension) {
    // A plain TEST has no suite fixture, so it builds and fills its own registry.
    formula::FormulaService registry;
    formula::registerBuiltinFormulas(registry);
    ChartRunner chart(false);
    chart.setBars(formulatest::indicatorFixture());
    const formula::FormulaPtr kd = registry.find("KD")->create(chart.vm());
    ASSERT_TRUE(chart.run(*kd));
    const std::vector<float> rsvValues = ChartRunner::series(*kd, "RSV");
    const std::vector<float> k = ChartRunner::series(*kd, "K");
    // The window ending at bar 67 still reaches bar 59, before the one-price run, so its range is
    // not empty.
    EXPECT_NE(k[67], FMLInvalidValue);
    for (int i = 68; i <= 74; ++i) EXPECT_EQ(k[size_t(i)], FMLInvalidValue) << i;
    // The window ending at bar 75 reaches a traded bar again, so RSV returns and K restarts equal
    // to it.
    EXPECT_FLOAT_EQ(k[75], rsvValues[75]);
}

// Bars 0..5 closing 10..15: a hand-worked three-day average.
TEST(StandardIndicatorEdges, HandWorkedMovingAverage) {
    formula::FormulaService registry;
    formula::registerBuiltinFormulas(registry);
    ChartRunner chart(false);
    std::vector<Bar> bars(6);
    for (int i = 0; i < 6; ++i) bars[size_t(i)].open = bars[size_t(i)].high = bars[size_t(i)].low = bars[size_t(i)].close = 10.0f + i;
    chart.setBars(bars);
    const formula::FormulaFactoryPtr factory = registry.find("MA");
    // Written before create, so the three-day period is in place when the instance is made.
    factory->params()[0].value = 3;
    const formula::FormulaPtr ma = factory->create(chart.vm());
    ASSERT_TRUE(chart.run(*ma));
    const float n = FMLInvalidValue;
    // Bars 0 and 1 have no full window; bar 2 gives (10 + 11 + 12) / 3 = 11, and so on up to 14.
    EXPECT_EQ(ChartRunner::series(*ma, "MA1"), (std::vector<float>{n, n, 11, 12, 13, 14}));
    EXPECT_EQ(ChartRunner::series(*ma, "MA2"), (std::vector<float>(6, n)));  // 10 days
}

}  // namespace
