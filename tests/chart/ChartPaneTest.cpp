// Formula panes of the chart: adding, replacing and removing panes through
// the QML contract, and what a formula sees of its data set.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QPainter>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <cstring>

#include "ChartTestSupport.h"
#include "chart/TitleBar.h"
#include "formula/FormulaService.h"
#include "voridedeze.h"

using namespace charttest;

namespace {

// Lists the chart's formula names from getFormulas(). An entry that is not a string becomes an
// empty name.
QStringList formulaNames(QChart* chart) {
    QStringList names;
    for (const QJsonValue& v : chart->getFormulas().toJsonArray())
        names << v.toString();
    return names;
}

// Three day bars, days 1 to 3, closing at 10, 11 and 12.
KReply threeDays() { return KReply({dayTime(1), dayTime(2), dayTime(3)}, {10.0f, 11.0f, 12.0f}); }

TEST(ChartPanes, AppendBeyondThePaneSetsAddsTheNextSet) {
    ChartPanel panel;
    panel->appendFormula(0, "KLINE", "KSCALES", "KCROSSHAIR", 0);
    panel->appendFormula(1, "SKLINE", "NO", "NO", 0xFF2080FF);
    // Index 5 is past the two existing sets, so the formula lands in a new set at index 2, not at
    // index 5.
    panel->appendFormula(5, "SKLINE", "NO", "NO", 0);
    EXPECT_EQ(panel->paneSetCount(), 3);
    EXPECT_EQ(panel->paneSet(2)->size(), 1u);
    EXPECT_EQ(panel->formulaInstanceCount(), 3);
    // An unknown formula name adds no instance.
    panel->appendFormula(0, "NOSUCHFORMULA", "NO", "NO", 0);
    EXPECT_EQ(panel->formulaInstanceCount(), 3);
}

// The colour travels to the formula as the bit pattern of a float cell. memcpy compares the raw
// bits, which a numeric conversion would alter.
TEST(ChartPanes, ColourParameterKeepsItsBits) {
    ChartPanel panel;
    panel->appendFormula(0, "SKLINE", "NO", "NO", 0xFF2080FFu);
    FmlArgument* colour = fml_get_static_argument(panel->paneSet(0)->front().ctx, "_color");
    const float* cell = fml_argument_data_number(colour);
    ASSERT_TRUE(cell);
    uint32_t bits = 0;
    std::memcpy(&bits, cell, sizeof bits);
    EXPECT_EQ(bits, 0xFF2080FFu);
}

TEST(ChartPanes, ShowBaseIsFalseOnlyForTypeTwo) {
    formula::FormulaService& registry = formula::FormulaService::instance();
    ChartPanel panel;
    panel->appendFormula(0, "KLINE", "KSCALES", "KCROSSHAIR", 0);
    panel->appendFormula(0, "MA", "NO", "NO", 0);
    EXPECT_TRUE((*panel->paneSet(0))[0].show_base);
    EXPECT_TRUE((*panel->paneSet(0))[1].show_base);
    // The test checks the first registered formula of type 2, if one exists. Without one, only the
    // two shown-base checks apply.
    for (const auto& factory : registry.formulas()) {
        if (factory->type() == 2) {
            panel->appendFormula(0, QString::fromStdString(factory->name()), "NO", "NO", 0);
            EXPECT_FALSE(panel->paneSet(0)->back().show_base);
            break;
        }
    }
}

// Three pane sets, each fed its own data set, with two formulas in set 0 and in set 2.
TEST(ChartPanes, ClearFormulaSavingFirstStopsAtPaneSetZero) {
    ChartPanel panel;
    panel.addFormula("KLINE", "KSCALES", "KCROSSHAIR");
    panel->appendFormula(0, "MA", "NO", "NO", 0);
    panel.addFormula("SKLINE", "NO", "NO", 0xFF00FF00);
    panel.addFormula("SKLINE", "NO", "NO", 0xFFFF0000);
    panel->appendFormula(2, "MA", "NO", "NO", 0);
    KReply r = threeDays();
    panel->onUpdateKLine(r.body(), 0);
    panel->onUpdateKLine(r.body(), 1);
    panel->onUpdateKLine(r.body(), 2);
    ASSERT_EQ(panel.layerCount(), 3);

    // Keeping the first set drops sets 1 and 2 together with their data sets and layers, and
    // leaves KLINE and MA in set 0.
    panel->clearFormula(true);
    EXPECT_EQ(panel->paneSetCount(), 1);
    EXPECT_EQ(panel->paneSet(0)->size(), 2u);
    EXPECT_EQ(panel->getKLineCount(), 1);
    EXPECT_EQ(panel.layerCount(), 1);
    EXPECT_EQ(panel->formulaInstanceCount(), 2);

    // A second call finds only set 0 and changes nothing.
    panel->clearFormula(true);
    EXPECT_EQ(panel->paneSet(0)->size(), 2u);
}

TEST(ChartPanes, ClearFormulaEntirelyDetachesTitleBars) {
    ChartPanel panel;
    auto* title = new TitleBar(panel.chart());
    panel.addFormula("KLINE", "KSCALES", "KCROSSHAIR");
    KReply r = threeDays();
    panel->onUpdateKLine(r.body(), 0);
    EXPECT_EQ(title->paneSet(), panel->paneSet(0));
    // The title bar follows pane set 0 and points at the last of the three bars.
    EXPECT_EQ(title->curX(), 2);
    panel->clearFormula(false);
    EXPECT_EQ(panel->paneSetCount(), 0);
    EXPECT_EQ(panel->getKLineCount(), 0);
    EXPECT_EQ(panel.layerCount(), 0);
    // Clearing everything also detaches the title bar from its pane set.
    EXPECT_EQ(title->paneSet(), nullptr);
}

TEST(ChartPanes, RemoveFormulaCountsFromTheEnd) {
    ChartPanel panel;
    EXPECT_FALSE(panel->removeFormula(-1, -1));
    panel.addFormula("KLINE", "KSCALES", "KCROSSHAIR");
    panel->appendFormula(0, "MA", "NO", "NO", 0);
    // The calls below mix positive indices past the end with negative ones. Across all of them,
    // only MA ends up removed, leaving KLINE.
    EXPECT_TRUE(panel->removeFormula(3, 0));
    EXPECT_TRUE(panel->removeFormula(0, 9));
    EXPECT_FALSE(panel->removeFormula(0, -3));
    EXPECT_FALSE(panel->removeFormula(-2, 0));
    EXPECT_TRUE(panel->removeFormula(-1, -1));
    EXPECT_EQ(formulaNames(panel.chart()), QStringList{"KLINE"});
    // Counts syncUpdateKData over the synchronous reply and the removal together.
    QSignalSpy kdata(panel.chart(), &QChart::syncUpdateKData);
    KReply r = threeDays();
    panel->onSyncUpdateKLine(r.body(), 0);
    // Removing the last formula also drops its data set.
    EXPECT_TRUE(panel->removeFormula(0, 0));
    EXPECT_EQ(kdata.count(), 1);
    EXPECT_EQ(panel->getKLineCount(), 0);
}

TEST(ChartPanes, ClearFormulaOtherRemovesOneOverlayOnly) {
    ChartPanel panel;
    panel.addFormula("KLINE", "KSCALES", "KCROSSHAIR");
    panel->appendFormula(0, "MA", "NO", "NO", 0);
    panel->appendFormula(0, "BOLL", "NO", "NO", 0);
    // An empty name removes the MA overlay and keeps BOLL.
    panel->clearFormulaOther("");
    EXPECT_EQ(formulaNames(panel.chart()), (QStringList{"KLINE", "BOLL"}));
    // When the name given is the only overlay left, nothing is removed.
    panel->clearFormulaOther("BOLL");
    EXPECT_EQ(formulaNames(panel.chart()), (QStringList{"KLINE", "BOLL"}));
    panel->clearFormula(QString("BOLL"));
    EXPECT_EQ(formulaNames(panel.chart()), QStringList{"KLINE"});
}

TEST(ChartPanes, ReplaceAndReloadKeepPanePlaces) {
    ChartPanel panel;
    panel.addFormula("VOL", "KSCALES", "KCROSSHAIR");
    KReply r = threeDays();
    panel->onUpdateKLine(r.body(), 0);
    FmlContext* before = panel->paneSet(0)->front().ctx;
    // The formula is replaced in place: the pane keeps its scales, gets a new context, and the old
    // instance is not counted any more.
    panel->replaceFormula("MACD");
    const CTXData& pane = panel->paneSet(0)->front();
    EXPECT_EQ(pane.name, QStringLiteral("MACD"));
    EXPECT_EQ(pane.scales, QStringLiteral("KSCALES"));
    EXPECT_NE(pane.ctx, before);
    EXPECT_EQ(panel->formulaInstanceCount(), 1);
    // An unknown replacement name leaves MACD in the pane.
    panel->replaceFormula("MACD", "NOSUCHFORMULA");
    EXPECT_EQ(panel->paneSet(0)->front().name, QStringLiteral("MACD"));
    FmlContext* replaced = panel->paneSet(0)->front().ctx;
    // Reloading builds a fresh context and recomputes it, so DIF has values again.
    panel->reLoadFormula();
    EXPECT_NE(panel->paneSet(0)->front().ctx, replaced);
    EXPECT_EQ(panel->formulaInstanceCount(), 1);
    EXPECT_FALSE(series(panel->paneSet(0)->front(), "DIF").empty());
}

TEST(ChartPanes, FormulaSeesBarCountsStatusAndPreviousClose) {
    ChartPanel panel;
    panel->appendFormula(0, "TESTBARS", "NO", "NO", 0);
    KReply r = threeDays();
    panel->onUpdateKLine(r.body(), 0);
    const CTXData& pane = panel->paneSet(0)->front();
    // CB counts the bars from each bar to the end (3, 2, 1). BS marks the first bar 1, the last 2
    // and the rest 0.
    EXPECT_EQ(series(pane, "CB"), (std::vector<float>{3, 2, 1}));
    EXPECT_EQ(series(pane, "BS"), (std::vector<float>{1, 0, 2}));
    EXPECT_EQ(series(pane, "DY").at(0), 10.0f);  // K-line bar 0: its own close
    EXPECT_EQ(pane.kdata, panel->getKData(0));
}

TEST(ChartPanes, DynaInfoGivesTheDaysPreviousCloseAndFailsOtherwise) {
    ChartPanel panel;
    panel->appendFormula(0, "TESTBARS", "NO", "NO", 0);
    panel->appendFormula(0, "TESTDYNA7", "NO", "NO", 0);
    // Minute data with a previous close of 9.75, read by DYNAINFO(3) at bar 1.
    MinReply day(1704159000u, {10.0f, 10.1f}, 9.75f);
    testing::internal::CaptureStdout();
    panel->onUpdateMinute(day.body(), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(series(panel->paneSet(0)->front(), "DY").at(1), 9.75f);
    // TESTDYNA7 fails its calculation and prints this line, yet it stays in the pane set.
    EXPECT_NE(out.find("index cacls error:\n"), std::string::npos);
    EXPECT_EQ(panel->paneSet(0)->size(), 2u);
}

TEST(ChartPanes, MissCallbackServesTheChartNames) {
    ChartPanel panel;
    panel->appendFormula(0, "KLINE", "KSCALES", "KCROSSHAIR", 0);
    KReply r = threeDays();
    panel->onUpdateKLine(r.body(), 0);
    // Bar 1 is day 2. The current position is the last bar, day 3, where the intake places the
    // crosshair.
    EXPECT_EQ(panel->getPosTime(1), dayTime(2));
    EXPECT_EQ(panel->getCurPosTime(), dayTime(3));
    EXPECT_EQ(panel->getMainName(), QStringLiteral("KLINE"));
}

}  // namespace

namespace {

// Counts the scene graph's calls of the chart's own painting (scales and
// crosshair).
class CountingChart : public QChart {
public:
    // Counts each paint call from the scene graph and still draws the chart as normal.
    void paint(QPainter* painter) override {
        ++paints;
        QChart::paint(painter);
    }
    int paints = 0;
};

}  // namespace

// The scale labels are the chart's own painting: switching the formula of a
// pane repaints them at once, not when the next reply arrives.
TEST(ChartPanes, ReplacingAFormulaRepaintsTheScale) {
    // No ChartPanel is built here, so the formulas and QML types are registered directly.
    registerFormulas();
    QQuickWindow window;
    window.resize(400, 300);
    CountingChart chart;
    chart.setParentItem(window.contentItem());
    chart.setWidth(400);
    chart.setHeight(300);
    chart.appendFormula(0, "VOL", "KSCALES", "KCROSSHAIR", 0);
    KReply r = threeDays();
    chart.onUpdateKLine(r.body(), 0);
    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return chart.paints > 0; }, 5000)) << "the first frame";
    // Frames already scheduled at startup are given time to finish before the count is reset, so
    // they are not counted as repaints.
    QTest::qWait(50);
    chart.paints = 0;

    // No reply follows the replacement, so only the replacement itself can trigger the repaint.
    chart.replaceFormula("KDJ");
    ASSERT_EQ(chart.getMainName(), QStringLiteral("KDJ"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return chart.paints > 0; }, 5000)) << "repainted without new data";
}

