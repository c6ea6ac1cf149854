// Where the profile's rows go on the chart's price axis.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "ChipReference.h"
#include "chip/ChipCalculation.h"
#include "chip/ChipProfileLayout.h"

using namespace chipref;

namespace {

PaneScale axis(float max, float min, int top, int height) {
    PaneScale s;
    s.max = max;
    s.min = min;
    s.rect = QRect(60, top, 600, height);
    return s;
}

struct Calculated {
    Calculated(const std::vector<TickBar>& ticks) : bars(barsOf(ticks, 2)) {
        calc.setCodeInfo(infoWith(2));
        calc.setBars(&bars);
        calc.setCount(int(bars.size()));
        calc.recalculate();
    }
    KDataSet bars;
    ChipCalculation calc;
};

// A hundred one-tick bars 10.00 .. 10.99 on a 20-row pane: about five
// buckets share a row, which shows the longest of them.
TEST(ChipProfileLayout, ARowShowsItsLongestBucket) {
    std::vector<TickBar> ticks;
    for (int i = 0; i < 100; ++i)
        ticks.push_back({1000 + i, 1000 + i, 1050, double(10 + (i * 37) % 90), 0.5});
    Calculated c(ticks);
    const PaneScale a = axis(11.0f, 9.99f, 30, 20);
    ChipProfileLayout layout;
    layout.compute(c.calc, a, 280);

    // Expected: per row, the largest bucket (by a map, not by walking).
    const std::vector<double>& buckets = c.calc.buckets();
    double largest = 0.0;
    for (double b : buckets)
        largest = std::max(largest, b);
    std::map<int, int> longest;
    for (int j = 0; j < 100; ++j) {
        const int row = int((11.0f - float(10.0 + j / 100.0)) * (20.0f / (11.0f - 9.99f)) + 30.0f);
        longest[row] = std::max(longest[row], int(buckets[size_t(j)] * 279 / largest));
    }
    std::map<int, int> got;
    for (const std::vector<QRect>* rects : {&layout.belowClose(), &layout.atOrAboveClose()})
        for (const QRect& r : *rects) {
            EXPECT_EQ(r.left(), 1);
            EXPECT_EQ(r.height(), 1);
            EXPECT_EQ(got.count(r.top()), 0u) << "one rectangle per row";
            got[r.top()] = r.width() - 1;
        }
    EXPECT_EQ(got, longest);
}

// Only the buckets between the axis' bottom and top values are placed, each
// on the row the chart gives its price.
TEST(ChipProfileLayout, BucketsOffTheAxisAreLeftOut) {
    std::vector<TickBar> ticks;
    for (int i = 0; i < 100; ++i)
        ticks.push_back({1000 + i, 1000 + i, 1030, 50, 0.5});
    Calculated c(ticks);
    const PaneScale a = axis(10.50f, 10.20f, 20, 400);
    ChipProfileLayout layout;
    layout.compute(c.calc, a, 280);
    EXPECT_EQ(layout.firstVisible(), 20);
    EXPECT_EQ(layout.lastVisible(), 50);
    ASSERT_EQ(layout.belowClose().size(), 10u);  // 10.20 .. 10.29
    ASSERT_EQ(layout.atOrAboveClose().size(), 21u);  // 10.30 .. 10.50
    EXPECT_EQ(layout.belowClose().front().top(), int(a.row(10.20f)));
    EXPECT_EQ(layout.atOrAboveClose().front().top(), int(a.row(10.30f)));
    EXPECT_EQ(layout.atOrAboveClose().back().top(), int(a.row(10.50f)));
}

TEST(ChipProfileLayout, NothingWithoutAScaleOrChips) {
    Calculated c({{1000, 1010, 1005, 100, 1}});
    ChipProfileLayout layout;
    PaneScale empty;
    layout.compute(c.calc, empty, 280);
    EXPECT_TRUE(layout.atOrAboveClose().empty());
    Calculated none({{1000, 1010, 1005, 0, 0}});
    layout.compute(none.calc, axis(10.2f, 9.9f, 20, 300), 280);
    EXPECT_TRUE(layout.atOrAboveClose().empty());
    EXPECT_TRUE(layout.belowClose().empty());
    EXPECT_FALSE(layout.hasAverageLine());
}

}  // namespace
