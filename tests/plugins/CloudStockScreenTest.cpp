/*
 * Tests the condition evaluator on one hand-built security and the screener on a synthetic source.
 * The fixture holds seven daily bars, oldest first, plus formula output series that line up with
 * them bar by bar. `valueAt` reads a field at an offset back from the latest bar (0 is the latest,
 * 1 the bar before), `holds` checks one condition and `matches` joins a strategy's conditions with
 * All or Any. The screener tests run two workers over a `SecuritySource`, checking that every
 * security is screened and that matches come back in ascending index order. They also check that
 * `cancel` called from inside `load` stops the run with `screened` equal to the number of loads.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <string>

#include "ConditionEvaluator.h"
#include "Screener.h"

namespace screening {
namespace {

// NaN marks a warm-up bar of an output series; the evaluator treats it as having no value, so any
// comparison against it fails, as the RSI case shows.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Seven daily bars. On the latest: close 11.66, up 10 % from 10.60; volume
// 1200 against an average of 400 over the five bars before (volume ratio
// 3); 1200 of 10000 float shares traded (turnover 12 %); 1e6 shares at
// 11.66 (market value 11.66e6). MACD.DIF crosses above MACD.DEA on the
// latest bar (-0.1 <= 0.0, then 0.2 > 0.1); KDJ.J crosses above 0.
SecurityData fixture() {
    SecurityData s;
    s.code = "600000";
    s.market = 1;
    const float closes[] = {10.0f, 10.5f, 10.2f, 10.8f, 11.0f, 10.6f, 11.66f};
    const float volumes[] = {100, 200, 300, 400, 500, 600, 1200};
    for (int i = 0; i < 7; ++i) {
        s.bars.push_back(DailyBar{20260601 + i, closes[i], closes[i], closes[i], closes[i], volumes[i], 0});
    }
    s.floatShares = 10000;
    s.totalShares = 1e6;
    s.blockIds = {880301, 880215};
    // Each output value sits at the same index as its bar. MA1 has three values against seven
    // bars, so it is not aligned and yields no value.
    s.outputs = {{"MACD", "DIF", {kNaN, kNaN, 0.3f, 0.1f, 0.0f, -0.1f, 0.2f}},
                 {"MACD", "DEA", {kNaN, kNaN, 0.2f, 0.1f, 0.05f, 0.0f, 0.1f}},
                 {"KDJ", "J", {50, 40, 30, 20, 10, -5, 3}},
                 {"RSI", "RSI1", {kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN}},
                 {"MA", "MA1", {1, 2, 3}}};
    return s;
}

Operand number(double v) { return Operand{OperandKind::Number, v, "", ""}; }
Operand field(OperandKind kind) { return Operand{kind, 0, "", ""}; }
Operand output(const char* formula, const char* name) { return Operand{OperandKind::FormulaOutput, 0, formula, name}; }
// The trailing empty list is the block ids. The block cases below fill it and leave both operands
// empty.
Condition condition(Operand left, Comparison comparison, Operand right) {
    return Condition{std::move(left), comparison, std::move(right), {}};
}

TEST(ConditionEvaluatorTest, FieldsOnTheLatestBarMatchHandComputedValues) {
    const SecurityData s = fixture();
    const struct {
        OperandKind kind;
        double expected;
    } cases[] = {{OperandKind::Close, 11.66},
                 {OperandKind::ChangePercent, 10.0},
                 {OperandKind::VolumeRatio, 3.0},
                 {OperandKind::TurnoverRate, 12.0},
                 {OperandKind::MarketValue, 11.66e6}};
    for (const auto& c : cases) {
        // Offset 0 is the latest bar, index 6 of the fixture.
        const auto value = ConditionEvaluator::valueAt(field(c.kind), s, 0);
        ASSERT_TRUE(value.has_value()) << int(c.kind);
        EXPECT_NEAR(*value, c.expected, std::fabs(c.expected) * 1e-5) << int(c.kind);
    }
    // The bar before: 10.60 is down 3.636 % from 11.00; 600 against 300.
    EXPECT_NEAR(*ConditionEvaluator::valueAt(field(OperandKind::ChangePercent), s, 1), -3.63636, 1e-4);
    EXPECT_NEAR(*ConditionEvaluator::valueAt(field(OperandKind::VolumeRatio), s, 1), 2.0, 1e-6);
    EXPECT_FALSE(ConditionEvaluator::valueAt(field(OperandKind::VolumeRatio), s, 2).has_value())
        << "only four bars before it";
}

// A cross needs left <= right on the bar before and left > right on the latest. J goes from -5 to
// 3, so it crosses 0 but not 3, since 3 > 3 fails. The change bound is 10.001 rather than 10
// because 11.66 / 10.60 in float need not come out at exactly 10. A block condition holds when any
// listed id is among the security's `blockIds`; 880215 is.
TEST(ConditionEvaluatorTest, ConditionsTable) {
    const SecurityData s = fixture();
    const struct {
        const char* what;
        Condition condition;
        bool expected;
    } cases[] = {
        {"DIF crosses above DEA", condition(output("MACD", "DIF"), Comparison::CrossesAbove, output("MACD", "DEA")), true},
        {"DIF does not cross below DEA", condition(output("MACD", "DIF"), Comparison::CrossesBelow, output("MACD", "DEA")), false},
        {"DIF > DEA", condition(output("MACD", "DIF"), Comparison::Greater, output("MACD", "DEA")), true},
        {"J crosses above 0", condition(output("KDJ", "J"), Comparison::CrossesAbove, number(0)), true},
        {"J crosses above 3 needs more than touching", condition(output("KDJ", "J"), Comparison::CrossesAbove, number(3)), false},
        {"J < 20", condition(output("KDJ", "J"), Comparison::Less, number(20)), true},
        {"volume ratio >= 3", condition(field(OperandKind::VolumeRatio), Comparison::GreaterOrEqual, number(3)), true},
        {"volume ratio > 3", condition(field(OperandKind::VolumeRatio), Comparison::Greater, number(3)), false},
        {"change <= 10", condition(field(OperandKind::ChangePercent), Comparison::LessOrEqual, number(10.001)), true},
        {"turnover > 12.5", condition(field(OperandKind::TurnoverRate), Comparison::Greater, number(12.5)), false},
        {"a warm-up NaN is no value", condition(output("RSI", "RSI1"), Comparison::Less, number(100)), false},
        {"an output not aligned with the bars", condition(output("MA", "MA1"), Comparison::Greater, number(0)), false},
        {"a missing output", condition(output("BOLL", "UB"), Comparison::Greater, number(0)), false},
        {"in one of the blocks", Condition{{}, Comparison::Greater, {}, {880999, 880215}}, true},
        {"in none of the blocks", Condition{{}, Comparison::Greater, {}, {880999}}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(ConditionEvaluator::holds(c.condition, s), c.expected) << c.what;
}

// All needs every condition and Any needs at least one. An empty Any list matches nothing.
TEST(ConditionEvaluatorTest, StrategiesJoinWithAndOrOr) {
    const SecurityData s = fixture();
    const Condition crossed = condition(output("MACD", "DIF"), Comparison::CrossesAbove, output("MACD", "DEA"));
    const Condition cheap = condition(field(OperandKind::Close), Comparison::Less, number(5));
    EXPECT_TRUE(ConditionEvaluator::matches(Strategy{"", "", Join::All, {crossed}}, s));
    EXPECT_FALSE(ConditionEvaluator::matches(Strategy{"", "", Join::All, {crossed, cheap}}, s));
    EXPECT_TRUE(ConditionEvaluator::matches(Strategy{"", "", Join::Any, {cheap, crossed}}, s));
    EXPECT_FALSE(ConditionEvaluator::matches(Strategy{"", "", Join::Any, {cheap}}, s));
    EXPECT_FALSE(ConditionEvaluator::matches(Strategy{"", "", Join::Any, {}}, s)) << "no conditions, no matches";

    SecurityData twoBars = s;
    twoBars.bars.erase(twoBars.bars.begin(), twoBars.bars.end() - 1);
    // Keeps only the latest bar and at most the last value of each output, so the cross has no bar
    // before it to compare against.
    for (auto& o : twoBars.outputs) o.values.erase(o.values.begin(), o.values.end() - std::min<size_t>(1, o.values.size()));
    EXPECT_FALSE(ConditionEvaluator::matches(Strategy{"", "", Join::All, {crossed}}, twoBars))
        << "a cross needs the bar before";
}

// Every third security matches (close 3 * k); `cancelAt` cancels the
// screener from inside the run when that security is loaded.
class CountingSource : public SecuritySource {
public:
    // `screener` must outlive the source; `load` calls its `cancel` when `index` equals
    // `cancelAt`.
    CountingSource(size_t total, Screener* screener, size_t cancelAt)
        : m_total(total), m_screener(screener), m_cancelAt(cancelAt) {}
    size_t count() const override { return m_total; }
    bool load(size_t index, const Strategy&, SecurityData& into) override {
        if (index == m_cancelAt) m_screener->cancel();
        // Multiples of three get close 30 and the rest close 1, so with `kAboveTwenty` exactly the
        // multiples of three can match.
        into.bars.assign(1, DailyBar{20260601, 0, 0, 0, index % 3 == 0 ? 30.0f : 1.0f, 0, 0});
        loads.fetch_add(1);
        // Indices 6, 13, 20, ... report failure. They still count as screened, but none of them
        // ever matches.
        return index % 7 != 6;  // some securities have no bars at all
    }
    // Atomic because both workers call `load` at the same time.
    std::atomic<size_t> loads{0};

private:
    size_t m_total;
    Screener* m_screener;
    size_t m_cancelAt;
};

const Strategy kAboveTwenty{"", "", Join::All,
                            {Condition{field(OperandKind::Close), Comparison::Greater, number(20), {}}}};

TEST(ScreenerTest, RunsEverySecurityOnTheWorkersAndAnswersMatchesInOrder) {
    Screener screener(2);
    // `size_t(-1)` is never a loaded index, so this run is never cancelled.
    CountingSource source(1000, &screener, size_t(-1));
    const Screener::Result result = screener.run(source, kAboveTwenty);
    EXPECT_FALSE(result.cancelled);
    EXPECT_EQ(result.screened, 1000u);
    size_t expected = 0;
    // A match is a multiple of three that `load` did not fail. 0 qualifies, and so does 999 (999 %
    // 7 is 5), which fixes the first and last matches.
    for (size_t i = 0; i < 1000; ++i) expected += (i % 3 == 0 && i % 7 != 6) ? 1 : 0;
    ASSERT_EQ(result.matches.size(), expected);
    for (size_t k = 1; k < result.matches.size(); ++k) EXPECT_LT(result.matches[k - 1], result.matches[k]);
    EXPECT_EQ(result.matches.front(), 0u);
    EXPECT_EQ(result.matches.back(), 999u);
}

TEST(ScreenerTest, CancelStopsTheRunMidway) {
    Screener screener(2);
    // Cancelling at index 50 of 100000 leaves most securities unloaded.
    CountingSource source(100000, &screener, 50);
    const Screener::Result result = screener.run(source, kAboveTwenty);
    EXPECT_TRUE(result.cancelled);
    EXPECT_LT(result.screened, 100000u);
    // Every call to `load` counts as screened, whether or not it returned data.
    EXPECT_EQ(result.screened, source.loads.load());
    // Whatever finished before the cancel still follows the close rule.
    for (size_t index : result.matches) EXPECT_EQ(index % 3, 0u);
}

}  // namespace
}  // namespace screening
