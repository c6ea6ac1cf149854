// Window, scales and crosshair of the chart.

#include <gtest/gtest.h>

#include <algorithm>

#include <QSignalSpy>

#include "ChartTestSupport.h"
#include "voridedeze.h"

using namespace charttest;

namespace {

// Builds `count` daily bars on consecutive days. Unless `flat`, the closes climb by 0.1 through a
// ten-bar cycle: with close 10, bar 13 closes at 10 + 3 * 0.1 = 10.3. With `flat`, every close
// equals `close`.
KReply bars(int count, float close = 10.0f, bool flat = false) {
    std::vector<uint32_t> t;
    std::vector<float> c;
    for (int i = 0; i < count; ++i) {
        t.push_back(dayTime(i));
        c.push_back(flat ? close : close + float(i % 10) * 0.1f);
    }
    return KReply(t, c);
}

// Asks for `requested` bars with the crosshair on bar `crosshair` and the crosshair line on or
// off. `begin`, `end` and `shown` are the window expected afterwards.
struct ZoomCase {
    const char* name;
    int requested;
    bool crosshairLine;
    int crosshair;  // before zooming
    int begin, end, shown;
};

class ChartZoomTest : public ::testing::TestWithParam<ZoomCase> {};

TEST_P(ChartZoomTest, SetsTheWindow) {
    const ZoomCase& zc = GetParam();
    ChartPanel panel;
    panel->setLineType("kline");
    panel->appendFormula(0, "KLINE", "KSCALES", "KCROSSHAIR", 0);
    KReply r = bars(300);
    panel->onUpdateKLine(r.body(), 0);
    panel->setShowCrosshairLine(zc.crosshairLine);
    // Starts from the newest 120 bars (180..299) with the crosshair placed. The spy is made after
    // this, so only signals raised by the zoom are counted.
    panel->updateReCalcShow(180, 299, 120, zc.crosshair);
    QSignalSpy shown(panel.chart(), &QChart::reCalcShow);
    panel->setkShowNumber(zc.requested);
    EXPECT_EQ(panel->getBegin(), zc.begin);
    EXPECT_EQ(panel->getEnd(), zc.end);
    EXPECT_EQ(panel->getkShowNumber(), zc.shown);
    ASSERT_GE(shown.count(), 1);
    // The first argument of `reCalcShow` is the window's new first bar.
    EXPECT_EQ(shown.last().at(0).toInt(), zc.begin);
}

// Without the crosshair line the window keeps the newest bar at its end, e.g. 240..299 for 60.
// With it, the window centres on the crosshair: 200 - 29 = 171 and 171 + 59 = 230. Near the end
// the window is pushed back to finish at bar 299. Near the start, 10 - 29 clamps to 0 while the
// end stays at 10 + 30 = 40, so only 41 bars show. A request of 0 shows one bar, and one beyond
// the 300 bars shows them all.
INSTANTIATE_TEST_SUITE_P(
    Zoom, ChartZoomTest,
    ::testing::Values(ZoomCase{"ZeroIsOne", 0, false, 299, 299, 299, 1},
                      ZoomCase{"BeyondTheDataShowsAll", 500, false, 299, 0, 299, 300},
                      ZoomCase{"NewestWithoutCrosshairLine", 60, false, 200, 240, 299, 60},
                      ZoomCase{"CentredOnCrosshair", 60, true, 200, 171, 230, 60},
                      ZoomCase{"CentredNearTheEndIsCut", 60, true, 290, 240, 299, 60},
                      ZoomCase{"CentredNearTheStartShowsFewer", 60, true, 10, 0, 40, 41}),
    [](const ::testing::TestParamInfo<ZoomCase>& info) { return std::string(info.param.name); });

// Starts from window `begin`..`end` and moves the crosshair to `target`. Then expects the new
// window, the crosshair bar, and whether `reCalcShow` fired.
struct CrosshairCase {
    const char* name;
    const char* lineType;
    int begin, end, target;
    int newBegin, newEnd, crosshair;
    bool windowSignal;
};

class ChartCrosshairTest : public ::testing::TestWithParam<CrosshairCase> {};

TEST_P(ChartCrosshairTest, MovesAndScrolls) {
    const CrosshairCase& cc = GetParam();
    ChartPanel panel;
    panel->setLineType(cc.lineType);
    panel->appendFormula(0, "KLINE", "KSCALES", "KCROSSHAIR", 0);
    KReply r = bars(100);
    panel->onUpdateKLine(r.body(), 0);
    // A 20-bar window with the crosshair on its first bar.
    panel->updateReCalcShow(cc.begin, cc.end, 20, cc.begin);
    QSignalSpy shown(panel.chart(), &QChart::reCalcShow);
    QSignalSpy moved(panel.chart(), &QChart::crosshairChange);
    panel->updateCrosshairPos(cc.target);
    EXPECT_EQ(panel->getBegin(), cc.newBegin);
    EXPECT_EQ(panel->getEnd(), cc.newEnd);
    EXPECT_EQ(panel->getCrosshairPos(), cc.crosshair);
    EXPECT_EQ(shown.count(), cc.windowSignal ? 1 : 0);
    ASSERT_EQ(moved.count(), 1);
    const CTXData& pane = panel->paneSet(0)->front();
    // The expected x is the centre of the crosshair bar: its offset inside the window times the
    // pitch, plus the pane's left edge and half a bar width.
    const int expectedX = int(pane.pitch() * (cc.crosshair - cc.newBegin) + pane.rect.left() + pane.bar_width / 2);
    EXPECT_EQ(panel->getMousePosX(), expectedX);
    const float close = panel->getPosDataF(cc.crosshair, "close");
    // The expected y is the bar's close mapped into the pane: the distance below `max`, scaled by
    // `valueFactor`, plus the pane's top.
    EXPECT_EQ(panel->getMousePosY(), int((pane.max - close) * pane.valueFactor() + pane.rect.top()));
}

// Inside the window, only the crosshair moves. A target left of the window becomes the window's
// new first bar, keeping 20 bars. A target right of it becomes the new last bar: 62 - 19 = 43.
// Before bar 0 clamps to 0..19. Past the last bar on a K-line, the crosshair clamps to 99 and the
// window starts at 81. On a minute line the crosshair also clamps, but the window stays put and
// raises no signal.
INSTANTIATE_TEST_SUITE_P(
    Keys, ChartCrosshairTest,
    ::testing::Values(CrosshairCase{"InsideWindow", "kline", 40, 59, 45, 40, 59, 45, false},
                      CrosshairCase{"LeftOfWindowScrollsLeft", "kline", 40, 59, 35, 35, 54, 35, true},
                      CrosshairCase{"BeforeTheFirstBar", "kline", 40, 59, -1, 0, 19, 0, true},
                      CrosshairCase{"RightOfWindowScrollsRight", "kline", 40, 59, 62, 43, 62, 62, true},
                      CrosshairCase{"PastLastBarNarrowsFromLeft", "kline", 80, 99, 100, 81, 99, 99, true},
                      CrosshairCase{"PastLastBarMinuteKeepsBegin", "mline", 80, 99, 100, 80, 99, 99, false}),
    [](const ::testing::TestParamInfo<CrosshairCase>& info) { return std::string(info.param.name); });

// With no bars, none of these calls raises a signal or moves the window off 0..0. The requested
// show number is still stored, and there are no time-bar labels.
TEST(ChartWindow, OperationsOnAnEmptySetDoNothing) {
    ChartPanel panel;
    panel->appendFormula(0, "KLINE", "KSCALES", "KCROSSHAIR", 0);
    KReply empty({}, {});
    panel->onSyncUpdateKLine(empty.body(), 0);
    QSignalSpy shown(panel.chart(), &QChart::reCalcShow);
    QSignalSpy moved(panel.chart(), &QChart::crosshairChange);
    panel->updateCrosshairPos(5);
    panel->setkShowNumber(30);
    panel->updateReCalcShow(3, 9, 7, 4);
    panel->updateMousePoint(panel.chart(), 300, 100);
    EXPECT_EQ(shown.count(), 0);
    EXPECT_EQ(moved.count(), 0);
    EXPECT_EQ(panel->getBegin(), 0);
    EXPECT_EQ(panel->getEnd(), 0);
    EXPECT_EQ(panel->getkShowNumber(), 30);
    EXPECT_TRUE(panel->getTimeBarTime(5).isEmpty());
}

TEST(ChartWindow, EqualExtremesAreSpreadByOnePercent) {
    ChartPanel panel;
    panel->appendFormula(0, "TESTCLOSE", "KSCALES", "KCROSSHAIR", 0);
    KReply r = bars(10, 10.0f, true);
    panel->onUpdateKLine(r.body(), 0);
    const CTXData& pane = panel->paneSet(0)->front();
    EXPECT_FLOAT_EQ(pane.max, 10.1f);
    EXPECT_FLOAT_EQ(pane.min, 9.9f);
}

TEST(ChartWindow, MinuteScaleIsSymmetricAroundItsBase) {
    ChartPanel panel;
    panel->appendFormula(0, "TESTCLOSE", "MSCALES", "MCROSSHAIR", 0);
    MinReply day(1704159000u, {9.8f, 9.5f, 10.2f, 10.0f}, 10.0f);
    panel->onUpdateMinute(day.body(), 0);
    const CTXData& pane = panel->paneSet(0)->front();
    // 0.5 each way, widened by 399 / 391 so that the extremes keep four of
    // the pane's 399 rows to each edge
    EXPECT_NEAR(pane.max, 10.51023f, 1e-4);
    EXPECT_NEAR(pane.min, 9.48977f, 1e-4);
}

// The time-share pane holds the whole day's price and average lines with
// the previous close in the middle, however far the day ran from it; a
// quiet low-priced stock still gets one price step between grid lines.
TEST(ChartWindow, MinuteScaleHoldsTheWholeDayAroundThePreviousClose) {
    // Each case gives the day's prices, the previous close and the expected top and bottom of the
    // pane. In the first case the average line at 8.29 is 1.71 from 10, and 1.71 * 399 / 391 =
    // 1.744987. In the second, 11.0 is 1.0 away, giving 1.020460. In the third, 0.03 * 399 / 391 =
    // 0.030614.
    struct Case {
        std::vector<float> prices;
        float preClose;
        float max, min;
    } cases[] = {
        // Half ranges widened by 399 / 391 (four rows kept at each edge).
        // The average line (price - 0.01 from the second minute) reaches 8.29.
        {{10.0f, 9.4f, 8.3f, 8.6f}, 10.0f, 11.744987f, 8.255013f},
        {{10.0f, 11.0f, 10.5f}, 10.0f, 11.020460f, 8.979540f},
        // three price steps each way, one per grid line
        {{4.52f, 4.52f, 4.53f, 4.52f}, 4.52f, 4.550614f, 4.489386f},
    };
    for (const Case& c : cases) {
        ChartPanel panel;
        panel->setLineType("mline");
        panel->appendFormula(0, "MLINE", "MSCALES", "MCROSSHAIR", 0);
        MinReply day(1704159000u, c.prices, c.preClose);
        panel->onUpdateMinute(day.body(), 0);
        const CTXData& pane = panel->paneSet(0)->front();
        EXPECT_NEAR(pane.max, c.max, 1e-4) << c.prices[2];
        EXPECT_NEAR(pane.min, c.min, 1e-4) << c.prices[2];
        // The top and bottom stay equally far from the previous close.
        EXPECT_NEAR(pane.max - c.preClose, c.preClose - pane.min, 1e-4) << c.prices[2];
        // The average line runs 0.01 under the price, so the lowest line drawn is the lowest price
        // less 0.01.
        const float low = *std::min_element(c.prices.begin(), c.prices.end()) - 0.01f;
        // Maps that low to a row the same way the pane maps values; it must sit at least three
        // rows above the pane's bottom.
        const int lowRow = int((pane.max - low) * pane.valueFactor() + float(pane.rect.top()));
        EXPECT_LE(lowRow, pane.rect.bottom() - 3) << "the day's low lies inside the pane";
    }
}

TEST(ChartWindow, KLineScaleWidenedByTenPixels) {
    ChartPanel panel(720, 421);  // pane height 400
    panel->appendFormula(0, "KLINE", "KSCALES", "KCROSSHAIR", 0);
    panel->setLineType("kline");
    KReply r = bars(10);
    panel->onUpdateKLine(r.body(), 0);
    const CTXData& pane = panel->paneSet(0)->front();
    // The pane starts 60 px in and 20 px down and is 600 by 400 px.
    EXPECT_EQ(pane.rect, QRect(60, 20, 600, 400));
    // highs reach 10.9 + 0.2, lows 10.0 - 0.3: 1.4 over 400 rows
    const float k = 400.0f / 1.4f;
    // Both edges gain ten pixels' worth of price. The top is 11.1 plus 10 rows, and the bottom
    // 11.1 less 410 rows, which is 9.7 less 10 rows.
    EXPECT_NEAR(pane.max, 11.1f + 10.0f / k, 1e-3);
    EXPECT_NEAR(pane.min, 11.1f - 410.0f / k, 2e-3);
    EXPECT_FLOAT_EQ(pane.bar_gap, 1.0f);
    // 120 gaps of 1 px come out of the 600 px, and the rest is split over 120 bars: (600 - 120) /
    // 120 = 4.
    EXPECT_FLOAT_EQ(pane.bar_width, (600.0f - 120.0f) / 120.0f);
}

// A base set near 10 and an overlay near 20 share one scale in percentage terms. Each pane's top
// and bottom, measured as a fraction of its first bar's open, must match across the two sets.
TEST(ChartWindow, OverlaidSetsShareOnePercentageRange) {
    ChartPanel panel;
    panel->setLineType("kline");
    panel.addFormula("KLINE", "KSCALES", "KCROSSHAIR");
    // The overlay pane has no scales and no crosshair of its own and is drawn in the given colour.
    panel.addFormula("SKLINE", "NO", "NO", 0xFFFF0000);
    KReply base = bars(10, 10.0f);
    panel->onUpdateKLine(base.body(), 0);
    KReply overlay = bars(10, 20.0f);
    panel->onUpdateKLine(overlay.body(), 1);
    const CTXData& a = panel->paneSet(0)->front();
    const CTXData& b = panel->paneSet(1)->front();
    const float refA = (*panel->getKData(0))[0].open, refB = (*panel->getKData(1))[0].open;
    EXPECT_NEAR((a.max - refA) / refA, (b.max - refB) / refB, 1e-5);
    EXPECT_NEAR((refA - a.min) / refA, (refB - b.min) / refB, 1e-5);
}

TEST(ChartWindow, TimeBarLabels) {
    ChartPanel panel;
    panel->appendFormula(0, "KLINE", "KSCALES", "KCROSSHAIR", 0);
    KReply r = bars(150);
    panel->onUpdateKLine(r.body(), 0);
    // Shows bars 0..100 (101 bars) with the crosshair on bar 50.
    panel->updateReCalcShow(0, 100, 101, 50);
    const QVariantList labels = panel->getTimeBarTime(5);
    ASSERT_EQ(labels.size(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(labels[i].toUInt(), dayTime(i * 25)) << i;
    // A single label is the window's first bar.
    EXPECT_EQ(panel->getTimeBarTime(1), QVariantList{dayTime(0)});

    ChartPanel minute;
    minute->appendFormula(0, "MLINE", "MSCALES", "MCROSSHAIR", 0);
    MinReply day(1704159060u, {10.0f, 10.1f}, 10.0f);
    minute->onUpdateMinute(day.body(), 0);
    // The minute chart returns six labels though five were asked for.
    const QVariantList six = minute->getTimeBarTime(5);
    ASSERT_EQ(six.size(), 6);
    // The first and fourth labels are 12600 s, three and a half hours, apart.
    EXPECT_EQ(six[3].toUInt() - six[0].toUInt(), 12600u);
}

TEST(ChartWindow, PointerMapsToBarsAndValues) {
    // The pane is 400 px high, from row 20 to row 420.
    ChartPanel panel(720, 421);
    panel->appendFormula(0, "KLINE", "KSCALES", "KCROSSHAIR", 0);
    KReply r = bars(200);
    panel->onUpdateKLine(r.body(), 0);
    const CTXData& pane = panel->paneSet(0)->front();
    // x 60 is the pane's left edge. With 200 bars and a 120-bar window ending at 199, that edge is
    // bar 80.
    EXPECT_EQ(panel->getXPoint(60), 80);
    // Three pitches plus a pixel past the edge lands on bar 80 + 3 = 83.
    EXPECT_EQ(panel->getXPoint(60 + 3 * pane.pitch() + 1), 83);
    // Points right of the last bar clamp to bar 199, and points left of the pane clamp to the
    // window's first bar.
    EXPECT_EQ(panel->getXPoint(5000), 199);
    EXPECT_EQ(panel->getXPoint(0), 80);
    // The pane's top row reads as `max`, and `min` maps to the bottom row 20 + 400 = 420.
    EXPECT_NEAR(panel->getYPoint(20), pane.max, 1e-4);
    EXPECT_EQ(panel->getPointY(pane.min), 420);

    QSignalSpy moved(panel.chart(), &QChart::crosshairChange);
    // Ten pitches past the left edge is bar 80 + 10 = 90. The mouse y is kept as given.
    panel->updateMousePoint(panel.chart(), 60 + 10 * pane.pitch() + 1, 220);
    EXPECT_EQ(panel->getCrosshairPos(), 90);
    EXPECT_EQ(panel->getMousePosY(), 220);
    ASSERT_EQ(moved.count(), 1);
    // The second argument of `crosshairChange` is the crosshair bar.
    EXPECT_EQ(moved[0].at(1).toInt(), 90);

    ChartPanel other;
    // A mouse point reported by another chart sets y to -1 and raises no crosshair signal.
    panel->updateMousePoint(other.chart(), 60, 220);
    EXPECT_EQ(panel->getMousePosY(), -1);
    EXPECT_EQ(moved.count(), 1);
}

// A sub-chart takes set 0 from the main chart and follows its window; the
// relays between the panels do not loop.
TEST(ChartWindow, SubChartFollowsMainChartWithoutLoop) {
    ChartPanel main;
    ChartPanel sub;
    main->setLineType("kline");
    main.addFormula("KLINE", "KSCALES", "KCROSSHAIR");
    sub.addFormula("VOL", "KSCALES", "KCROSSHAIR");
    KReply history = bars(200);
    main->onUpdateKLine(history.body(), 0);

    sub->resetBeginEndState(false);
    // The sub-chart takes main's set 0 rather than a reply of its own.
    sub->setKData(main.chart(), 0);
    // Main's later updates to set 0 reach the sub-chart through this binding.
    sub->bindSyncDataSignal(main.chart(), 0);
    // Each chart's window signal drives the other's `updateReCalcShow`, in both directions. The
    // checks below show that the relay stops after one hop.
    QObject::connect(main.chart(), &QChart::reCalcShow, sub.chart(), &QChart::updateReCalcShow);
    QObject::connect(sub.chart(), &QChart::reCalcShow, main.chart(), &QChart::updateReCalcShow);
    QSignalSpy mainShown(main.chart(), &QChart::reCalcShow);
    QSignalSpy subShown(sub.chart(), &QChart::reCalcShow);

    // Two bars appended to main's 200 must show up in the sub-chart too, 202 in all, with the same
    // closes.
    KReply next({dayTime(200), dayTime(201)}, {11.0f, 11.5f});
    main->onUpdateKLine(next.body(), 0);
    EXPECT_EQ(sub->getFirstKLineSize(), 202);
    EXPECT_EQ(closes(*sub->getKData(0)), closes(*main->getKData(0)));

    // The zoom reaches the sub-chart through the relay, yet the sub-chart raises no `reCalcShow`
    // of its own, which would bounce back to main.
    main->setkShowNumber(50);
    EXPECT_EQ(sub->getBegin(), main->getBegin());
    EXPECT_EQ(sub->getEnd(), main->getEnd());
    EXPECT_EQ(sub->getkShowNumber(), 50);
    EXPECT_GE(mainShown.count(), 1);
    EXPECT_EQ(subShown.count(), 0);

    // The zoom travels the other way, and main raises at most one more `reCalcShow`.
    sub->setkShowNumber(30);
    EXPECT_EQ(main->getBegin(), sub->getBegin());
    EXPECT_EQ(main->getkShowNumber(), 30);
    EXPECT_LE(mainShown.count(), 2);
    // The `VOL` formula ran over the shared bars and produced a `VOLUME` series.
    EXPECT_FALSE(series(sub->paneSet(0)->front(), "VOLUME").empty());
}

}  // namespace
