// The chart's own series ("KLINE", "SKLINE", "MLINE", "SMLINE", "MVOL",
// "分时成交"), default colours and the "_color" parameter a chart adds.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ChartRunner.h"
#include "DailyBars.h"
#include "formula/FormulaService.h"
#include "formula/FormulaSetUp.h"

namespace {

using formulatest::Bar;
using formulatest::ChartRunner;

// Every test shares one registry, built once for the suite. Each test gets its own ChartRunner.
class BaseSeries : public ::testing::Test {
protected:
    static void SetUpTestSuite() { formula::registerBuiltinFormulas(registry()); }
    // The function-local static is created on first use and outlives all tests.
    static formula::FormulaService& registry() {
        static formula::FormulaService instance;
        return instance;
    }
    // find is not checked, so name must be a registered formula. Each formula is created against
    // the runner's own VM.
    formula::FormulaPtr make(const char* name) { return registry().find(name)->create(chart.vm()); }

    // Minute bars: the price in every price field, the day's average in avg.
    static std::vector<Bar> minuteBars() {
        // There are 240 bars a minute apart. The price shifts by (i % 7) * 0.01 - (i % 3) * 0.02,
        // so bar 4 is 10.02. Volume cycles 100 .. 1100 over 11 bars, and the previous close stays
        // 9.95.
        std::vector<Bar> bars(240);
        for (size_t i = 0; i < bars.size(); ++i) {
            Bar& b = bars[i];
            b.time = 1700000000u + uint32_t(i) * 60u;
            b.open = b.high = b.low = b.close = 10.0f + float(i % 7) * 0.01f - float(i % 3) * 0.02f;
            b.avg = 10.0f + float(i) * 0.001f;
            b.vol = float(100 * (i % 11 + 1));
            b.pClose = 9.95f;
        }
        return bars;
    }

    static std::vector<std::string> names(const std::vector<FmlOutputEntry>& entries) {
        std::vector<std::string> out;
        for (const FmlOutputEntry& e : entries) out.push_back(e.name);
        return out;
    }

    // memcpy reads the float's raw bits. This lets a uint32 timestamp stored in a float cell be
    // compared exactly.
    static uint32_t bitsOf(float cell) {
        uint32_t bits;
        std::memcpy(&bits, &cell, sizeof bits);
        return bits;
    }

    // Walks the op sequence and reads the style of the first op of the given type. K-line ops and
    // other ops need different accessors. 12345 comes back when no op matches, so any expected
    // style then fails.
    static int32_t styleOfFirst(const formula::Formula& f, int type) {
        for (int i = 0; i < fml_ctx_op_count(f.context(), -1); ++i) {
            int t = 0;
            FmlOp op = nullptr;
            fml_ctx_op_seq_get(f.context(), i, &t, &op);
            if (t != type) continue;
            if (t == FML_OPTYPE_K_LINE) {
                FmlOpKLine r{};
                fml_ctx_op_k_line(f.context(), &r, op);
                return r.head.style;
            }
            FmlOpLine r{};
            fml_ctx_op_line(f.context(), &r, op);
            return r.head.style;
        }
        return 12345;
    }

