// Every built-in proprietary formula builds, runs on a year of simulated
// daily bars (several seeds) with the plug-ins in place, and produces the
// outputs and drawings it promises; the formulas given almost whole are
// checked value by value.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "ChartRunner.h"
#include "DailyBars.h"
#include "Reference.h"
#include "formula/FormulaService.h"
#include "formula/FormulaSetUp.h"

namespace {

using formulatest::ChartRunner;

// One row of the parameterized table. Each output in outputs must give 250 values on every seed.
// It must also hold at least one valid, finite value unless it is listed in silent. Each drawings
// entry sets a minimum op count for one op type.
struct ProprietaryCase {
    const char* name;
    std::vector<const char*> outputs;  // named outputs, each a series per bar
    // The key is one of the op-type aliases defined below and the value is a floor that opCount
    // must reach on every seed; {LINE, 7} passes with seven or more line ops. Op types not listed
    // are not checked.
    std::map<int, int> drawings;       // FmlOpType -> at least this many
    // Entries are compared by content with the output names, so they must be spelled exactly as in
    // outputs. Listed outputs are still held to 250 values, but they may be invalid on every bar.
    std::vector<const char*> silent;   // outputs that may hold no value on a given year
};

// gtest uses this overload when printing a parameter, so failing cases are labelled by formula
// name rather than by a dump of the struct's bytes.
void PrintTo(const ProprietaryCase& c, std::ostream* os) { *os << c.name; }

// Short int aliases keep the table rows readable. They are the map keys handed to
// ChartRunner::opCount as its type argument.
const int LINE = FML_OPTYPE_LINE, STICK = FML_OPTYPE_STICK, NUMBER = FML_OPTYPE_NUMBER, TEXT = FML_OPTYPE_STRING,
          BAND = FML_OPTYPE_BAND, ICON = FML_OPTYPE_ICON, LITERAL = FML_OPTYPE_LITERAL_NUMBER,
          FIXTEXT = FML_OPTYPE_FIX_STRING, KLINE = FML_OPTYPE_K_LINE;

// 24 rows. The table-size test below only compares this count with the number of registered
// factories that have a non-empty functionId. Each row's name must match a registered formula
// exactly, or find fails in the parameterized test. A row with no outputs, such as BS决策, is
// checked on its drawings alone.
const ProprietaryCase kCases[] = {
    {"资金动向", {"机构买", "机构卖", "散户买", "散户卖", "强势", "拉升", "XG"},
     {{LINE, 7}, {STICK, 2}, {ICON, 2}, {FIXTEXT, 2}}, {}},
    {"分时决策", {"涨幅", "均线"}, {{LINE, 2}, {BAND, 1}, {STICK, 2}, {ICON, 2}, {TEXT, 2}}, {}},
    {"龙禅", {"大笔H", "大笔L", "线段H", "线段L"}, {{LINE, 4}}, {}},
    {"主升浪通道", {"UPBAND", "DNBAND"}, {{LINE, 2}, {STICK, 4}}, {}},
    {"大爆炸", {"EXT", "止损价"}, {{LINE, 2}, {STICK, 2}, {TEXT, 1}, {FIXTEXT, 1}}, {"EXT", "止损价"}},
    {"ENE轨道线", {"UP", "DN", "MID"}, {{LINE, 3}}, {}},
    {"操盘决策", {"超短期", "短期", "中期", "长期"}, {{LINE, 4}, {STICK, 6}}, {}},
    {"强者恒强", {"RSIMA", "BBB"}, {{LINE, 1}, {LITERAL, 1}}, {}},
    {"黄金交叉点", {"K", "D", "MM", "NN"}, {{LINE, 4}, {TEXT, 2}}, {"MM", "NN"}},
    {"新量", {"VVOL", "EXT"}, {{LINE, 2}, {STICK, 3}, {BAND, 1}}, {}},
    {"潜龙出海", {"MA23", "MA89", "龙线"}, {{LINE, 3}, {STICK, 2}}, {}},
    {"短金长银", {"MA89", "MA144"}, {{KLINE, 1}, {LINE, 2}, {STICK, 2}, {TEXT, 1}}, {}},
    {"BS决策", {}, {{TEXT, 2}}, {}},
    {"短金长银副图", {"VOLUME"}, {{LINE, 1}, {STICK, 2}}, {}},
    {"泽岐标", {"MA1", "趋势线"}, {{KLINE, 1}, {LINE, 2}, {NUMBER, 2}, {ICON, 2}}, {}},
    {"多空分界", {"多空分界", "分界差"}, {{LINE, 4}}, {}},
    {"泽岐标副图", {"BOLL", "UB", "LB"}, {{KLINE, 1}, {LINE, 3}, {ICON, 2}}, {}},
    {"缠论MACD", {"DIF", "DEF", "MACD", "累计面积"}, {{LINE, 4}, {STICK, 2}, {ICON, 2}, {TEXT, 2}}, {}},
    {"吻", {"J", "HH", "JJ", "Q", "MM", "RR", "SS", "XX", "PP"}, {{LINE, 9}}, {}},
    {"步步高升消费", {"BUYPOSITION3", "SELLPOSITION3"}, {{LINE, 2}, {STICK, 3}, {ICON, 2}}, {}},
    {"步步高升中证", {"BUYPOSITION3", "SELLPOSITION3"}, {{LINE, 2}, {STICK, 3}, {ICON, 2}}, {}},
    {"步步高升医药", {"BUYPOSITION3", "SELLPOSITION3"}, {{LINE, 2}, {STICK, 3}, {ICON, 2}}, {}},
    {"波段提醒", {"波段进场", "反弹进场", "超跌进场"}, {{LINE, 4}, {STICK, 3}}, {}},
    {"主力吸筹", {"主力吸筹"}, {{LINE, 1}, {STICK, 1}}, {}},
};

// A function-local static registry shared by every test in this file. The built-ins are registered
// only while its list is empty, so later calls return the same factories without registering them
// again.
formula::FormulaService& registry() {
    static formula::FormulaService instance;
    if (instance.formulas().empty()) formula::registerBuiltinFormulas(instance);
    return instance;
}

class ProprietaryFormulas : public ::testing::TestWithParam<ProprietaryCase> {};

TEST_P(ProprietaryFormulas, RunOnAYearOfDailyBars) {
    const ProprietaryCase& c = GetParam();
    // Lookup is by exact name; the ASSERT ends this case at once when no factory answers.
    const formula::FormulaFactoryPtr factory = registry().find(c.name);
    ASSERT_TRUE(factory);
    // One runner serves all four seeds. setBars replaces its bars each time, and a new formula is
    // created from chart.vm() for each seed.
    ChartRunner chart;
    for (unsigned seed : {11u, 12u, 13u, 14u}) {
        chart.setBars(formulatest::simulatedYear(seed));
        const formula::FormulaPtr f = factory->create(chart.vm());
        ASSERT_TRUE(f);
        // The runner's error text for this formula is streamed only when the run fails, next to
        // the seed that caused it.
        ASSERT_TRUE(chart.run(*f)) << "seed " << seed << ": " << chart.error(*f);
        for (const char* output : c.outputs) {
            const std::vector<float> values = ChartRunner::series(*f, output);
            // One value per bar; the simulated year always has 250 daily bars.
            ASSERT_EQ(values.size(), 250u) << output;
            int valid = 0;
            // A bar counts as valid only if it is neither FMLInvalidValue nor NaN or infinity.
            for (float v : values) valid += v != FMLInvalidValue && std::isfinite(v) ? 1 : 0;
            // std::find compares each const char* entry against the std::string, so the match is
            // by text, not by pointer.
            const bool mayBeSilent = std::find(c.silent.begin(), c.silent.end(), std::string(output)) != c.silent.end();
            if (!mayBeSilent) {
                EXPECT_GT(valid, 0) << output << " never has a value (seed " << seed << ")";
            }
        }
        // Each listed op type must reach its minimum on every seed, not just on one of them.
        for (const auto& [type, atLeast] : c.drawings)
            EXPECT_GE(ChartRunner::opCount(*f, type), atLeast) << "drawing type " << type;
    }
}

INSTANTIATE_TEST_SUITE_P(Year, ProprietaryFormulas, ::testing::ValuesIn(kCases));

// A factory with a non-empty functionId is counted as proprietary. Adding such a formula without a
// row in kCases makes this test fail, but only the totals are compared, not the names.
TEST(ProprietaryFormulaTable, EveryProprietaryFormulaHasACase) {
    size_t proprietary = 0;
    for (const formula::FormulaFactoryPtr& f : registry().formulas()) proprietary += f->functionId().empty() ? 0 : 1;
    EXPECT_EQ(proprietary, std::size(kCases));
}

// Without the plug-ins their formulas fail the run with a reason, and the
// others are not affected.
TEST(ProprietaryFormulaPlugins, MissingPlugInFailsOnlyTheFormulasThatNeedIt) {
    // Constructed with false, this runner works without the plug-ins described in the comment
    // above.
    ChartRunner chart(false);
    chart.setBars(formulatest::simulatedYear(21));
    // Each of these four formulas must fail its run, and its error text must contain "plug-in".
    for (const char* name : {"龙禅", "潜龙出海", "泽岐标", "泽岐标副图"}) {
        const formula::FormulaPtr f = registry().find(name)->create(chart.vm());
        EXPECT_FALSE(chart.run(*f)) << name;
        EXPECT_NE(chart.error(*f).find("plug-in"), std::string::npos) << chart.error(*f);
    }
    // A formula with no plug-in need must still run on the same runner, showing the failures above
    // stay local.
    const formula::FormulaPtr ene = registry().find("ENE轨道线")->create(chart.vm());
    EXPECT_TRUE(chart.run(*ene));
}

// Fails the moment one bar's validity differs from reference::has. Otherwise it compares values
// with a relative tolerance of 1e-4 times max(1, |expected|): an expected 250 allows 0.025 and an
// expected 0.3 allows 1e-4. An ASSERT failure here returns only from this helper, not from the
// calling test.
void expectSeries(const std::vector<float>& actual, const reference::Series& expected, const char* what) {
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (size_t i = 0; i < actual.size(); ++i) {
        ASSERT_EQ(actual[i] != FMLInvalidValue, reference::has(expected[i])) << what << " bar " << i;
        if (reference::has(expected[i])) {
            EXPECT_NEAR(actual[i], expected[i], 1e-4 * std::max(1.0, std::fabs(expected[i])));
        }
    }
}

// Copies each bar's close, in bar order, into a reference series for the reference functions.
reference::Series closes(const std::vector<formulatest::Bar>& bars) {
    reference::Series c;
    for (const formulatest::Bar& b : bars) c.push_back(b.close);
    return c;
}

TEST(ProprietaryFormulaValues, EnvelopeAroundTheTenDayAverage) {
    using namespace reference;
    ChartRunner chart;
    chart.setBars(formulatest::simulatedYear(31));
    const formula::FormulaPtr f = registry().find("ENE轨道线")->create(chart.vm());
    ASSERT_TRUE(chart.run(*f));
    const Series ma10 = ma(closes(chart.bars()), 10);
    expectSeries(ChartRunner::series(*f, "UP"), ma10 * 1.11, "UP");
    expectSeries(ChartRunner::series(*f, "DN"), ma10 * 0.91, "DN");
    // The middle line is the mean of the two bands: (1.11 + 0.91) / 2 = 1.01 times the ten-day
    // average.
    expectSeries(ChartRunner::series(*f, "MID"), (ma10 * 1.11 + ma10 * 0.91) / 2, "MID");
    // Colours are compared in the order opColours reports the ops.
    EXPECT_EQ(ChartRunner::opColours(*f), (std::vector<uint32_t>{0xFFFFFF, 0x00ffff, 0x0000ff}));
}

TEST(ProprietaryFormulaValues, StrongStaysStrongIsALongRsiAverage) {
    using namespace reference;
    ChartRunner chart;
    chart.setBars(formulatest::simulatedYear(32));
    const formula::FormulaPtr f = registry().find("强者恒强")->create(chart.vm());
    ASSERT_TRUE(chart.run(*f)) << chart.error(*f);
    const Series c = closes(chart.bars());
    const Series lc = ref(c, 1);
    // A 144-bar RSI: the weight-1 smoothed rise over the smoothed absolute move, times 100. If
    // every close rises, the two averages are equal and the result is 100.
    const Series rsi144 = sma(max(c - lc, 0), 144, 1) / sma(abs(c - lc), 144, 1) * 100;
    expectSeries(ChartRunner::series(*f, "RSIMA"), ma(rsi144, 13), "RSIMA");
    // BBB must be exactly 50 on all 250 bars, with no tolerance and no invalid bars.
    EXPECT_EQ(ChartRunner::series(*f, "BBB"), std::vector<float>(250, 50.0f));
}

TEST(ProprietaryFormulaValues, BullBearDivideSplitsOneLineByTheTenDayAverage) {
    using namespace reference;
    ChartRunner chart;
    chart.setBars(formulatest::simulatedYear(33));
    const formula::FormulaPtr f = registry().find("多空分界")->create(chart.vm());
    ASSERT_TRUE(chart.run(*f));
    const Series c = closes(chart.bars());
    // The divide line is the mean of the ten-day and seven-day averages of the close.
    const Series ha = (ma(c, 10) + ma(c, 7)) / 2;
    expectSeries(ChartRunner::series(*f, "多空分界"), ha, "多空分界");
    expectSeries(ChartRunner::series(*f, "分界差"), c - ha, "分界差");

    // Walks every op in sequence order. The ASSERT inside the loop requires each op to read back
    // as a line op.
    std::vector<FmlOpLine> lines;
    for (int i = 0; i < fml_ctx_op_count(f->context(), -1); ++i) {
        int type = 0;
        FmlOp op = nullptr;
        fml_ctx_op_seq_get(f->context(), i, &type, &op);
        FmlOpLine line{};
        ASSERT_TRUE(fml_ctx_op_line(f->context(), &line, op));
        lines.push_back(line);
    }
    // Four lines: the first two are drawn (green three wide, then blue) and the last two are
    // NODRAW. The NODRAW pair are the two named outputs checked above.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].head.color, 0x00ff00u);
    EXPECT_EQ(lines[1].head.color, 0x0000ffu);
    EXPECT_EQ(lines[0].head.thickness, 3.0f);
    EXPECT_EQ(lines[2].head.style, FML_STYLE_NODRAW);
    EXPECT_EQ(lines[3].head.style, FML_STYLE_NODRAW);
    const Series ma10 = ma(c, 10);
    for (size_t i = 9; i < c.size(); ++i) {
        const bool bear = c[i] <= ma10[i];
        EXPECT_EQ(lines[0].values[i] != FMLInvalidValue, bear) << i;
        EXPECT_EQ(lines[1].values[i] != FMLInvalidValue, !bear) << i;
    }
}

// The turns of the zig-zag are written under bottoms and over tops, and
// they alternate.
TEST(ProprietaryFormulaValues, BuySellMarksAlternateAtTheTurns) {
    ChartRunner chart;
    chart.setBars(formulatest::simulatedYear(34));
    const formula::FormulaPtr f = registry().find("BS决策")->create(chart.vm());
    ASSERT_TRUE(chart.run(*f));
    std::vector<std::pair<size_t, std::string>> marks;
    // Every op is read as a string op. Each bar with a valid price becomes a (bar, text) mark.
    for (int i = 0; i < fml_ctx_op_count(f->context(), -1); ++i) {
        int type = 0;
        FmlOp op = nullptr;
        fml_ctx_op_seq_get(f->context(), i, &type, &op);
        FmlOpString text{};
        ASSERT_TRUE(fml_ctx_op_string(f->context(), &text, op));
        for (size_t bar = 0; bar < 250; ++bar)
            if (text.prices[bar] != FMLInvalidValue) marks.emplace_back(bar, text.text);
    }
    // Sorting by bar then text puts the marks in time order, so alternation can be checked pair by
    // pair.
    std::sort(marks.begin(), marks.end());
    ASSERT_GE(marks.size(), 2u);
    // Two neighbouring marks may never carry the same text; on failure the later mark's bar is
    // reported.
    for (size_t i = 1; i < marks.size(); ++i) EXPECT_NE(marks[i].second, marks[i - 1].second) << marks[i].first;
    for (const auto& [bar, text] : marks) {
        const auto& b = chart.bars()[bar];
        const auto& before = chart.bars()[bar - 1];
        const auto& after = chart.bars()[bar + 1];
        // The comparisons use <= and >=, so a bar on a flat run counts as both a bottom and a top.
        const bool bottom = b.close <= before.close && b.close <= after.close;
        const bool top = b.close >= before.close && b.close >= after.close;
        // "*B" must sit on a local bottom; any other text must sit on a local top.
        EXPECT_TRUE(text == "*B" ? bottom : top) << text << " at " << bar;
    }
}

}  // namespace
