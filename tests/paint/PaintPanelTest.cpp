// The chart panel of the security view (the program's own qchart.qml in a
// real window): presses, moves and releases go to the paint board first, and
// a press the board takes is no chart click.

#include <gtest/gtest.h>

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>

#include <vector>

#include "ChartTestSupport.h"
#include "PaintTestSupport.h"
#include "TestFigures.h"
#include "paint/CPaintBoard.h"

using namespace painttest;

namespace {

// The fixture loads the program's chart QML into a real 720 x 440 window, feeds pane 0 with 200
// daily bars and switches the paint board on with the test registry, so each test drives the board
// with real mouse events.
class PaintPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        charttest::registerFormulas();
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.setSource(QUrl("qrc:/qml/chart/qchart.qml"));
        // If the QML fails to load, rootObject() would be null for every later step, so the setup
        // stops here.
        ASSERT_EQ(view.status(), QQuickView::Ready);
        view.resize(720, 440);
        view.rootObject()->setProperty("lineType", "kline");
        view.show();
        // Mouse events sent before the window is exposed may not reach the items.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        chart = view.rootObject()->property("chart").value<QChart*>();
        ASSERT_NE(chart, nullptr);
        chart->setLineType("kline");
        chart->appendFormula(0, "KLINE", "KSCALES", "KCROSSHAIR", 0);
        std::vector<uint32_t> times;
        std::vector<float> closes;
        for (int i = 0; i < 200; ++i) {
            times.push_back(charttest::dayTime(i));
            // Closes repeat 15, 16, 17, 18, 19, so every bar lies in a narrow price band.
            closes.push_back(15.0f + float(i % 5));
        }
        charttest::KReply reply(times, closes, "600002");
        chart->onUpdateKLine(reply.body(), 0);
        // Tools named by the tests, such as "TestBox", are looked up in this registry, so it must
        // be set before any tool is chosen.
        chart->paintBoard()->setRegistry(&testRegistry());
        chart->setPaintBoardActive(true);
    }

    // A point in the chart's pane at bar slot `slot` of the window.
    QPoint paneAt(int slot, int y) const {
        const CTXData* pane = chart->getCTXData(0);
        // The point is one pixel past the slot's left edge so it falls inside the slot and not on
        // the border with the previous one.
        return QPoint(pane->rect.left() + int(pane->pitch() * float(slot)) + 1, y);
    }

    QQuickView view;
    QChart* chart = nullptr;
};

TEST_F(PaintPanelTest, APressTheBoardTakesIsNoClick) {
    QSignalSpy clicked(chart, &QChart::clicked);
    // Choosing a tool arms the board, so the next press starts a figure instead of reaching the
    // chart.
    chart->setPaintBoardQChart("TestBox");
    QTest::mousePress(&view, Qt::LeftButton, {}, paneAt(10, 100));
    QTest::mouseMove(&view, paneAt(30, 200));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, paneAt(30, 200));
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_FALSE(view.rootObject()->property("selecting").toBool());
    ASSERT_EQ(chart->paintBoard()->figures().size(), 1u);
    const CPaintMethodBase* figure = chart->paintBoard()->figures().front();
    // The press was at slot 10 and the release at slot 30, so the anchors are 20 bars apart.
    EXPECT_EQ(figure->endAnchor().index - figure->startAnchor().index, 20);
    // Once a figure is finished the creator is gone, so the next press goes back to the chart.
    EXPECT_FALSE(chart->paintBoard()->hasCreator());

    // No tool and nothing under the pointer: an ordinary click.
    QTest::mouseMove(&view, paneAt(80, 300));
    // The pointer is moved first so the board sees that nothing lies under it before the press.
    QTest::mousePress(&view, Qt::LeftButton, {}, paneAt(80, 300));
    // The click is counted on the press itself, before the release.
    EXPECT_EQ(clicked.count(), 1);
    QTest::mouseRelease(&view, Qt::LeftButton, {}, paneAt(80, 300));
}

TEST_F(PaintPanelTest, RightPressOnAFigureOpensItsMenuNotThePanels) {
    QSignalSpy panelMenu(view.rootObject(), SIGNAL(contextMenuRequested(QVariant, qreal, qreal)));
    QSignalSpy figureMenu(chart, &QChart::showPaintBoardMenu);
    chart->setPaintBoardQChart("TestBox");
    QTest::mousePress(&view, Qt::LeftButton, {}, paneAt(10, 100));
    QTest::mouseMove(&view, paneAt(30, 200));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, paneAt(30, 200));
    // Slot 20, row 150 lies halfway between the box's corners at (10, 100) and (30, 200).
    QTest::mouseMove(&view, paneAt(20, 150));  // over the figure's body
    QTest::mousePress(&view, Qt::RightButton, {}, paneAt(20, 150));
    EXPECT_EQ(figureMenu.count(), 1);
    EXPECT_EQ(panelMenu.count(), 0);
    QTest::mouseRelease(&view, Qt::RightButton, {}, paneAt(20, 150));

    QTest::mouseMove(&view, paneAt(80, 300));
    // An empty spot with no figure under it falls through to the panel's own menu.
    QTest::mousePress(&view, Qt::RightButton, {}, paneAt(80, 300));
    EXPECT_EQ(panelMenu.count(), 1);
    QTest::mouseRelease(&view, Qt::RightButton, {}, paneAt(80, 300));
}

}  // namespace
