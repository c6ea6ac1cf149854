// The chip calculation over small hand-worked series and against the
// reference calculation of ChipReference.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "ChipReference.h"
#include "chip/ChipCalculation.h"

using namespace chipref;

namespace {

// Builds the bars from the tick rows, sets the code info before binding the bars, and sets the
// count only after the bars are bound, since count is limited by the bars (see
// NoBarsGiveZeroResults). It then recalculates, so every result is ready when the constructor
// returns.
struct Fixture {
    Fixture(const std::vector<TickBar>& ticks, int decimals, int type = ChipCalculation::Plain)
        : bars(barsOf(ticks, decimals)) {
        calc.setCodeInfo(infoWith(decimals));
        calc.setBars(&bars);
        calc.setCount(int(bars.size()));
        calc.setChipType(type);
        calc.recalculate();
    }
    // Declared before calc, so bars is built in the initializer list before the constructor body
    // passes its address to calc.
    KDataSet bars;
    ChipCalculation calc;
};

// Compares every result with exact zero, which also fails on NaN, since NaN never compares equal.
void expectAllResultsZero(const ChipCalculation& calc) {
    EXPECT_EQ(calc.total(), 0.0);
    EXPECT_EQ(calc.profit(), 0.0);
    EXPECT_EQ(calc.profitRatio(), 0.0);
    EXPECT_EQ(calc.averageCost(), 0.0f);
    EXPECT_EQ(calc.p05(), 0.0f);
    EXPECT_EQ(calc.p95(), 0.0f);
    EXPECT_EQ(calc.p15(), 0.0f);
    EXPECT_EQ(calc.p85(), 0.0f);
    EXPECT_EQ(calc.concentration90(), 0.0f);
    EXPECT_EQ(calc.concentration70(), 0.0f);
    EXPECT_EQ(calc.profitRatioAt(10.0), 0.0);
}

// Five bars on a 0.01 grid, worked by hand:
//   bar  low    high   close  lots  turnover  ticks  weight (newest first)
//   0    10.00  10.04  10.02  100   10 %      5      100 * 100 * 0.15   = 1500
//   1    10.02  10.03  10.03  200   20 %      2      200 * 100 * 0.1875 = 3750
//   2    10.05  10.05  10.05   50   50 %      1       50 * 100 * 0.375  = 1875
//   3    10.01  10.03  10.02  100   25 %      3      100 * 100 * 0.5    = 5000
//   4    10.03  10.08  10.05   60   50 %      6       60 * 100 * 1      = 6000
// (what is left after each bar: 1, then * 0.5, * 0.75, * 0.5, * 0.8.)
// Buckets 10.00 .. 10.08: bar 0 puts 1/4, 1/2, 1/4 on 10.01 .. 10.03; bar 1
// halves on 10.02 and 10.03; bar 2 all on 10.05; bar 3 all on 10.02; bar 4
// 1/6, 2/6, 2/6, 1/6 on 10.04 .. 10.07.
const std::vector<TickBar> kFiveBars = {
    {1000, 1004, 1002, 100, 10}, {1002, 1003, 1003, 200, 20}, {1005, 1005, 1005, 50, 50},
    {1001, 1003, 1002, 100, 25}, {1003, 1008, 1005, 60, 50}};

TEST(ChipCalculation, FiveBarsWorkedByHand) {
    Fixture f(kFiveBars, 2);
    const ChipCalculation& c = f.calc;
    // Newest first, so bar 4's 6000 comes first and bar 0's 1500 last, matching the table above.
    const std::vector<double> weights = {6000, 5000, 1875, 3750, 1500};
    ASSERT_EQ(c.weights().size(), weights.size());
    for (size_t i = 0; i < weights.size(); ++i)
        EXPECT_NEAR(c.weights()[i], weights[i], 1e-9) << "weight " << i;
    // Bucket 10.02 collects 1500 / 2 from bar 0, 3750 / 2 from bar 1 and all 5000 from bar 3: 750
    // + 1875 + 5000 = 7625.
    const std::vector<double> buckets = {0, 375, 7625, 2250, 1000, 3875, 2000, 1000, 0};
    ASSERT_EQ(c.buckets().size(), buckets.size());
    for (size_t j = 0; j < buckets.size(); ++j)
        EXPECT_NEAR(c.buckets()[j], buckets[j], 1e-9) << "bucket " << j;
    EXPECT_FLOAT_EQ(c.lowest(), 10.00f);
    EXPECT_FLOAT_EQ(c.highest(), 10.08f);
    // The sum of the weights: 1500 + 3750 + 1875 + 5000 + 6000.
    EXPECT_NEAR(c.total(), 18125.0, 1e-9);
    // Close 10.05: the buckets 10.00 .. 10.04 are in profit.
    EXPECT_NEAR(c.profit(), 11250.0, 1e-9);
    // 11250 / 18125 ≈ 0.62069.
    EXPECT_NEAR(c.profitRatio(), 0.6206897, 1e-7);
    // (10.01 * 375 + 10.02 * 7625 + ... + 10.07 * 1000) / 18125
    EXPECT_NEAR(c.averageCost(), 10.0357241, 1e-5);
    // Running shares 0.021, 0.441, 0.566, 0.621, 0.834, 0.945, 1.
    EXPECT_FLOAT_EQ(c.p05(), 10.02f);
    EXPECT_FLOAT_EQ(c.p15(), 10.02f);
    EXPECT_FLOAT_EQ(c.p85(), 10.06f);
    EXPECT_FLOAT_EQ(c.p95(), 10.07f);
    // (p95 - p05) / (p95 + p05) = (10.07 - 10.02) / 20.09; concentration70 uses p15 and p85 the
    // same way.
    EXPECT_NEAR(c.concentration90(), 0.05 / 20.09, 1e-6);
    EXPECT_NEAR(c.concentration70(), 0.04 / 20.08, 1e-6);
    // Below 10.035: 10.00 .. 10.03.
    EXPECT_NEAR(c.profitRatioAt(10.035), 10250.0 / 18125.0, 1e-9);
    // A price below every bucket has no chips under it and gives 0; a price above every bucket
    // gives 1.
    EXPECT_EQ(c.profitRatioAt(9.0), 0.0);
    EXPECT_NEAR(c.profitRatioAt(11.0), 1.0, 1e-12);
    EXPECT_FLOAT_EQ(c.referenceClose(), 10.05f);
    // The close, 10.05, is the sixth tick from 10.00, so its bucket index is 5.
    EXPECT_EQ(c.closeBucket(), 5);
}

TEST(ChipCalculation, AnEarlierReferenceBarUsesOnlyTheBarsUpToIt) {
    Fixture f(kFiveBars, 2);
    // Only bars 0 and 1 count now, so bar 1 is the newest and its 20 % turnover leaves bar 0 with
    // 100 * 100 * 0.8.
    f.calc.setCount(2);
    f.calc.recalculate();
    // Bar 1 keeps everything (nothing after it); bar 0 keeps 80 %.
    EXPECT_EQ(f.calc.weights(), (std::vector<double>{20000, 8000}));
    EXPECT_NEAR(f.calc.total(), 28000.0, 1e-9);
    EXPECT_FLOAT_EQ(f.calc.highest(), 10.04f);
    // Bars 0 and 1 span 10.00 .. 10.04, five ticks.
    EXPECT_EQ(f.calc.buckets().size(), 5u);
}

struct DecayCase {
    const char* name;
    std::vector<TickBar> bars;
    std::vector<double> weights;  // newest first
};

class ChipDecay : public ::testing::TestWithParam<DecayCase> {};

// Checks the expected weights, and that no bucket goes negative and the buckets add up to the
// total.
TEST_P(ChipDecay, WeighsOlderBarsByLaterTurnover) {
    const DecayCase& dc = GetParam();
    Fixture f(dc.bars, 2);
    ASSERT_EQ(f.calc.weights().size(), dc.weights.size());
    for (size_t i = 0; i < dc.weights.size(); ++i)
        EXPECT_NEAR(f.calc.weights()[i], dc.weights[i], 1e-9) << "weight " << i;
    double sum = 0.0;
    for (double b : f.calc.buckets()) {
        EXPECT_GE(b, 0.0);
        sum += b;
    }
    EXPECT_NEAR(f.calc.total(), sum, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Turnover, ChipDecay,
    ::testing::Values(
        DecayCase{"TenPercentKeepsNinety", {{1000, 1000, 1000, 100, 5}, {1001, 1001, 1001, 100, 10}}, {10000, 9000}},
        DecayCase{"NoTurnoverRateErasesOlderBars", {{1000, 1000, 1000, 100, 5}, {1001, 1001, 1001, 100, 0}},
                  {10000, 0}},
        DecayCase{"FullTurnoverErasesOlderBars", {{1000, 1000, 1000, 100, 5}, {1001, 1001, 1001, 100, 100}},
                  {10000, 0}},
        // Bad data above 100 % must not turn older chips negative.
        DecayCase{"TurnoverAboveAllIsAll", {{1000, 1000, 1000, 100, 5}, {1001, 1001, 1001, 100, 180}}, {10000, 0}},
        // A suspended day trades nothing and changes no holder.
        DecayCase{"ADayWithoutVolumeKeepsOlderBars",
                  {{1000, 1000, 1000, 100, 5}, {1000, 1000, 1000, 0, 0}, {1001, 1001, 1001, 100, 10}},
                  {10000, 0, 9000}}),
    [](const ::testing::TestParamInfo<DecayCase>& info) { return std::string(info.param.name); });

TEST(ChipCalculation, BarsWithoutVolumeGiveZeroResultsNotNaN) {
    Fixture f({{1000, 1010, 1005, 0, 0}, {1002, 1008, 1004, 0, 0}}, 2);
    // No bar has volume, yet the buckets still span 10.00 .. 10.10, eleven ticks.
    EXPECT_EQ(f.calc.buckets().size(), 11u);
    expectAllResultsZero(f.calc);
}

TEST(ChipCalculation, BarsOfOnePriceMakeOneBucket) {
    // Newest first: 200 * 100 = 20000; 300 * 100 * 0.9 = 27000; 100 * 100 * 0.81 = 8100.
    Fixture f({{1000, 1000, 1000, 100, 10}, {1000, 1000, 1000, 300, 10}, {1000, 1000, 1000, 200, 10}}, 2);
    ASSERT_EQ(f.calc.buckets().size(), 1u);
    EXPECT_NEAR(f.calc.total(), 20000 + 27000 + 8100, 1e-9);
    EXPECT_EQ(f.calc.profit(), 0.0) << "the close's own bucket is not in profit";
    EXPECT_FLOAT_EQ(f.calc.averageCost(), 10.0f);
    EXPECT_FLOAT_EQ(f.calc.p05(), 10.0f);
    EXPECT_FLOAT_EQ(f.calc.p95(), 10.0f);
    // p05 and p95 are the same price, so the concentration is zero.
    EXPECT_EQ(f.calc.concentration90(), 0.0f);
    EXPECT_EQ(f.calc.concentration70(), 0.0f);
}

// 9.98 .. 10.02 close 10.00: shares 0, 1/4, 1/2, 1/4, 0.
TEST(ChipCalculation, SingleBar) {
    // 40 lots of 100 give 4000, spread 1/4, 1/2, 1/4 over the three inner ticks; the edge ticks
    // 9.98 and 10.02 stay empty.
    Fixture f({{998, 1002, 1000, 40, 3}}, 2);
    EXPECT_EQ(f.calc.weights(), std::vector<double>{4000});
    EXPECT_EQ(f.calc.buckets(), (std::vector<double>{0, 1000, 2000, 1000, 0}));
    // Only the 9.99 bucket lies below the close: 1000 / 4000.
    EXPECT_NEAR(f.calc.profitRatio(), 0.25, 1e-12);
    EXPECT_NEAR(f.calc.averageCost(), 10.00, 1e-5);
    EXPECT_FLOAT_EQ(f.calc.p05(), 9.99f);
    EXPECT_FLOAT_EQ(f.calc.p15(), 9.99f);
    EXPECT_FLOAT_EQ(f.calc.p85(), 10.01f);
    EXPECT_FLOAT_EQ(f.calc.p95(), 10.01f);
}

TEST(ChipCalculation, NoBarsGiveZeroResults) {
    KDataSet none;
    ChipCalculation calc;
    calc.setBars(&none);
    // Setting a count of 5 over no bars leaves the count at 0.
    calc.setCount(5);
    EXPECT_EQ(calc.count(), 0);
    calc.recalculate();
    EXPECT_TRUE(calc.buckets().empty());
    expectAllResultsZero(calc);
    // A calculation that was never given bars also recalculates to all-zero results.
    ChipCalculation unbound;
    unbound.recalculate();
    expectAllResultsZero(unbound);
}

// 0.53f times 100 is 52.99999..: the price must still land on tick 53.
TEST(ChipCalculation, PricesLandOnTheirOwnTick) {
    Fixture f({{52, 52, 52, 10, 1}, {53, 53, 53, 10, 1}, {57, 57, 57, 10, 1}, {29, 29, 29, 10, 1}}, 2);
    // The ticks run from 29 to 57, so there are 57 - 29 + 1 = 29 buckets.
    ASSERT_EQ(f.calc.buckets().size(), 29u);  // 0.29 .. 0.57
    EXPECT_GT(f.calc.buckets()[53 - 29], 0.0);
    EXPECT_GT(f.calc.buckets()[57 - 29], 0.0);
    // Index 25 is tick 54, which no bar touches.
    EXPECT_EQ(f.calc.buckets()[52 - 29 + 2], 0.0);
    EXPECT_NEAR(f.calc.bucketPrice(53 - 29), 0.53, 1e-12);
    // The float 0.53f maps to index 24, tick 53, not to tick 52.
    EXPECT_EQ(f.calc.bucketOf(0.53f), 53 - 29);
}

// A long history whose close sits 9,000 ticks above the lowest low: the
// close's own bucket must still be the first one not in profit.
TEST(ChipCalculation, TheCloseSplitHoldsFarFromTheLowestLow) {
    Fixture f({{1000, 1000, 1000, 10, 1}, {9999, 10001, 10000, 10, 1}}, 2);
    const int close = f.calc.closeBucket();
    // 10000 - 1000 = 9000 ticks above the lowest low.
    EXPECT_EQ(close, 9000);
    // Only the lowest bucket and the bucket just under the close count as profit.
    EXPECT_NEAR(f.calc.profit(), f.calc.buckets()[0] + f.calc.buckets()[size_t(close - 1)], 1e-9);
    EXPECT_NEAR(f.calc.profitRatioAt(100.0), f.calc.profit() / f.calc.total(), 1e-12);
}

// Random walks at two and three decimals against the reference.
class ChipAgainstReference : public ::testing::TestWithParam<int> {};

TEST_P(ChipAgainstReference, MatchesTheReference) {
    const int decimals = GetParam();
    const double scale = std::pow(10.0, decimals);
    // A fixed seed per decimals value keeps the walk the same on every run.
    std::mt19937 random(20240101u + unsigned(decimals));
    std::uniform_int_distribution<int> step(-40, 40), range(0, 60), lots(0, 5000), turnover(0, 800);
    std::vector<TickBar> bars;
    int close = decimals == 2 ? 2000 : 1500;  // 20.00 yuan; a fund at 1.500
    for (int i = 0; i < 400; ++i) {
        // Closes are floored at 100 ticks, so the walk never reaches zero or below.
        close = std::max(close + step(random), 100);
        const int low = close - range(random), high = close + range(random);
        // Turnover runs from 0 to 8 percent in hundredths; lots may be zero.
        bars.push_back({low, high, close, double(lots(random)), turnover(random) / 100.0});
    }
    bars[37].vol = 0;  // a suspended day
    Fixture f(bars, decimals);
    // The same fixture is recalculated for the full history, a middle count and three bars.
    for (int n : {400, 250, 3}) {
        f.calc.setCount(n);
        f.calc.recalculate();
        const Chips chips = chipsOf(bars, n, 0, n);
        const Results want = resultsOf(chips, bars[size_t(n - 1)].close, scale);
        // lowTick is the first tick in the reference chips and highTick the highest high of the
        // first n bars; the bucket count must span them.
        const int lowTick = chips.byTick.begin()->first;
        double highTick = lowTick;
        for (int i = 0; i < n; ++i)
            highTick = std::max(highTick, double(bars[size_t(i)].high));
        ASSERT_EQ(f.calc.buckets().size(), size_t(highTick - lowTick + 1)) << "n " << n;
        for (const auto& [tick, value] : chips.byTick)
            ASSERT_NEAR(f.calc.buckets()[size_t(tick - lowTick)], value, 1e-9 * want.total) << "tick " << tick;
        EXPECT_NEAR(f.calc.total(), want.total, 1e-9 * want.total);
        EXPECT_NEAR(f.calc.profit(), want.profit, 1e-9 * want.total);
        EXPECT_NEAR(f.calc.averageCost(), want.averageCost, 1e-5 * want.averageCost);
        EXPECT_FLOAT_EQ(f.calc.p05(), float(want.p05 / scale));
        EXPECT_FLOAT_EQ(f.calc.p95(), float(want.p95 / scale));
        EXPECT_FLOAT_EQ(f.calc.p15(), float(want.p15 / scale));
        EXPECT_FLOAT_EQ(f.calc.p85(), float(want.p85 / scale));
        // The midpoint of p15 and p85 plus half a tick, so the price falls between ticks.
        const double mid = (want.p15 + want.p85) / 2.0 + 0.5;
        EXPECT_NEAR(f.calc.profitRatioAt(mid / scale), shareBelow(chips, mid), 1e-9);
    }
}

// Names the instances Decimals2 and Decimals3.
INSTANTIATE_TEST_SUITE_P(Decimals, ChipAgainstReference, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Decimals" + std::to_string(info.param);
                         });

// Twelve one-tick bars of 100 lots, each turning over half: bar i from the
// newest weighs 10000 / 2^i. Five newest: 19375; ten: 19980.46875; all
// twelve: 19995.1171875.
std::vector<TickBar> halvingBars(int count) {
    // Each bar has its own tick, ascending from 1000, with 100 lots and 50 % turnover.
    std::vector<TickBar> bars;
    for (int i = 0; i < count; ++i)
        bars.push_back({1000 + i, 1000 + i, 1000 + i, 100, 50});
    return bars;
}

double sumOf(const std::vector<double>& v) {
    double s = 0.0;
    for (double x : v)
        s += x;
    return s;
}

TEST(ChipPeriods, WithinTableHoldsTheNewestBars) {
    const std::vector<TickBar> ticks = halvingBars(12);
    Fixture f(ticks, 2, ChipCalculation::Within);
    const ChipPeriodTable* table = f.calc.activeTable();
    ASSERT_EQ(table, &f.calc.withinTable());
    const std::vector<int> order = {100, 60, 30, 20, 10, 5};
    // Periods of 20 or more bars cover all twelve bars, so they hold the full sum; ten bars hold
    // 19980.46875 and five hold 19375.
    const std::vector<double> sums = {19995.1171875, 19995.1171875, 19995.1171875, 19995.1171875, 19980.46875, 19375};
    ASSERT_EQ(table->size(), order.size());
    for (size_t k = 0; k < order.size(); ++k) {
        const ChipPeriod& row = (*table)[k];
        EXPECT_EQ(row.period, order[k]);
        EXPECT_NEAR(row.sum, sums[k], 1e-9) << "period " << row.period;
        ASSERT_EQ(row.snapshot.size(), f.calc.buckets().size());
        // Each snapshot is a full copy of the buckets, and its contents add up to the row's sum.
        EXPECT_NEAR(sumOf(row.snapshot), row.sum, 1e-9);
    }
    // The five-bar snapshot holds exactly the chips of bars 7 .. 11.
    const Chips newest = chipsOf(ticks, 12, 7, 12);
    // Row 5 is the five-bar period, the last in the Within order.
    const std::vector<double>& five = (*table)[5].snapshot;
    for (size_t j = 0; j < five.size(); ++j) {
        const auto it = newest.byTick.find(1000 + int(j));
        EXPECT_NEAR(five[j], it == newest.byTick.end() ? 0.0 : it->second, 1e-9) << "bucket " << j;
    }
}

TEST(ChipPeriods, BeforeTableHoldsTheOlderBars) {
    Fixture f(halvingBars(12), 2, ChipCalculation::Before);
    const ChipPeriodTable* table = f.calc.activeTable();
    ASSERT_EQ(table, &f.calc.beforeTable());
    const std::vector<int> order = {5, 10, 20, 30, 60, 100};
    ASSERT_EQ(table->size(), order.size());
    EXPECT_EQ((*table)[0].period, 5);
    // The Before rows hold what lies further back than the period: everything minus the newest
    // five, or the newest ten.
    EXPECT_NEAR((*table)[0].sum, 19995.1171875 - 19375, 1e-9);
    EXPECT_NEAR((*table)[1].sum, 19995.1171875 - 19980.46875, 1e-9);
    for (size_t k = 0; k < order.size(); ++k) {
        EXPECT_EQ((*table)[k].period, order[k]);
        // Periods of 20 or more reach beyond the twelve bars, so their snapshots stay empty.
        if (k >= 2)
            EXPECT_TRUE((*table)[k].snapshot.empty()) << "no bars lie " << order[k] << " bars back";
    }
    // With exactly ten bars the ten-bar snapshot is taken before any bar.
    f.calc.setCount(10);
    f.calc.recalculate();
    // The snapshot is taken, and sized like the buckets, but it holds nothing, since no bar lies
    // before it.
    EXPECT_EQ((*table)[1].snapshot.size(), f.calc.buckets().size());
    EXPECT_EQ((*table)[1].sum, 0.0);
    EXPECT_TRUE((*table)[2].snapshot.empty());
}

TEST(ChipPeriods, TypeZeroTakesNoSnapshotsAndChangingTypeDropsTheOldOnes) {
    Fixture f(halvingBars(12), 2, ChipCalculation::Within);
    f.calc.setChipType(ChipCalculation::Plain);
    EXPECT_EQ(f.calc.activeTable(), nullptr);
    f.calc.recalculate();
    // After a Plain recalculation, neither table holds a snapshot or a non-zero sum.
    for (const ChipPeriodTable* table : {&f.calc.withinTable(), &f.calc.beforeTable()})
        for (const ChipPeriod& row : *table) {
            EXPECT_TRUE(row.snapshot.empty());
            EXPECT_EQ(row.sum, 0.0);
        }
    // The total does not depend on the chip type.
    EXPECT_NEAR(f.calc.total(), 19995.1171875, 1e-9);
    f.calc.setChipType(7);
    // An unknown type, such as 7, is stored as Plain.
    EXPECT_EQ(f.calc.chipType(), ChipCalculation::Plain);
}

// One bad price far away must not make the buckets grow with it.
TEST(ChipCalculation, BucketsStayBoundedWhatEverThePrices) {
    // One high of 500000000 ticks would otherwise need millions of one-tick buckets.
    std::vector<TickBar> ticks = {{1000, 1010, 1005, 100, 1}, {1000, 500000000, 1005, 100, 1},
                                  {1001, 1009, 1004, 100, 1}};
    Fixture f(ticks, 2);
    EXPECT_LE(f.calc.buckets().size(), size_t(ChipCalculation::kMaxBuckets));
    EXPECT_GT(f.calc.ticksPerBucket(), 1);
    // Each bar turns over 1 %, so the older bars keep 0.99 and 0.99 * 0.99 of their 10000.
    EXPECT_NEAR(f.calc.total(), 10000 * 0.99 * 0.99 + 10000 * 0.99 + 10000, 1e-6);
    EXPECT_NEAR(sumOf(f.calc.buckets()), f.calc.total(), 1e-6);
    // With several ticks per bucket, 10.05 shares the first bucket with the lowest prices.
    EXPECT_EQ(f.calc.bucketOf(10.05), 0);
}

}  // namespace
