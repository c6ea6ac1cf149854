// Interval statistics over a range of bars of the main chart: the counts,
// prices and sums of the dialog, and the range chosen by dates.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QSignalSpy>

#include "ChartTestSupport.h"
#include "chart/IntervalStatistics.h"
#include "paint/CPaintBoard.h"
#include "paint/CPaintFullRect.h"

using namespace charttest;

namespace {

// One bar to feed. Open and close must be given, while volume, amount and turnover default to
// 1000, 20000 and 1.5.
struct Bar {
    float open, close;
    float vol = 1000.0f;
    float sum = 20000.0f;
    float turnover = 1.5f;
};

// A daily K-line chart whose bar i is on day i.
class IntervalFixture : public ::testing::Test {
protected:
    void SetUp() override {
        panel = std::make_unique<ChartPanel>();
        (*panel)->setLineType("kline");
        panel->addFormula("KLINE", "KSCALES", "KCROSSHAIR");
    }

    // Closes go through `KReply`. Each point is then overwritten with its open and values, and
    // with a high and low 0.5 beyond the larger and smaller of open and close.
    void feed(const std::vector<Bar>& bars) {
        std::vector<uint32_t> t;
        std::vector<float> c;
        for (size_t i = 0; i < bars.size(); ++i) {
            t.push_back(dayTime(int(i)));
            c.push_back(bars[i].close);
        }
        KReply reply(t, c);
        for (size_t i = 0; i < bars.size(); ++i) {
            QuoteKPoint& p = reply.body()->points[i];
            p.open = bars[i].open;
            p.high = std::max(bars[i].open, bars[i].close) + 0.5f;
            p.low = std::min(bars[i].open, bars[i].close) - 0.5f;
            p.vol = uint64_t(bars[i].vol);
            p.sum = uint64_t(bars[i].sum);
            p.turnover = bars[i].turnover;
        }
        (*panel)->onUpdateKLine(reply.body(), 0);
    }

    // The statistics raised by one call.
    template <typename Call>
    QJsonObject statistics(Call call) {
        // Exactly one statistics signal is expected per call; if none came, an empty object is
        // returned.
        QSignalSpy spy(panel->chart(), &QChart::showIntervalStatistics);
        call(*panel->chart());
        EXPECT_EQ(spy.count(), 1);
        return spy.isEmpty() ? QJsonObject() : spy.last().at(0).toJsonObject();
    }

    // Pixel centre of bar i (the window starts at bar 0).
    int barX(int i) const {
        // Centre of bar i: its offset times the pitch, plus the pane's left edge and half a bar
        // width.
        const CTXData& pane = *panel->chart()->getCTXData(0);
        return int(pane.rect.left() + float(i) * pane.pitch() + pane.bar_width / 2);
    }

    // A press on bar `from`, a drag and the release on bar `to`.
    void drag(int from, int to) {
        QChart& chart = *panel->chart();
        // Press on `from`, move through the midpoint and onto `to`, then release on `to`.
        chart.onLButtonDown(0, barX(from), 200);
        chart.onMousePaintBoard(1, barX((from + to) / 2), 210);
        chart.onMousePaintBoard(1, barX(to), 220);
        chart.onLButtonUp(0, barX(to), 220);
    }

