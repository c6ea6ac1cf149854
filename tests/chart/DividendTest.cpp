// Dividend events on the chart: their mark group with the Chinese
// descriptions, the chart's copy of the events, the processor's adjusted
// bars, and the panel handing the group to its mark strip.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QQmlComponent>
#include <QQuickWindow>
#include <QTest>
#include <QSignalSpy>

#include <cstring>
#include <memory>

#include "ChartTestSupport.h"
#include "QuoteTestSupport.h"
#include "chart/DividendMarks.h"
#include "chart/QChartExtend.h"
#include "chart/QDividendProcesser.h"
#include "models/MQModel.h"

using namespace charttest;

namespace {

// Zero-fills a dividend point, then sets its time and its cash, rights-share, rights-price and
// bonus-share amounts. The expected descriptions show cash and shares per share multiplied by ten,
// and the rights price as given.
DividendPoint event(int64_t time, double cash, double rightsShares = 0, double rightsPrice = 0,
                    double bonusShares = 0) {
    DividendPoint p{};
    p.time = time;
    p.cash = cash;
    p.rights_shares = rightsShares;
    p.rights_price = rightsPrice;
    p.bonus_shares = bonusShares;
    p.date = 20240103;  // read by nobody on the chart side
    return p;
}

// A dividend reply body over the given events.
struct DividendReply {
    // `body.points` aims into `points`' storage, so `body` is only usable while this reply lives.
    explicit DividendReply(std::vector<DividendPoint> events) : points(std::move(events)) {
        body.count = uint32_t(points.size());
        body.points = points.data();
    }
    std::vector<DividendPoint> points;
    QuoteDividendPoints body{};
};

// The JSON object carried as the first argument of the spy's latest signal.
QJsonObject lastGroup(const QSignalSpy& spy) { return spy.last().at(0).toJsonObject(); }

struct DescriptionCase {
    const char* name;
    DividendPoint point;
    const char* expected;
};

class DividendDescriptionTest : public ::testing::TestWithParam<DescriptionCase> {};

// One event becomes one mark, whose `detailed` text is checked.
TEST_P(DividendDescriptionTest, DescribesTheEventPerTenShares) {
    const DescriptionCase& dc = GetParam();
    ChartPanel panel;
    QSignalSpy marks(panel.chart(), &QChart::syncUpdateDividend);
    DividendReply reply({dc.point});
    panel->onUpdateDividend(&reply.body);
    ASSERT_EQ(marks.count(), 1);
    const QJsonArray data = lastGroup(marks).value("data").toArray();
    ASSERT_EQ(data.size(), 1);
    EXPECT_EQ(data.at(0).toObject().value("detailed").toString(), QString::fromUtf8(dc.expected));
}

// 0.35 cash is 3.5 per ten shares. 1.234 gives 12.34, shown with two significant digits as 12.
// Rights 0.15 give 1.5 shares, the price 6.24 reads as 6.2, and bonus 0.4 gives 4. Without cash
// the text starts with a space. When no part is above zero, the text is empty. Amounts with more
// whole digits, such as 123.4 and 112.4, keep those digits rather than turning to exponent form.
INSTANTIATE_TEST_SUITE_P(
    Events, DividendDescriptionTest,
    ::testing::Values(
        DescriptionCase{"CashOnly", event(1, 0.35), "红利3.5元"},
        DescriptionCase{"RightsAndBonusWithoutCash", event(1, 0, 0.2, 8, 0.3), " 配股2股 配股价8元 送转3股"},
        DescriptionCase{"TwoSignificantDigits", event(1, 1.234), "红利12元"},
        DescriptionCase{"EveryPartInOrder", event(1, 0.5, 0.15, 6.24, 0.4), "红利5元 配股1.5股 配股价6.2元 送转4股"},
        DescriptionCase{"NothingAboveZero", event(1, 0, 0, 0, -1), ""},
        DescriptionCase{"LargeAmountsWithoutExponent", event(1, 12.34, 0, 112.4, 0), "红利123元 配股价112元"}),
    [](const ::testing::TestParamInfo<DescriptionCase>& info) { return std::string(info.param.name); });

TEST(DividendMarks, EveryEventBecomesARedTextMarkAndTheChartKeepsACopy) {
    ChartPanel panel;
    QSignalSpy marks(panel.chart(), &QChart::syncUpdateDividend);
    {
        DividendReply reply({event(1704245400, 0.35), event(1735867800, 0, 0, 0, 0.3)});
        panel->onUpdateDividend(&reply.body);
        // Overwrites the reply's storage after the call, and the reply dies at the brace. The
        // reads below must still see the original values, so the chart holds its own copy of the
        // events.
        std::memset(reply.points.data(), 0xAB, reply.points.size() * sizeof(DividendPoint));
    }
    ASSERT_EQ(panel->dividends().size(), 2u);
    EXPECT_EQ(panel->dividends()[0].time, 1704245400);
    EXPECT_EQ(panel->dividends()[1].bonus_shares, 0.3);

    const QJsonObject group = lastGroup(marks);
    // The group is named "分红", and each mark is a red text mark.
    EXPECT_EQ(group.value("name").toString(), QStringLiteral("分红"));
    const QJsonArray data = group.value("data").toArray();
    ASSERT_EQ(data.size(), 2);
    const QJsonObject first = data.at(0).toObject();
    EXPECT_EQ(first.value("time").toVariant().toLongLong(), 1704245400);
    EXPECT_EQ(first.value("type").toString(), "text");
    EXPECT_EQ(first.value("color").toString(), "#FF0000");
    EXPECT_EQ(first.value("content").toString(), "q");
    EXPECT_TRUE(first.value("url").isString());
    // `url` is present as an empty string, not left out.
    EXPECT_EQ(first.value("url").toString(), "");
    EXPECT_EQ(data.at(1).toObject().value("detailed").toString(), QStringLiteral(" 送转3股"));
}

TEST(DividendMarks, RepliesWithoutEventsClearTheMarks) {
    ChartPanel panel;
    QSignalSpy marks(panel.chart(), &QChart::syncUpdateDividend);
    DividendReply some({event(1, 0.1)});
    panel->onUpdateDividend(&some.body);
    ASSERT_EQ(panel->dividends().size(), 1u);

    // The data source's "no dividends": 100 zero bytes.
    alignas(8) unsigned char zeros[100] = {};
    QuoteDividendPoints withoutPoints{};
    withoutPoints.count = 3;  // a count without a point list carries nothing
    // Three kinds of "no events": the zero-filled body, a count with no point list, and a null
    // body.
    for (QuoteDividendPoints* body : {reinterpret_cast<QuoteDividendPoints*>(zeros), &withoutPoints,
                                      static_cast<QuoteDividendPoints*>(nullptr)}) {
        // Refilled before each empty reply, so every empty form has marks and events to clear.
        panel->onUpdateDividend(&some.body);
        panel->onUpdateDividend(body);
        EXPECT_TRUE(panel->dividends().empty());
        const QJsonObject group = lastGroup(marks);
        EXPECT_EQ(group.value("name").toString(), QStringLiteral("分红"));
        ASSERT_TRUE(group.value("data").isArray());
        EXPECT_TRUE(group.value("data").toArray().isEmpty());
    }
}

TEST(DividendMarks, TheEventsGoWithTheLastDataSet) {
    ChartPanel panel;
    panel.addFormula("KLINE", "KSCALES", "KCROSSHAIR");
    KReply bars({dayTime(0), dayTime(1)}, {10.0f, 11.0f});
    panel->onUpdateKLine(bars.body(), 0);
    DividendReply reply({event(dayTime(1), 0.2)});
    panel->onUpdateDividend(&reply.body);
    ASSERT_EQ(panel->dividends().size(), 1u);

    // Removing the only formula drops its data set, and the chart's events go with it.
    ASSERT_TRUE(panel->removeFormula(0, 0));
    EXPECT_EQ(panel->getKLineCount(), 0);
    EXPECT_TRUE(panel->dividends().empty());
}

TEST(DividendMarks, TheDataSourceSignalReachesTheChart) {
    quotetest::SimSession session;
    ASSERT_TRUE(session.ready());
    ChartPanel panel;
    MQModel hub;
    panel->bindDataSignal(&hub, -1);
    QSignalSpy marks(panel.chart(), &QChart::syncUpdateDividend);

    // A real reply of the simulated exchange, as many marks as events.
    const QuoteCodeInfo stock = session.stock(0);
    // Asks the data source for the first simulated stock's dividends; the reply arrives later,
    // hence the wait below.
    hub.getDividendData(quotetest::codeOf(stock), uint(stock.market));
    ASSERT_TRUE(quotetest::waitUntil([&] { return marks.count() >= 1; }));
    const QJsonArray data = lastGroup(marks).value("data").toArray();
    // Each kept event has one mark, in the same order and with the same time.
    ASSERT_EQ(size_t(data.size()), panel->dividends().size());
    EXPECT_FALSE(data.isEmpty()) << "the simulated stock has a dividend history";
    for (int i = 0; i < data.size(); ++i) {
        EXPECT_EQ(data.at(i).toObject().value("time").toVariant().toLongLong(), panel->dividends()[size_t(i)].time);
        EXPECT_FALSE(data.at(i).toObject().value("detailed").toString().isEmpty());
    }

    // Ending the subscription sends the all-zero record: no marks.
    hub.cancelDividend();
    // Checked right after the call, with no wait.
    EXPECT_TRUE(lastGroup(marks).value("data").toArray().isEmpty());
    EXPECT_TRUE(panel->dividends().empty());
}

TEST(DividendCommand, IsKeptAsGiven) {
    ChartPanel panel;
    // The command starts empty and is stored exactly as set.
    EXPECT_EQ(panel->dividendCommand(), QString());
    panel->setDividendCmd("fd");
    EXPECT_EQ(panel->dividendCommand(), "fd");
    panel->setDividendCmd("bd");
    EXPECT_EQ(panel->dividendCommand(), "bd");
}

TEST(DividendProcesser, AdjustedBarsRunTheSetZeroIntake) {
    ChartPanel panel;
    QDividendProcesser* processer = panel->dividendProcesser();
    ASSERT_NE(processer, nullptr);
    KReply bars({dayTime(0), dayTime(1), dayTime(2)}, {10.0f, 11.0f, 12.0f}, "000001");
    // A copy of the reply's security info with 3 decimals, so the chart's decimals can be checked.
    QuoteCodeInfo info = bars.body()->info;
    info.decimal = 3;

    QSignalSpy klines(panel.chart(), &QChart::syncUpdateKLine);
    QSignalSpy updates(panel.chart(), &QChart::dataUpdate);
    QSignalSpy kdata(panel.chart(), &QChart::syncUpdateKData);

    // Without a main pane the processor's bars are not taken.
    emit processer->processerQuoteKPoint(&info, bars.body()->points, 3);
    EXPECT_EQ(panel->getKLineCount(), 0);
    EXPECT_EQ(klines.count(), 0);

    panel.addFormula("KLINE", "KSCALES", "KCROSSHAIR");
    // With a main pane, the bars fill set 0 and the window ends on the last bar, 2.
    emit processer->processerQuoteKPoint(&info, bars.body()->points, 3);
    ASSERT_EQ(panel->getFirstKLineSize(), 3);
    EXPECT_EQ(closes(*panel->getKData(0)), (std::vector<float>{10.0f, 11.0f, 12.0f}));
    EXPECT_EQ(panel->getDecimal(), 3);
    EXPECT_STREQ(panel->getCTXData(0)->code_info.code, "000001");
    EXPECT_EQ(panel->getEnd(), 2);
    ASSERT_EQ(klines.count(), 1);
    // The second argument of `syncUpdateKLine` is the data set index, 0.
    EXPECT_EQ(klines.last().at(1).toInt(), 0);
    EXPECT_EQ(updates.count(), 1);
    EXPECT_EQ(kdata.count(), 1);

    // Nothing to take: no signals.
    emit processer->processerQuoteKPoint(&info, bars.body()->points, 0);
    emit processer->processerQuoteKPoint(&info, nullptr, 3);
    EXPECT_EQ(klines.count(), 1);
    EXPECT_EQ(panel->getFirstKLineSize(), 3);
}

// The panel definition the security view stacks.
class PanelDefinition {
public:
    // The built-in formulas are registered before the QML panel is created, then the panel is
    // sized 720 by 400. A failed load is reported, and `m_panel` stays empty.
    PanelDefinition() : m_engine(std::make_unique<QQmlEngine>()) {
        registerFormulas();
        QQmlComponent component(m_engine.get(), QUrl("qrc:/qml/chart/qchart.qml"));
        m_panel.reset(component.create());
        EXPECT_TRUE(m_panel) << component.errorString().toStdString();
        if (m_panel) {
            m_panel->setProperty("width", 720);
            m_panel->setProperty("height", 400);
        }
    }
    QObject* item() const { return m_panel.get(); }
    // The chart is read from the panel's `chart` property; without a panel it is null.
    QChart* chart() const { return m_panel ? m_panel->property("chart").value<QChart*>() : nullptr; }
    // The panel's pointer rule: true when the strip takes the move.
    bool extendMouseMove(int x, int y) {
        QVariant taken;
        QMetaObject::invokeMethod(m_panel.get(), "extendMouseMove", Q_RETURN_ARG(QVariant, taken), Q_ARG(QVariant, x),
                                  Q_ARG(QVariant, y));
        return taken.toBool();
    }
    bool tipShown() const {
        // The tip is the panel's child named `markTip`; it counts as shown only while visible.
        QObject* tip = m_panel ? m_panel->findChild<QObject*>("markTip") : nullptr;
        return tip && tip->property("visible").toBool();
    }
    // The mark strip is read from the `extendStrip` property and is null until the panel makes it.
    QChartExtend* strip() const {
        return m_panel ? qobject_cast<QChartExtend*>(m_panel->property("extendStrip").value<QObject*>()) : nullptr;
    }

private:
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QObject> m_panel;
};

TEST(DividendMarks, ThePanelHandsEachReplyToItsStripAsOneGroup) {
    PanelDefinition panel;
    QChart* chart = panel.chart();
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(panel.strip(), nullptr);  // made on demand

    DividendReply first({event(1, 0.1), event(2, 0.2)});
    // The first reply makes the strip. It is a child of the chart, spans the full 720 px width and
    // takes the bottom 20 px: 380..400.
    chart->onUpdateDividend(&first.body);
    QChartExtend* strip = panel.strip();
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->chart(), chart);
    EXPECT_EQ(strip->parentItem(), chart);
    EXPECT_EQ(strip->width(), 720);
    EXPECT_EQ(strip->height(), 20);
    EXPECT_EQ(strip->y(), 380);
    ASSERT_EQ(strip->groups().size(), 1);
    EXPECT_EQ(strip->groups().at(0).toObject().value("data").toArray().size(), 2);

