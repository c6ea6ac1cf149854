// The chip item bound to a real K-line chart panel: what it follows, when it
// calculates, and what it paints (pixels where the chart puts the prices,
// texts on a recording device).

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "ChartTestSupport.h"
#include "ChipReference.h"
#include "PaintTestSupport.h"
#include "chip/CChipDistribution.h"
#include "chip/ChipCalculation.h"

using namespace chipref;

namespace {

const QColor kYellow(255, 255, 0);
const QColor kWhite(255, 255, 255);
const QColor kCyan(84, 255, 255);
const QColor kBlack(0, 0, 0);

// The item beside a 420-pixel chart, as tall as the chart and its
// sub-charts: the text panel and the legend lie below the main pane.
constexpr int kHeight = 700;

// A daily K-line reply of "600000 浦发银行" (two decimals) from tick bars.
class TickReply {
public:
    explicit TickReply(const std::vector<TickBar>& bars, int first = 0) {
        for (size_t i = 0; i < bars.size(); ++i) {
            QuoteKPoint p{};
            p.time = charttest::dayTime(first + int(i));
            p.low = float(bars[i].low / 100.0);
            p.high = float(bars[i].high / 100.0);
            p.close = p.open = float(bars[i].close / 100.0);
            p.vol = uint64_t(bars[i].vol);
            p.turnover = float(bars[i].turnover);
            m_points.push_back(p);
        }
        m_body.period = QUOTE_PERIOD_DAY;
        m_body.count = uint32_t(m_points.size());
        m_body.points = m_points.data();
        m_body.info = infoWith(2);
    }
    QuoteKPoints* body() { return &m_body; }

private:
    std::vector<QuoteKPoint> m_points;
    QuoteKPoints m_body{};
};

// The five bars worked by hand in ChipCalculationTest (close 10.05; profit
// ratio 62.07 %, average cost 10.0357, 90 % 10.02 - 10.07, 70 % 10.02 - 10.06).
const std::vector<TickBar> kFiveBars = {
    {1000, 1004, 1002, 100, 10}, {1002, 1003, 1003, 200, 20}, {1005, 1005, 1005, 50, 50},
    {1001, 1003, 1002, 100, 25}, {1003, 1008, 1005, 60, 50}};

// Bar i of twelve on tick 1000 + i, each turning over `turnover` percent.
std::vector<TickBar> oneTickBars(double turnover) {
    std::vector<TickBar> bars;
    for (int i = 0; i < 12; ++i)
        bars.push_back({1000 + i, 1000 + i, 1000 + i, 100, turnover});
    return bars;
}

struct Bound {
    explicit Bound(const std::vector<TickBar>& bars) : reply(bars) {
        panel->setLineType("kline");
        panel->appendFormula(0, "KLINE", "KSCALES", "KCROSSHAIR", 0);
        chip.setWidth(280);
        chip.setHeight(kHeight);
        chip.bindSyncDataSignal(panel.chart());
        panel->onUpdateKLine(reply.body(), 0);
    }
    QImage picture() {
        QImage image(280, kHeight, QImage::Format_ARGB32);
        image.fill(Qt::magenta);
        QPainter painter(&image);
        chip.paint(&painter);
        return image;
    }
    std::vector<painttest::RecordedText> texts() {
        painttest::TextRecorder recorder(280, kHeight);
        QPainter painter(&recorder);
        chip.paint(&painter);
        painter.end();
        return recorder.texts();
    }
    // The row the chart puts a price on.
    int rowOf(double price) { return panel->getPointY(price); }