// A formula without a value on the bars shown leaves no blank pane: the pane
// says it has nothing to show. A formula with values gets no such note.
TEST(ChartPanes, APaneWithoutValuesSaysSo) {
    // TESTDYNA7 yields no values and must show the note. TESTCLOSE has values and must not.
    struct Case {
        const char* formula;
        bool note;
    } cases[] = {{"TESTDYNA7", true}, {"TESTCLOSE", false}};
    for (const Case& c : cases) {
        ChartPanel panel(400, 300);
        panel->appendFormula(0, c.formula, "KSCALES", "KCROSSHAIR", 0);
        KReply r = threeDays();
        testing::internal::CaptureStdout();
        panel->onUpdateKLine(r.body(), 0);
        // The calculation error that TESTDYNA7 prints is captured and thrown away.
        testing::internal::GetCapturedStdout();
        QImage image(400, 300, QImage::Format_ARGB32);
        // A dark background, so the note's light text shows up in the red channel.
        image.fill(QColor(0x19, 0x1B, 0x1F));
        {
            QPainter painter(&image);
            panel->paint(&painter);
        }
        int bright = 0;  // text pixels in the middle of the pane
        for (int y = 130; y < 170; ++y)
            for (int x = 100; x < 300; ++x)
                bright += qRed(image.pixel(x, y)) > 90 ? 1 : 0;
        // More than 20 bright pixels counts as a drawn note.
        EXPECT_EQ(bright > 20, c.note) << c.formula << ": " << bright;
    }
}