    ChartRunner chart{false};
};

// KLINE and SKLINE differ only in style: 0 for KLINE and -9 for SKLINE. Both emit exactly one op,
// a K-line.
TEST_F(BaseSeries, KLineLeavesTimestampsAndOpensForTheChart) {
    chart.setBars(formulatest::simulatedYear(7, 30));
    for (const char* name : {"KLINE", "SKLINE"}) {
        const formula::FormulaPtr f = make(name);
        ASSERT_TRUE(chart.run(*f)) << name << ": " << chart.error(*f);
        const std::vector<float> ts = ChartRunner::series(*f, "_TS");
        const std::vector<float> oo = ChartRunner::series(*f, "_OO");
        ASSERT_EQ(ts.size(), 30u);
        for (size_t i = 0; i < ts.size(); ++i) {
            // Times above 2^24 cannot be held exactly as a float value. The series must therefore
            // carry the integer's bits, not a converted number.
            EXPECT_EQ(bitsOf(ts[i]), chart.bars()[i].time) << "timestamps travel bit for bit";
            EXPECT_EQ(oo[i], chart.bars()[i].open);
        }
        EXPECT_EQ(ChartRunner::opCount(*f, FML_OPTYPE_K_LINE), 1);
        EXPECT_EQ(ChartRunner::opCount(*f, -1), 1);
        EXPECT_EQ(styleOfFirst(*f, FML_OPTYPE_K_LINE), std::string(name) == "KLINE" ? 0 : -9);
        EXPECT_EQ(f->title(), std::string(name) + "()");
    }
}

// The second minute output is named 均价, except for 1A0001 and 399001, which get 领先指数.
TEST_F(BaseSeries, MinuteLineRenamesTheAverageForTheLeadingIndices) {
    chart.setBars(minuteBars());
    struct Case { const char* code; const char* average; };
    for (const Case& c : {Case{"600000", "均价"}, Case{"1A0001", "领先指数"}, Case{"399001", "领先指数"},
                          Case{"399006", "均价"}}) {
        chart.setCode(c.code);
        const formula::FormulaPtr f = make("MLINE");
        ASSERT_TRUE(chart.run(*f)) << chart.error(*f);
        EXPECT_EQ(names(ChartRunner::entries(*f, 10)), (std::vector<std::string>{"分时价", c.average})) << c.code;
    }
    // The code set last in the loop, 399006, is still in effect here.
    const formula::FormulaPtr f = make("MLINE");
    ASSERT_TRUE(chart.run(*f));
    EXPECT_EQ(styleOfFirst(*f, FML_OPTYPE_K_LINE), -11);
    // _CC carries the previous close on every bar, and _OO repeats the minute price.
    EXPECT_EQ(ChartRunner::series(*f, "_CC"), std::vector<float>(240, 9.95f));
    EXPECT_EQ(ChartRunner::series(*f, "_OO"), ChartRunner::series(*f, "分时价"));
    EXPECT_EQ(bitsOf(ChartRunner::series(*f, "_TS")[239]), chart.bars()[239].time);
    const std::vector<FmlOutputEntry> at = ChartRunner::entries(*f, 5);
    EXPECT_EQ(at[0].color, 0xffffffu);
    EXPECT_EQ(at[1].color, 0x2480d9u);
    EXPECT_FLOAT_EQ(at[1].value, chart.bars()[5].avg);
}

TEST_F(BaseSeries, OverlaidMinuteLineUsesTheOverlayStyle) {
    chart.setBars(minuteBars());
    const formula::FormulaPtr f = make("SMLINE");
    ASSERT_TRUE(chart.run(*f)) << chart.error(*f);
    EXPECT_EQ(styleOfFirst(*f, FML_OPTYPE_LINE), -8);
    EXPECT_EQ(ChartRunner::series(*f, "_CC")[0], 9.95f);
    EXPECT_EQ(ChartRunner::opColours(*f), std::vector<uint32_t>{0xffffffu});
}

// Both names build a hidden line and three sticks in four colours. Sticks are split by comparing
// each bar's high with the previous bar's.
TEST_F(BaseSeries, MinuteVolumeColoursSticksByThePreviousPrice) {
    chart.setBars(minuteBars());
    for (const char* name : {"MVOL", "分时成交"}) {
        const formula::FormulaPtr f = make(name);
        ASSERT_TRUE(chart.run(*f)) << chart.error(*f);
        EXPECT_EQ(ChartRunner::opColours(*f), (std::vector<uint32_t>{0x2480d9u, 0x3d3dffu, 0xffffffu, 0x51c30fu}));
        EXPECT_EQ(styleOfFirst(*f, FML_OPTYPE_LINE), FML_STYLE_NODRAW);
        ASSERT_EQ(ChartRunner::opCount(*f, FML_OPTYPE_STICK), 3);
        int type = 0;
        FmlOp op = nullptr;
        // The op at sequence index 1 is the first stick. Its condition is 1 exactly where the high
        // rises, and its price2 carries the bar's volume.
        fml_ctx_op_seq_get(f->context(), 1, &type, &op);
        FmlOpStick up{};
        ASSERT_TRUE(fml_ctx_op_stick(f->context(), &up, op));
        EXPECT_FLOAT_EQ(up.width, 0.4f);
        for (size_t i = 1; i < 240; ++i) {
            const bool rises = chart.bars()[i].high > chart.bars()[i - 1].high;
            EXPECT_EQ(up.condition[i] == 1.0f, rises) << i;
            EXPECT_EQ(up.price2[i], chart.bars()[i].vol);
        }
        // Bar 0 has no previous bar to compare with, so its condition is invalid.
        EXPECT_EQ(up.condition[0], FMLInvalidValue);
    }
}

// Colours are assigned by output position. MA starts at white, while MACD takes 0xff0000 first and
// then the same run. Building MA again after MACD must not continue where MACD left off.
TEST_F(BaseSeries, DefaultColoursFollowTheOutputOrderAndRepeatOnEveryBuild) {
    chart.setBars(formulatest::simulatedYear(3, 80));
    const formula::FormulaPtr ma = make("MA");
    const formula::FormulaPtr macd = make("MACD");
    const formula::FormulaPtr maAgain = make("MA");
    for (const formula::FormulaPtr& f : {ma, macd, maAgain}) ASSERT_TRUE(chart.run(*f));
    EXPECT_EQ(ChartRunner::opColours(*ma), (std::vector<uint32_t>{0xFFFFFF, 0x2480D9, 0xAD5BB5, 0x24B61D}));
    EXPECT_EQ(ChartRunner::opColours(*macd), (std::vector<uint32_t>{0xff0000, 0xFFFFFF, 0x2480D9, 0xAD5BB5}));
    EXPECT_EQ(ChartRunner::opColours(*maAgain), ChartRunner::opColours(*ma));

    // Every registered formula: two builds, the same colours.
    for (const formula::FormulaFactoryPtr& factory : registry().formulas()) {
        const formula::FormulaPtr first = factory->create(chart.vm());
        const formula::FormulaPtr second = factory->create(chart.vm());
        if (!chart.run(*first) || !chart.run(*second)) continue;  // plug-in formulas: see the proprietary tests
        EXPECT_EQ(ChartRunner::opColours(*first), ChartRunner::opColours(*second)) << factory->name();
    }
}

// MA2 has ten period parameters, the last four 0. All ten outputs still exist, and MA7 .. MA10
// hold only invalid values.
TEST_F(BaseSeries, ZeroDayAveragesOfMa2AreStillOutputs) {
    chart.setBars(formulatest::simulatedYear(5, 60));
    const formula::FormulaPtr f = make("MA2");
    EXPECT_EQ(f->title(), "MA2(5,10,20,60,120,250,0,0,0,0)");
    ASSERT_TRUE(chart.run(*f)) << chart.error(*f);
    const std::vector<FmlOutputEntry> entries = ChartRunner::entries(*f, 59);
    EXPECT_EQ(names(entries), (std::vector<std::string>{"MA1", "MA2", "MA3", "MA4", "MA5", "MA6", "MA7", "MA8", "MA9",
                                                        "MA10"}));
    // Outputs 6 .. 9 pair with parameters M7 .. M10, each checked to have been applied to the
    // engine as 0.
    for (int i = 6; i < 10; ++i) {
        EXPECT_EQ(entries[size_t(i)].value, FMLInvalidValue);
        const std::string param = "M" + std::to_string(i + 1);
        FmlArgument* arg = fml_get_static_argument(f->context(), param.c_str());
        ASSERT_NE(fml_argument_data_number(arg), nullptr) << param << " was applied";
        EXPECT_EQ(fml_argument_data_number(arg)[0], 0.0f);
    }
}

// What a chart does for an overlaid security: a "_color" parameter holding
// the overlay colour's bits, then the title and the parameters again.
TEST_F(BaseSeries, OverlayColourReachesTheEngineBitForBit) {
    chart.setBars(formulatest::simulatedYear(9, 20));
    const formula::FormulaPtr f = make("SKLINE");
    const uint32_t argb = 0xFF1E90FFu;  // opaque: a NaN pattern as a float
    // withBits stores the colour's bits in a float parameter. makeTitle runs after the push, and
    // the title stays SKLINE(), so _color is left out of it. applyParams then hands the parameter
    // to the engine.
    f->params().push_back(formula::FormulaParam::withBits("_color", argb));
    f->makeTitle();
    f->applyParams();
    EXPECT_EQ(f->title(), "SKLINE()");
    ASSERT_TRUE(chart.run(*f)) << chart.error(*f);
    FmlArgument* colour = fml_get_static_argument(f->context(), "_color");
    ASSERT_NE(fml_argument_data_number(colour), nullptr);
    // The bits are compared because the value is a NaN pattern and would never compare equal as a
    // float.
    EXPECT_EQ(bitsOf(fml_argument_data_number(colour)[0]), argb);
}

}  // namespace