    charttest::ChartPanel panel{720, 420};
    TickReply reply;
    CChipDistribution chip;
};

// The painter hands mixed Chinese and Latin text over in runs: the runs of
// one baseline joined, left to right, give the row.
std::vector<QString> textsOf(const std::vector<painttest::RecordedText>& recorded) {
    std::map<double, std::vector<const painttest::RecordedText*>> rows;
    for (const painttest::RecordedText& t : recorded)
        rows[t.position.y()].push_back(&t);
    std::vector<QString> out;
    for (auto& [y, runs] : rows) {
        std::sort(runs.begin(), runs.end(), [](auto* a, auto* b) { return a->position.x() < b->position.x(); });
        QString row;
        for (const painttest::RecordedText* t : runs)
            row += t->text;
        out.push_back(row);
    }
    return out;
}

bool contains(const std::vector<QString>& texts, const QString& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

}  // namespace

TEST(ChipItem, TheFirstBarsCalculateAtTheNewestBar) {
    Bound b(kFiveBars);
    EXPECT_EQ(b.chip.calculationCount(), 1);
    EXPECT_EQ(b.chip.calculation().count(), 5);
    EXPECT_NEAR(b.chip.calculation().profitRatio(), 0.6206897, 1e-6);
}

TEST(ChipItem, ACrosshairMoveToAnotherBarRecalculatesAndWithinTheBarDoesNot) {
    Bound b(kFiveBars);
    b.panel->updateCrosshairPos(2);
    EXPECT_EQ(b.chip.calculation().count(), 3);
    EXPECT_EQ(b.chip.calculationCount(), 2);
    EXPECT_FLOAT_EQ(b.chip.calculation().referenceClose(), 10.05f);  // bar 2 closes at 10.05
    EXPECT_FLOAT_EQ(b.chip.crosshairPrice(), 10.05f);
    // The pointer over the same bar, higher up: a new price, no calculation.
    const int x = b.panel->getPointX(2);
    b.panel->updateMousePoint(b.panel.chart(), x, b.rowOf(10.07));
    EXPECT_EQ(b.panel->getCrosshairPos(), 2);
    EXPECT_EQ(b.chip.calculationCount(), 2);
    EXPECT_FLOAT_EQ(b.chip.crosshairPrice(), 10.07f);
    b.panel->updateCrosshairPos(4);
    EXPECT_EQ(b.chip.calculationCount(), 3);
    EXPECT_EQ(b.chip.calculation().count(), 5);
}

// The view relays a pointer over a sub-chart with row -1: the price is then
// the bar's close, not a price above the axis.
TEST(ChipItem, APointerOffThePaneTakesTheClose) {
    Bound b(kFiveBars);
    b.panel->updateMousePoint(nullptr, b.panel->getPointX(1), -1);
    b.chip.onCrosshairChange(b.panel.chart(), 1, -1);
    EXPECT_EQ(b.chip.calculation().count(), 2);
    EXPECT_FLOAT_EQ(b.chip.crosshairPrice(), 10.03f);
}

TEST(ChipItem, NewBarsKeepTheReferenceBarUnderTheCrosshair) {
    Bound b(kFiveBars);
    b.panel->updateCrosshairPos(3);
    TickReply update({{1003, 1009, 1006, 70, 40}}, 4);  // the newest bar trades on
    b.panel->onUpdateKLine(update.body(), 0);
    EXPECT_EQ(b.chip.calculation().count(), 4);
    b.panel->updateCrosshairPos(4);
    EXPECT_FLOAT_EQ(b.chip.calculation().highest(), 10.09f);
}

TEST(ChipItem, AMinuteChartLeavesTheItemAsItIs) {
    Bound b(kFiveBars);
    b.panel->setLineType("mline");
    b.panel->updateCrosshairPos(1);
    b.chip.onReCalcShow(0, 4, 5, 1);
    b.chip.onSyncUpdateKData();
    EXPECT_EQ(b.chip.calculationCount(), 1);
    EXPECT_EQ(b.chip.calculation().count(), 5);
}

TEST(ChipItem, NothingIsCalculatedWhileHiddenAndShowingCatchesUp) {
    Bound b(kFiveBars);
    b.chip.setVisible(false);
    b.panel->updateCrosshairPos(1);
    b.chip.setChipType(2);
    EXPECT_EQ(b.chip.calculationCount(), 1);
    b.chip.setVisible(true);
    EXPECT_EQ(b.chip.calculationCount(), 2);
    EXPECT_EQ(b.chip.calculation().count(), 2);
    EXPECT_EQ(b.chip.calculation().chipType(), 2);
}

TEST(ChipItem, TitleInYellowAndTheTextPanel) {
    Bound b(kFiveBars);
    b.panel->updateCrosshairPos(4);  // by key: the price is the close's
    const std::vector<painttest::RecordedText> recorded = b.texts();
    const std::vector<QString> rows = textsOf(recorded);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front(), "600000 浦发银行");
    const std::vector<QString> panel = {"成本分布 日期: 2024-01-06",     "获利比例: 62.07%",
                                        "10.05处获利盘: 62.07%",          "平均成本: 10.04元",
                                        "90%成本10.02-10.07集中0.2%", "70%成本10.02-10.06集中0.2%"};
    ASSERT_EQ(rows.size(), 1 + panel.size());
    for (size_t i = 0; i < panel.size(); ++i)
        EXPECT_EQ(rows[1 + i], panel[i]);
    for (const painttest::RecordedText& t : recorded) {
        const bool title = t.position.y() < 20.0;
        EXPECT_EQ(t.colour, title ? kYellow : kWhite) << t.text.toStdString();
        if (!title)
            EXPECT_GT(t.position.y(), kHeight - 120) << "the panel fills the last 120 rows";
    }
}

TEST(ChipItem, TheCrosshairPriceStartsAtTheClose) {
    Bound b(kFiveBars);
    const std::vector<QString> rows = textsOf(b.texts());
    EXPECT_TRUE(contains(rows, "10.05处获利盘: 62.07%"));
}

