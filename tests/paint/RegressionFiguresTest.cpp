// The regression figures: the fit, its lines on a chart, hit tests and the
// saved form.

#include <gtest/gtest.h>

#include <QJsonObject>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FigureTestChart.h"
#include "paint/CPaintLinerRegression.h"
#include "paint/CPaintLinerRegressionBand.h"
#include "paint/CPaintRegressionChannel.h"
#include "paint/PaintFigureRegistry.h"
#include "paint/RegressionFit.h"

using namespace figuretest;

namespace {

// ---- the fit --------------------------------------------------------------------

KDataSet barsOf(const std::vector<float>& closes, const std::vector<float>& highs = {},
                const std::vector<float>& lows = {}) {
    // Builds one bar per close, stamped with the day time of its index. When highs or lows are
    // omitted, each bar reaches half a unit either side of its close, so a close of 10 gets high
    // 10.5 and low 9.5. Given highs or lows are indexed by i, so they must be at least as long as
    // closes.
    KDataSet set;
    for (size_t i = 0; i < closes.size(); ++i) {
        KData bar{};
        bar.time = charttest::dayTime(int(i));
        bar.close = closes[i];
        bar.high = highs.empty() ? closes[i] + 0.5f : highs[i];
        bar.low = lows.empty() ? closes[i] - 0.5f : lows[i];
        set.push_back(bar);
    }
    return set;
}

// Returns n evenly spaced values starting at first; e.g. linear(4, 10, 0.5) gives 10, 10.5, 11,
// 11.5.
std::vector<float> linear(int n, float first, float step) {
    std::vector<float> out;
    for (int i = 0; i < n; ++i)
        out.push_back(first + step * float(i));
    return out;
}

struct FitCase {
    const char* name;
    KDataSet bars;
    int a, b;
    bool fitted;
    int first, count;
    double slope, intercept, upper, lower;
};

class RegressionFitTest : public ::testing::TestWithParam<FitCase> {};

// First bar and count are checked even when the fit fails; RangeWhollyPastTheBars expects first 12
// with count 0. Ranges are clipped to the bars that exist, e.g. 7..15 on ten bars uses 7..9, three
// bars. The numbers are compared only after a successful fit.
TEST_P(RegressionFitTest, FitsTheClosesOfExistingBars) {
    const FitCase& c = GetParam();
    RegressionFit fit;
    EXPECT_EQ(fit.fit(c.bars, c.a, c.b), c.fitted);
    EXPECT_EQ(fit.firstBar(), c.first);
    EXPECT_EQ(fit.barCount(), c.count);
    if (!c.fitted)
        return;
    EXPECT_NEAR(fit.slope(), c.slope, 1e-5);
    EXPECT_NEAR(fit.intercept(), c.intercept, 1e-4);
    EXPECT_NEAR(fit.upper(), c.upper, 1e-4);
    EXPECT_NEAR(fit.lower(), c.lower, 1e-4);
}

// Expected values by hand: a straight run of closes is its own fit; the band
// lines pass through the highest high and lowest low measured along it.
INSTANTIATE_TEST_SUITE_P(
    Fits, RegressionFitTest,
    ::testing::Values(
        FitCase{"StraightRun", barsOf(linear(10, 10.0f, 0.5f)), 2, 6, true, 2, 5, 0.5, 11.0, 11.5, 10.5},
        FitCase{"EndBeforeStart", barsOf(linear(10, 10.0f, 0.5f)), 6, 2, true, 2, 5, 0.5, 11.0, 11.5, 10.5},
        FitCase{"Flat", barsOf(linear(10, 8.0f, 0.0f)), 0, 9, true, 0, 10, 0.0, 8.0, 8.5, 7.5},
        // Closes 1, 3, 2: slope 0.5, mean 2 at offset 1, so 1.5 at offset 0.
        FitCase{"ThreeBars", barsOf({1.0f, 3.0f, 2.0f}, {1.0f, 5.0f, 2.0f}, {0.0f, 3.0f, 1.0f}), 0, 2, true, 0, 3,
                0.5, 1.5, 4.5, 0.0},
        FitCase{"OneBarIsFlat", barsOf(linear(10, 10.0f, 0.5f)), 4, 4, true, 4, 1, 0.0, 12.0, 12.5, 11.5},
        FitCase{"RangePastTheLastBar", barsOf(linear(10, 10.0f, 0.5f)), 7, 15, true, 7, 3, 0.5, 13.5, 14.0, 13.0},
        FitCase{"RangeBeforeTheFirstBar", barsOf(linear(10, 10.0f, 0.5f)), -3, 2, true, 0, 3, 0.5, 10.0, 10.5, 9.5},
        FitCase{"RangeWhollyPastTheBars", barsOf(linear(10, 10.0f, 0.5f)), 12, 15, false, 12, 0, 0, 0, 0, 0},
        FitCase{"NoBars", KDataSet{}, 0, 3, false, 0, 0, 0, 0, 0, 0}),
    [](const ::testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

// ---- figures on a chart ---------------------------------------------------------

using Factory = std::function<std::unique_ptr<CPaintRegressionBase>()>;

// Each call builds a fresh figure of type T, so every hit case owns its own figure.
template <typename T>
Factory make() {
    return [] { return std::make_unique<T>(); };
}

// Closes 10 + 0.1 i, highs 0.2 above, lows 0.3 below (the chart's test bars).
struct RegressionOnChart : ::testing::Test {
    // Chart whose test bars have closes 10 + 0.1 i, so any fitted range has slope 0.1.
    FigureTestChart chart;

    // The pen colour is set so painted pixels can be counted as kPen. The figure is dragged from
    // bar a at price 12 to bar b at price 10; the later checks put the points on the fitted closes
    // instead, so these prices only pick the bars. update() must follow the drag before the fit is
    // read.
    void place(CPaintRegressionBase& figure, int a, int b) {
        figure.setColor(kPenRgb);
        chart.place(figure, chart.barX(a), chart.priceY(12.0f), chart.barX(b), chart.priceY(10.0f));
        figure.update();
    }
};

TEST_F(RegressionOnChart, PointsSitOnTheFittedLineAtTheirOwnBars) {
    // Both drag directions must give the same fit over bars 4..14.
    for (auto [a, b] : {std::pair<int, int>{4, 14}, std::pair<int, int>{14, 4}}) {
        CPaintLinerRegression figure;
        place(figure, a, b);
        ASSERT_TRUE(figure.isFitted());
        EXPECT_EQ(figure.fit().firstBar(), 4);
        // Bars 4 through 14 inclusive make 11.
        EXPECT_EQ(figure.fit().barCount(), 11);
        EXPECT_NEAR(figure.fit().slope(), 0.1, 1e-4);
        // Points keep their own bar column; only their row moves onto the fitted line, e.g. bar 4
        // lands at price 10.4.
        EXPECT_EQ(figure.startPoint().x(), chart.barX(a));
        EXPECT_EQ(figure.endPoint().x(), chart.barX(b));
        EXPECT_NEAR(figure.startPoint().y(), chart.priceY(10.0f + 0.1f * float(a)), 1);
        EXPECT_NEAR(figure.endPoint().y(), chart.priceY(10.0f + 0.1f * float(b)), 1);
        // The handles follow the anchors they move.
        EXPECT_TRUE(figure.hitStartHandle(chart.barX(a), figure.startPoint().y()));
    }
}

TEST_F(RegressionOnChart, DrawsTheLineThroughTheCloses) {
    CPaintLinerRegression figure;
    place(figure, 4, 14);
    const QImage image = chart.paint(figure, false);
    for (int bar : {5, 9, 13})
        EXPECT_TRUE(near(image, chart.barX(bar), chart.priceY(10.0f + 0.1f * float(bar)), kPen, 1)) << bar;
    // Nothing beyond its points, no range marks while not hovered.
    EXPECT_EQ(count(image, QRect(chart.barX(14) + 2, 0, 720, 420), kPen), 0);
    // Left of bar 4 the picture must hold no pen pixels either, so the line stops at both points.
    EXPECT_EQ(count(image, QRect(0, 0, chart.barX(4) - 1, 420), kPen), 0);
    // A spot near the pane top at bar 9 stays clear, so no range marks are drawn without hover.
    EXPECT_FALSE(near(image, chart.barX(9), chart.paneRect().top() + 5, kPen, 1));
}

// When hovered, vertical marks at both range bars reach from one pixel below the pane top to one
// above its bottom, yet nothing is drawn above the pane.
TEST_F(RegressionOnChart, HoverMarksTheRangeOverThePaneHeight) {
    CPaintLinerRegression figure;
    place(figure, 4, 14);
    const QImage image = chart.paint(figure, true);
    const QRect pane = chart.paneRect();
    for (int bar : {4, 14}) {
        EXPECT_TRUE(near(image, chart.barX(bar), pane.top() + 1, kPen, 0));
        EXPECT_TRUE(near(image, chart.barX(bar), pane.bottom() - 1, kPen, 0));
    }
    EXPECT_EQ(count(image, QRect(pane.left(), 0, pane.width(), pane.top()), kPen), 0);
}

TEST_F(RegressionOnChart, BandAddsParallelLinesThroughTheExtremes) {
    CPaintLinerRegressionBand figure;
    place(figure, 4, 14);
    EXPECT_NEAR(figure.fit().upper(), figure.fit().intercept() + 0.2, 1e-3);
    EXPECT_NEAR(figure.fit().lower(), figure.fit().intercept() - 0.3, 1e-3);
    const QImage image = chart.paint(figure, false);
    for (float offset : {0.2f, 0.0f, -0.3f})
        EXPECT_TRUE(near(image, chart.barX(9), chart.priceY(10.9f + offset), kPen, 1)) << offset;
    EXPECT_EQ(count(image, QRect(chart.barX(14) + 2, 0, 720, 420), kPen), 0);
}

// The channel is fitted over bars 2..8, yet its three lines continue to the right.
TEST_F(RegressionOnChart, ChannelContinuesDottedToTheRightEdge) {
    CPaintRegressionChannel figure;
    place(figure, 2, 8);
    const QImage image = chart.paint(figure, false);
    const QRect pane = chart.paneRect();
    // Along the continuations, at the later bars.
    for (float offset : {0.2f, 0.0f, -0.3f}) {
        // For each line, counts the bars from 10 to 19 whose 5×5 box around the continued price
        // holds pen. At least 8 of 10 must, which allows for gaps in the dotting.
        int column = 0;
        for (int bar = 10; bar < 20; ++bar) {
            const int x = chart.barX(bar);
            column += count(image, QRect(x - 2, chart.priceY(10.0f + 0.1f * float(bar) + offset) - 2, 5, 5), kPen) > 0;
        }
        EXPECT_GE(column, 8) << offset;
    }
    // Dotted: broken runs, and never beyond the pane.
    int run = 0, longest = 0;
    // Walks pixel columns from bar 10 to 18, treating 30 pixels as one bar when deriving the
    // continued price. A longest unbroken pen run under 6 pixels shows the continuation is broken
    // into dots.
    for (int x = chart.barX(10); x < chart.barX(18); ++x) {
        const bool on = count(image, QRect(x, chart.priceY(10.0f + 0.1f * (float(x - chart.barX(0)) / 30.0f)) - 2, 1, 5),
                              kPen) > 0;
        run = on ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    EXPECT_LT(longest, 6);
    // The continuation stops at the pane's right edge.
    EXPECT_EQ(count(image, QRect(pane.right() + 1, 0, 720, 420), kPen), 0);
}

// The figure is anchored at bars 15 and 35 on a 40-bar chart, then moved onto the 20-bar chart.
// Its anchors keep their indices, but the fit uses only bars 15..19. The start then sits at 10 +
// 0.1·15 = 11.5. No update() is called; the fit is read after painting.
TEST_F(RegressionOnChart, RangeBeyondTheLoadedBarsFitsOnlyThoseThatExist) {
    FigureTestChart longer(40);
    CPaintRegressionChannel figure;
    figure.setColor(kPenRgb);
    longer.place(figure, longer.barX(15), longer.priceY(12.0f), longer.barX(35), longer.priceY(11.0f));
    // The same figure on a chart holding only the first 20 bars.
    figure.setChart(chart.chart());
    figure.setRect(chart.paneRect());
    EXPECT_EQ(figure.startAnchor().index, 15);
    EXPECT_EQ(figure.endAnchor().index, 35);
    const QImage image = chart.paint(figure, true);
    ASSERT_TRUE(figure.isFitted());
    EXPECT_EQ(figure.fit().firstBar(), 15);
    EXPECT_EQ(figure.fit().barCount(), 5);
    EXPECT_NEAR(figure.fit().slope(), 0.1, 1e-4);
    EXPECT_NEAR(figure.startPoint().y(), chart.priceY(11.5f), 1);
    EXPECT_TRUE(near(image, chart.barX(17), chart.priceY(11.7f), kPen, 1));
}

// Two ways to have nothing to fit: no chart at all, and a range 25..35 wholly past the 20 loaded
// bars. Either way the figure is unfitted, is not hit, and paints no pen or handle pixels even
// when hovered.
TEST_F(RegressionOnChart, NothingToFitDrawsNothing) {
    CPaintLinerRegressionBand noChart;
    noChart.setRect(chart.paneRect());
    noChart.setStartPoint(100, 100);
    noChart.setEndPoint(200, 200);
    EXPECT_FALSE(noChart.isFitted());
    EXPECT_FALSE(noChart.hitTest(150, 150));
    QImage image = chart.paint(noChart, true);
    EXPECT_EQ(count(image, image.rect(), kPen), 0);
    EXPECT_EQ(count(image, image.rect(), kHandle), 0);

    FigureTestChart longer(40);
    CPaintLinerRegression beyond;
    beyond.setColor(kPenRgb);
    longer.place(beyond, longer.barX(25), longer.priceY(12.0f), longer.barX(35), longer.priceY(11.0f));
    beyond.setChart(chart.chart());
    image = chart.paint(beyond, true);
    EXPECT_FALSE(beyond.isFitted());
    EXPECT_EQ(count(image, image.rect(), kPen), 0);
}

// One bar gives slope 0, so both points share a row.
TEST_F(RegressionOnChart, OneBarIsAFlatPoint) {
    CPaintRegressionChannel figure;
    place(figure, 6, 6);
    ASSERT_TRUE(figure.isFitted());
    EXPECT_EQ(figure.fit().slope(), 0.0);
    EXPECT_EQ(figure.startPoint().y(), figure.endPoint().y());
    const QImage image = chart.paint(figure, false);
    // The continuations run flat to the right edge.
    EXPECT_GT(count(image, QRect(chart.barX(12), figure.startPoint().y() - 1, 200, 3), kPen), 20);
}

// One hit case. price and bar choose the line and column; for example a price 0.2 above the close
// picks the upper band line. dy is how many rows off that line the test point lies, and hit is the
// expected answer.
struct HitCase {
    const char* name;
    Factory factory;
    float price;  // at bar 9 (10 for the continuation)
    int bar;
    int dy;
    bool hit;
};

class RegressionHitTest : public ::testing::TestWithParam<HitCase> {};

// Tolerance: up to three pixels off a drawn line still hits, five does not, and a line the figure
// type does not draw is never hit.
TEST_P(RegressionHitTest, ToleratesThreePixels) {
    const HitCase& c = GetParam();
    FigureTestChart chart;
    std::unique_ptr<CPaintRegressionBase> figure = c.factory();
    chart.place(*figure, chart.barX(4), chart.priceY(12.0f), chart.barX(14), chart.priceY(10.0f));
    figure->update();
    ASSERT_TRUE(figure->isFitted());
    // The row the figure itself puts that price at.
    const double a = figure->fit().intercept() + double(c.price) - (10.0 + 0.1 * c.bar);
    // priceAt counts offsets from the first fitted bar, not from bar 0.
    const int offset = c.bar - figure->fit().firstBar();
    // Converts the price to a row the way the pane maps prices: distance below the pane's max
    // divided by pricePerPixel, plus the pane's top.
    const double exactRow = (double(chart.pane().max) - figure->fit().priceAt(a, offset)) /
                                double(figure->pricePerPixel()) + chart.paneRect().top();
    const int x = chart.barX(c.bar);
    // Rounded to the nearest pixel before dy is added, so dy is measured from the row the line is
    // drawn on.
    const int y = int(std::lround(exactRow)) + c.dy;
    EXPECT_EQ(figure->hitTest(x, y), c.hit) << "row " << exactRow << " tested " << y;
}

INSTANTIATE_TEST_SUITE_P(
    Figures, RegressionHitTest,
    ::testing::Values(HitCase{"LineOn", make<CPaintLinerRegression>(), 10.9f, 9, 0, true},
                      HitCase{"LineTwoOff", make<CPaintLinerRegression>(), 10.9f, 9, 2, true},
                      HitCase{"LineFiveOff", make<CPaintLinerRegression>(), 10.9f, 9, -5, false},
                      HitCase{"LineHasNoBand", make<CPaintLinerRegression>(), 11.1f, 9, 0, false},
                      HitCase{"LineHasNoContinuation", make<CPaintLinerRegression>(), 11.7f, 17, 0, false},
                      HitCase{"BandUpper", make<CPaintLinerRegressionBand>(), 11.1f, 9, 1, true},
                      HitCase{"BandLower", make<CPaintLinerRegressionBand>(), 10.6f, 9, -1, true},
                      HitCase{"BandBetweenLines", make<CPaintLinerRegressionBand>(), 10.75f, 9, 0, false},
                      HitCase{"BandHasNoContinuation", make<CPaintLinerRegressionBand>(), 11.7f, 17, 0, false},
                      HitCase{"ChannelContinuation", make<CPaintRegressionChannel>(), 11.7f, 17, 1, true},
                      HitCase{"ChannelUpperContinuation", make<CPaintRegressionChannel>(), 11.9f, 17, 0, true},
                      HitCase{"ChannelOffTheContinuation", make<CPaintRegressionChannel>(), 11.7f, 17, 5, false}),
    [](const ::testing::TestParamInfo<HitCase>& info) { return std::string(info.param.name); });

// ---- saved form -------------------------------------------------------------------

class RegressionSavedForm : public ::testing::TestWithParam<const char*> {};

// Every regression figure writes the same ten keys, the middle-point pair included. The colour is
// written as lowercase hex without leading zeros, so 0x00FF00 becomes "ff00".
TEST_P(RegressionSavedForm, WritesTheCommonKeysAndRefitsOnLoad) {
    FigureTestChart chart;
    std::unique_ptr<CPaintMethodBase> figure = PaintFigureRegistry::instance().createByType(GetParam());
    ASSERT_TRUE(figure);
    figure->setColor(0x00FF00u);
    chart.place(*figure, chart.barX(3), chart.priceY(11.0f), chart.barX(11), chart.priceY(10.5f));
    figure->update();
    const QJsonObject node = figure->toJson();
    QStringList keys = node.keys();
    keys.sort();
    QStringList expected = {"type",      "kstart_time", "kstart_price", "kend_time", "kend_price",
                            "kmid_time", "kmid_price",  "m_color",      "m_size",    "m_style"};
    expected.sort();
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(node.value("type").toString(), QString(GetParam()));
    EXPECT_EQ(node.value("m_color").toString(), QStringLiteral("ff00"));
    EXPECT_EQ(node.value("kend_time").toString(), QString::number(charttest::dayTime(11)));

    // Chart and pane rect are set before fromJson so the saved times and prices can become points.
    // The reloaded figure must then write identical JSON and land on the same points.
    std::unique_ptr<CPaintMethodBase> loaded = PaintFigureRegistry::instance().createByType(GetParam());
    loaded->setChart(chart.chart());
    loaded->setRect(chart.paneRect());
    loaded->fromJson(node);
    loaded->update();
    EXPECT_EQ(loaded->toJson(), node);
    EXPECT_EQ(loaded->startPoint(), figure->startPoint());
    EXPECT_EQ(loaded->endPoint(), figure->endPoint());
}

INSTANTIATE_TEST_SUITE_P(Figures, RegressionSavedForm,
                         ::testing::Values("PaintLinerRegression", "PaintLinerRegressionBand",
                                           "PaintRegressionChannel"));

// Class names are the type names with a leading "C". "CPaintThreePoint" has no class entry,
// although its type name "PaintThreePoint" still creates a figure.
TEST(RegressionRegistry, PanelNamesCreateTheFigures) {
    const PaintFigureRegistry& registry = PaintFigureRegistry::instance();
    for (const char* name : {"CPaintLinerRegression", "CPaintLinerRegressionBand", "CPaintRegressionChannel",
                             "CPaintSegment", "CPaintLine", "CPaintSpeedBlock", "CPaintGannLine", "CPaintRect",
                             "CPaintEllipse", "CPaintArcEllipse"}) {
        std::unique_ptr<CPaintMethodBase> figure = registry.createByClass(name);
        ASSERT_TRUE(figure) << name;
        EXPECT_EQ("C" + figure->toJson().value("type").toString(), QString(name));
    }
    EXPECT_FALSE(registry.createByClass("CPaintThreePoint"));
    EXPECT_TRUE(registry.createByType("PaintThreePoint"));
}

}  // namespace