    // The next reply replaces the group; an empty one leaves it without marks.
    DividendReply second({event(3, 0.3)});
    // A later reply replaces the single group instead of adding one, and a null reply leaves that
    // group with no marks.
    chart->onUpdateDividend(&second.body);
    ASSERT_EQ(strip->groups().size(), 1);
    EXPECT_EQ(strip->groups().at(0).toObject().value("data").toArray().size(), 1);
    chart->onUpdateDividend(nullptr);
    ASSERT_EQ(strip->groups().size(), 1);
    EXPECT_TRUE(strip->groups().at(0).toObject().value("data").toArray().isEmpty());
    // The same strip object is reused across replies.
    EXPECT_EQ(panel.strip(), strip);
}

}  // namespace

namespace {

TEST(DividendMarks, ThePanelShowsTheTipWhileThePointerRestsOnAMark) {
    PanelDefinition panel;
    QChart* chart = panel.chart();
    ASSERT_NE(chart, nullptr);
    chart->appendFormula(0, "KLINE", "KSCALES", "KCROSSHAIR", 0);
    KReply bars({dayTime(0), dayTime(1), dayTime(2), dayTime(3)}, {10.0f, 11.0f, 12.0f, 13.0f});
    chart->onUpdateKLine(bars.body(), 0);
    DividendReply reply({event(dayTime(2), 0.35)});
    chart->onUpdateDividend(&reply.body);
    ASSERT_NE(panel.strip(), nullptr);

    const CTXData& pane = *chart->getCTXData(0);
    // Centre of bar 2, where the mark for `dayTime(2)` sits.
    const int x = int(pane.rect.left() + 2 * pane.pitch() + pane.bar_width / 2);
    EXPECT_FALSE(panel.tipShown());
    // y 390 is inside the strip (380..400), so the strip takes the move and shows the tip.
    EXPECT_TRUE(panel.extendMouseMove(x, 390));
    EXPECT_TRUE(panel.tipShown());
    // y 200 is above the strip, so the move is not taken and the tip hides.
    EXPECT_FALSE(panel.extendMouseMove(x, 200));  // above the strip: the chart's own handling
    EXPECT_FALSE(panel.tipShown());
}

TEST(DividendMarks, PointerMovesOverAMarkStayWithTheStrip) {
    PanelDefinition panel;
    QChart* chart = panel.chart();
    ASSERT_NE(chart, nullptr);
    QQuickWindow window;
    window.resize(720, 400);
    // The panel is placed in a real window so that `QTest` mouse moves reach it as events.
    qobject_cast<QQuickItem*>(panel.item())->setParentItem(window.contentItem());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    chart->appendFormula(0, "KLINE", "KSCALES", "KCROSSHAIR", 0);
    KReply bars({dayTime(0), dayTime(1), dayTime(2), dayTime(3)}, {10.0f, 11.0f, 12.0f, 13.0f});
    chart->onUpdateKLine(bars.body(), 0);
    DividendReply reply({event(dayTime(2), 0.35)});
    chart->onUpdateDividend(&reply.body);
    ASSERT_NE(panel.strip(), nullptr);
    QSignalSpy tips(panel.strip(), &QChartExtend::activeTip);
    QSignalSpy moved(panel.item(), SIGNAL(pointerMoved(QVariant, double, double)));

    const CTXData& pane = *chart->getCTXData(0);
    const int x = int(pane.rect.left() + 2 * pane.pitch() + pane.bar_width / 2);
    ASSERT_TRUE(moved.isValid());
    // The pointer first enters the panel at a nearby point. The next move then raises
    // `pointerMoved` exactly once.
    QTest::mouseMove(&window, QPoint(x - 1, 199));  // enters the panel
    QTest::qWait(20);
    QTest::mouseMove(&window, QPoint(x, 200));
    EXPECT_TRUE(QTest::qWaitFor([&] { return moved.count() == 1; }, 2000));
    // Over the mark in the strip, the tip is raised and `pointerMoved` does not fire again.
    QTest::mouseMove(&window, QPoint(x, 390));
    EXPECT_TRUE(QTest::qWaitFor([&] { return tips.count() == 1; }, 2000));
    EXPECT_EQ(moved.count(), 1);  // the strip took the move
    EXPECT_TRUE(panel.tipShown());
    // Back above the strip, moves again reach the panel's `pointerMoved`.
    QTest::mouseMove(&window, QPoint(x, 150));
    EXPECT_TRUE(QTest::qWaitFor([&] { return moved.count() == 2; }, 2000));
}

}  // namespace