    std::unique_ptr<ChartPanel> panel;
};

// Bar i opens at 10 + i and closes 0.5 higher, so every bar rises.
std::vector<Bar> risingBars(int count) {
    std::vector<Bar> bars;
    for (int i = 0; i < count; ++i)
        bars.push_back({10.0f + float(i), 10.5f + float(i)});
    return bars;
}

// The value text of the entry `name` of the two arrays.
QString valueOf(const QJsonObject& json, const char* name) {
    // Searches both arrays for the entry named `name` and returns the text under its `vol` key.
    // `<missing>` stands for no such entry.
    for (const char* array : {"array1", "array2"})
        for (const QJsonValue entry : json.value(array).toArray())
            if (entry.toObject().value("name").toString() == QString::fromUtf8(name))
                return entry.toObject().value("vol").toString();
    return QStringLiteral("<missing>");
}

std::vector<QString> namesOf(const QJsonArray& array) {
    std::vector<QString> names;
    for (const QJsonValue entry : array)
        names.push_back(entry.toObject().value("name").toString());
    return names;
}

TEST_F(IntervalFixture, CountsPricesAndSumsOfTheRange) {
    // Bars 1..3 rise (10 to 11), stay flat (11 to 11) and fall (11 to 10.5), one of each. The high
    // is 11 + 0.5 and the low 10 - 0.5. The change is 10.5 - 10 = 0.5, which is 5% of 10. The
    // range is (11.5 - 9.5) / 10 = 20%. Turnover is 3 * 1.5 = 4.5%, volume 3 * 1000, and amount 3
    // * 20000 = 6.00万.
    feed({{9.0f, 10.0f}, {10.0f, 11.0f}, {11.0f, 11.0f}, {11.0f, 10.5f}, {10.5f, 12.0f}});
    const QJsonObject json = statistics([](QChart& c) { c.setISStartEndIndex(1, 3); });

    EXPECT_EQ(namesOf(json.value("array1").toArray()),
              (std::vector<QString>{"总数", "阴线", "起始价", "最高", "涨幅", "振幅", "成交量"}));
    EXPECT_EQ(namesOf(json.value("array2").toArray()),
              (std::vector<QString>{"阳线", "平线", "终止价", "最低", "涨跌", "换手率", "成交金额"}));
    EXPECT_EQ(valueOf(json, "总数"), "3个");
    EXPECT_EQ(valueOf(json, "阳线"), "1个");
    EXPECT_EQ(valueOf(json, "平线"), "1个");
    EXPECT_EQ(valueOf(json, "阴线"), "1个");
    EXPECT_EQ(valueOf(json, "起始价"), "10.00");  // close of the bar before the range
    EXPECT_EQ(valueOf(json, "终止价"), "10.50");
    EXPECT_EQ(valueOf(json, "最高"), "11.50");
    EXPECT_EQ(valueOf(json, "最低"), "9.50");
    EXPECT_EQ(valueOf(json, "涨跌"), "0.50");
    EXPECT_EQ(valueOf(json, "涨幅"), "5.00%");
    EXPECT_EQ(valueOf(json, "振幅"), "20.00%");
    EXPECT_EQ(valueOf(json, "换手率"), "4.50%");
    EXPECT_EQ(valueOf(json, "成交量"), "3000");
    EXPECT_EQ(valueOf(json, "成交金额"), "6.00万");

    // Bar i falls on 2024-01-02 plus i days. The `dates` list covers all five bars, not just the
    // range.
    EXPECT_EQ(json.value("sdate").toString(), "2024-01-03");
    EXPECT_EQ(json.value("edate").toString(), "2024-01-05");
    const QJsonArray dates = json.value("dates").toArray();
    ASSERT_EQ(dates.size(), 5);
    EXPECT_EQ(dates.at(0).toString(), "2024-01-02");
    EXPECT_EQ(dates.at(4).toString(), "2024-01-06");
}

TEST_F(IntervalFixture, ARangeAtTheFirstBarStartsFromItsOwnClose) {
    feed({{9.0f, 10.0f}, {10.0f, 11.0f}, {11.0f, 12.0f}});
    // With no bar before bar 0, the start price is bar 0's own close, 10. Bar 1's close 11 gives a
    // change of 1, which is 10%.
    const QJsonObject json = statistics([](QChart& c) { c.setISStartEndIndex(0, 1); });
    EXPECT_EQ(valueOf(json, "起始价"), "10.00");
    EXPECT_EQ(valueOf(json, "涨跌"), "1.00");
    EXPECT_EQ(valueOf(json, "涨幅"), "10.00%");
}

TEST_F(IntervalFixture, ExactZerosReadAsDashes) {
    // Equal opens and closes give a change of exactly zero, shown as a dash. Zero turnover is also
    // a dash, but zero volume prints as 0.
    feed({{10.0f, 10.0f, 0.0f, 0.0f, 0.0f}, {10.0f, 10.0f, 0.0f, 0.0f, 0.0f}});
    const QJsonObject json = statistics([](QChart& c) { c.setISStartEndIndex(0, 1); });
    EXPECT_EQ(valueOf(json, "换手率"), "-%");
    EXPECT_EQ(valueOf(json, "涨跌"), "-");
    EXPECT_EQ(valueOf(json, "涨幅"), "-%");
    EXPECT_EQ(valueOf(json, "成交量"), "0");
}

TEST_F(IntervalFixture, ARangeBeyondTheBarsIsLimitedToThem) {
    feed({{9.0f, 10.0f}, {10.0f, 11.0f}, {11.0f, 12.0f}});
    // -4..99 is cut to 0..2, all three bars.
    QJsonObject json = statistics([](QChart& c) { c.setISStartEndIndex(-4, 99); });
    EXPECT_EQ(valueOf(json, "总数"), "3个");
    EXPECT_EQ(valueOf(json, "终止价"), "12.00");
    EXPECT_EQ(json.value("edate").toString(), "2024-01-04");
    // A range dragged right to left is the same range.
    json = statistics([](QChart& c) { c.setISStartEndIndex(2, 1); });
    EXPECT_EQ(valueOf(json, "总数"), "2个");
    EXPECT_EQ(json.value("sdate").toString(), "2024-01-03");
}

TEST_F(IntervalFixture, NothingIsRaisedWithoutBarsInTheRange) {
    QSignalSpy spy(panel->chart(), &QChart::showIntervalStatistics);
    (*panel)->setISStartEndIndex(0, 3);  // no bars yet
    feed({{9.0f, 10.0f}, {10.0f, 11.0f}});
    (*panel)->setISStartEndIndex(5, 9);
    (*panel)->setISStartEndIndex(-3, -1);
    EXPECT_EQ(spy.count(), 0);
}

TEST_F(IntervalFixture, AStartPriceOfZeroGivesNoPercentages) {
    feed({{0.0f, 0.0f}, {1.0f, 2.0f}});
    // Bar 0 closes at 0, so the start price is 0 and both percentages are dashes. The change is
    // still 2 - 0.
    const QJsonObject json = statistics([](QChart& c) { c.setISStartEndIndex(1, 1); });
    EXPECT_EQ(valueOf(json, "涨幅"), "-%");
    EXPECT_EQ(valueOf(json, "振幅"), "-%");
    EXPECT_EQ(valueOf(json, "涨跌"), "2.00");
}

TEST_F(IntervalFixture, DatesChooseTheRange) {
    feed({{9.0f, 10.0f}, {10.0f, 11.0f}, {11.0f, 12.0f}, {12.0f, 13.0f}});
    QSignalSpy spy(panel->chart(), &QChart::showIntervalStatistics);
    (*panel)->setISStartEnd("2024-01-03", "2024-01-04");
    ASSERT_EQ(spy.count(), 1);
    QJsonObject json = spy.last().at(0).toJsonObject();
    EXPECT_EQ(valueOf(json, "总数"), "2个");
    EXPECT_EQ(json.value("sdate").toString(), "2024-01-03");

    // An end before the start, and dates without bars, change nothing.
    (*panel)->setISStartEnd("2024-01-04", "2024-01-03");
    (*panel)->setISStartEnd("2023-12-01", "2024-01-04");
    (*panel)->setISStartEnd("2024-01-03", "2025-01-01");
    EXPECT_EQ(spy.count(), 1);

    (*panel)->setISStartEnd("2024-01-05", "2024-01-05");
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(valueOf(spy.last().at(0).toJsonObject(), "总数"), "1个");
}

TEST_F(IntervalFixture, ASelectionDraggedOnTheChartRaisesItsStatistics) {
    feed(risingBars(10));
    QChart& chart = *panel->chart();
    QSignalSpy spy(&chart, &QChart::showIntervalStatistics);
    // Starting a selection protects the chart's interval rect on the paint board and activates the
    // board.
    chart.startIS();
    EXPECT_EQ(chart.paintBoard()->protectedFigure(), chart.intervalRect());
    EXPECT_TRUE(chart.paintBoard()->isActive());

    // Dragging from bar 2 to bar 5 selects four bars, 2024-01-04..2024-01-07.
    drag(2, 5);
    ASSERT_EQ(spy.count(), 1);
    QJsonObject json = spy.last().at(0).toJsonObject();
    EXPECT_EQ(valueOf(json, "总数"), "4个");
    EXPECT_EQ(json.value("sdate").toString(), "2024-01-04");
    EXPECT_EQ(json.value("edate").toString(), "2024-01-07");
    EXPECT_EQ(chart.intervalRect()->startIndex(), 2);
    EXPECT_EQ(chart.intervalRect()->endIndex(), 5);

    // The dialog's dates move the rect's ends.
    chart.setISStartEnd("2024-01-03", "2024-01-09");
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(valueOf(spy.last().at(0).toJsonObject(), "总数"), "7个");
    EXPECT_EQ(chart.intervalRect()->startIndex(), 1);
    EXPECT_EQ(chart.intervalRect()->endIndex(), 7);

    // Other figures finishing raise nothing.
    int other = 0;
    // Finishing a figure that is not the interval rect raises nothing.
    chart.onPaintComplete(&other);
    EXPECT_EQ(spy.count(), 2);
}

TEST_F(IntervalFixture, ASelectionDraggedRightToLeftCoversTheSameBars) {
    feed(risingBars(10));
    QChart& chart = *panel->chart();
    QSignalSpy spy(&chart, &QChart::showIntervalStatistics);
    chart.startIS();
    // Dragging from 6 back to 3 selects bars 3..6, starting 2024-01-05.
    drag(6, 3);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(valueOf(spy.last().at(0).toJsonObject(), "总数"), "4个");
    EXPECT_EQ(spy.last().at(0).toJsonObject().value("sdate").toString(), "2024-01-05");
}

TEST_F(IntervalFixture, PressesOutsideASelectionNeverStartOne) {
    feed(risingBars(10));
    QChart& chart = *panel->chart();
    QSignalSpy spy(&chart, &QChart::showIntervalStatistics);
    // An active board without `startIS` refuses the press, so the drag selects nothing.
    chart.setPaintBoardActive(true);
    EXPECT_FALSE(chart.onLButtonDown(0, barX(2), 200));
    drag(2, 5);
    EXPECT_EQ(spy.count(), 0);

    chart.startIS();
    drag(2, 5);
    ASSERT_EQ(spy.count(), 1);
    // Clearing drops the protection, removes the rect from the board's figures and forgets its
    // start point. After that, a press on an active board is refused again.
    chart.clearIS();
    EXPECT_EQ(chart.paintBoard()->protectedFigure(), nullptr);
    const auto& figures = chart.paintBoard()->figures();
    EXPECT_EQ(std::count(figures.begin(), figures.end(), chart.intervalRect()), 0);
    EXPECT_FALSE(chart.intervalRect()->hasStartPoint());
    chart.setPaintBoardActive(true);
    EXPECT_FALSE(chart.onLButtonDown(0, barX(2), 200));
    drag(2, 5);
    EXPECT_EQ(spy.count(), 1);

    // A new selection starts from scratch.
    chart.startIS();
    // The new selection covers bars 4 and 5 only, with nothing left over from the cleared one.
    drag(4, 4 + 1);
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(valueOf(spy.last().at(0).toJsonObject(), "总数"), "2个");
}

TEST(IntervalDates, KLineBarsUseTheirDateAndMinuteBarsTheirTime) {
    KData daily = KData::missing();
    // A daily bar is dated from its `date` field.
    daily.date = 1240105;  // 2024-01-05
    daily.time = dayTime(3);
    EXPECT_EQ(IntervalStatistics::dateText(daily), "2024-01-05");
    KData minute = KData::missing();
    minute.time = 1704245400u;  // 2024-01-03 09:30 China time
    // A minute bar's `date` holds its time value, and the text is the China-time day of that time.
    minute.date = int32_t(minute.time);
    EXPECT_EQ(IntervalStatistics::dateText(minute), "2024-01-03");
}

struct AmountCase {
    double value;
    const char* text;
};

class AmountTextTest : public ::testing::TestWithParam<AmountCase> {};

TEST_P(AmountTextTest, UsesYiAndWanAboveTheirThresholds) {
    EXPECT_EQ(IntervalStatistics::amountText(GetParam().value), QString::fromUtf8(GetParam().text));
}

// 亿 is used only strictly above 100000000 and 万 only strictly above 10000, each with two decimals.
// 100000000 itself prints as 10000.00万, and 10000 stays as it is.
INSTANTIATE_TEST_SUITE_P(Amounts, AmountTextTest,
                         ::testing::Values(AmountCase{123456789.0, "1.23亿"}, AmountCase{56789.0, "5.68万"},
                                           AmountCase{5678.0, "5678"}, AmountCase{100000000.0, "10000.00万"},
                                           AmountCase{10000.0, "10000"}, AmountCase{0.0, "0"}));

TEST_F(IntervalFixture, VolumeSumsUseTheAmountTexts) {
    // Volumes sum to 123000000 + 456789 = 123456789, shown as 1.23亿. Amounts sum to 56789 + 0 =
    // 56789, shown as 5.68万.
    feed({{9.0f, 10.0f, 123000000.0f, 56789.0f}, {10.0f, 11.0f, 456789.0f, 0.0f}});
    const QJsonObject json = statistics([](QChart& c) { c.setISStartEndIndex(0, 1); });
    EXPECT_EQ(valueOf(json, "成交量"), "1.23亿");
    EXPECT_EQ(valueOf(json, "成交金额"), "5.68万");
}

}  // namespace