// Each tick has rows of its own on the 400-pixel pane: the buckets below the
// close 10.05 are yellow, the close's own and those above white, and the
// average cost's bucket (10.04) is drawn again in cyan.
TEST(ChipItem, ProfileSplitsAtTheCloseAndMarksTheAverageCost) {
    Bound b(kFiveBars);
    const QImage image = b.picture();
    EXPECT_EQ(image.pixelColor(2, b.rowOf(10.02)), kYellow);
    EXPECT_EQ(image.pixelColor(2, b.rowOf(10.03)), kYellow);
    EXPECT_EQ(image.pixelColor(2, b.rowOf(10.05)), kWhite);
    EXPECT_EQ(image.pixelColor(2, b.rowOf(10.07)), kWhite);
    EXPECT_EQ(image.pixelColor(2, b.rowOf(10.04)), kCyan);
    EXPECT_EQ(image.pixelColor(2, b.rowOf(10.04) - 3), kBlack) << "one row per bucket";
    // The largest bucket (10.02) spans the width; 10.04 holds 1000 / 7625 of it.
    EXPECT_EQ(image.pixelColor(278, b.rowOf(10.02)), kYellow);
    int length = 0;
    for (int x = 1; x < 280; ++x)
        length += image.pixelColor(x, b.rowOf(10.04)) == kCyan ? 1 : 0;
    EXPECT_NEAR(length, 1 + 279 * 1000 / 7625, 1);
    EXPECT_EQ(image.pixelColor(270, kHeight - 240 + 10), kBlack) << "no legend for the plain profile";
}

TEST(ChipItem, WithinSilhouettesAndTheirLegend) {
    Bound b(oneTickBars(50));
    b.chip.setChipType(2);
    const QImage image = b.picture();
    // The five-bar silhouette, painted last, covers the newest five buckets;
    // the ten-bar one shows on bucket 10.02 (bar 2 is ten bars back).
    EXPECT_EQ(image.pixelColor(2, b.rowOf(10.11)), QColor(120, 80, 255));
    EXPECT_EQ(image.pixelColor(2, b.rowOf(10.07)), QColor(120, 80, 255));
    EXPECT_EQ(image.pixelColor(2, b.rowOf(10.03)), QColor(160, 160, 255));
    // Bar 0 weighs 1/2048 of bar 11: no silhouette pixel, the profile's dot.
    EXPECT_EQ(image.pixelColor(1, b.rowOf(10.00)), kWhite);
    // Legend rows from 240 pixels above the bottom, longest period first.
    EXPECT_EQ(image.pixelColor(151, kHeight - 240 + 10), QColor(0, 64, 128));
    EXPECT_EQ(image.pixelColor(279, kHeight - 240 + 1), QColor(0, 64, 128));
    EXPECT_EQ(image.pixelColor(151, kHeight - 240 + 5 * 20 + 10), QColor(120, 80, 255));
    EXPECT_EQ(image.pixelColor(150, kHeight - 240 + 10), kBlack) << "the legend is 129 pixels wide";
    // Five newest: 19375 of 19995.1171875 (96.9 %); ten: 99.9 %; all twelve
    // lie within 20 bars and more.
    const std::vector<painttest::RecordedText> recorded = b.texts();
    const std::vector<QString> texts = textsOf(recorded);
    for (const char* row : {"100周期内成本100.0%", "20周期内成本100.0%", "10周期内成本99.9%", "5周期内成本96.9%"})
        EXPECT_TRUE(contains(texts, QString::fromUtf8(row))) << row;
    // Readable on their rows: white on the two dark blues, black on the rest.
    for (const painttest::RecordedText& t : recorded) {
        if (t.position.y() < kHeight - 240 || t.position.y() > kHeight - 120)
            continue;
        const bool dark = t.position.y() < kHeight - 240 + 2 * 20;
        EXPECT_EQ(t.colour, dark ? kWhite : kBlack) << t.text.toStdString();
    }
}

// Turnover 10 %: bar i from the newest weighs 0.9^i; all twelve 7.1757046,
// the five newest 4.0951 (the rest 42.9 %), the ten newest 6.5132156 (9.2 %).
TEST(ChipItem, BeforeSilhouettesAndTheirLegend) {
    Bound b(oneTickBars(10));
    b.chip.setChipType(1);
    EXPECT_EQ(b.chip.chipType(), 1);
    const std::vector<QString> texts = textsOf(b.texts());
    for (const char* row : {"5周期前成本42.9%", "10周期前成本9.2%", "20周期前成本0.0%", "100周期前成本0.0%"})
        EXPECT_TRUE(contains(texts, QString::fromUtf8(row))) << row;
    const QImage image = b.picture();
    EXPECT_EQ(image.pixelColor(151, kHeight - 240 + 10), QColor(255, 0, 0)) << "shortest period first";
    EXPECT_EQ(image.pixelColor(2, b.rowOf(10.00)), QColor(255, 128, 128)) << "bar 0 is more than 10 bars back";
    EXPECT_EQ(image.pixelColor(2, b.rowOf(10.05)), QColor(255, 0, 0)) << "bar 5 is 6 bars back";
    EXPECT_EQ(image.pixelColor(2, b.rowOf(10.11)), kWhite) << "the newest bar is in no silhouette";
}
