// The figures of this catalogue driven the way users draw them: picked by
// panel name, drawn by press, drag and release on a real chart, painted in
// the chart's drawing layer, saved and loaded through the paint board.

#include <gtest/gtest.h>

#include <QJsonObject>
#include <QPainter>

#include <string>

#include "FigureTestChart.h"
#include "paint/CPaintBoard.h"

using namespace figuretest;

namespace {

constexpr uint kHeld = 1;
constexpr uint kFree = 0;

// Pixels inside the pane bright enough to be the default white pen.
int brightPixels(const QImage& image, const QRect& pane) {
    int n = 0;
    for (int y = pane.top() + 2; y < pane.bottom() - 1; ++y)
        for (int x = pane.left() + 2; x < pane.right() - 1; ++x) {
            const QColor c = image.pixelColor(x, y);
            n += c.red() > 100 && c.green() > 100 && c.blue() > 100;
        }
    return n;
}

QImage paintChart(QChart* chart) {
    QImage image(int(chart->width()), int(chart->height()), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter painter(&image);
    chart->paint(&painter);
    return image;
}

// The layer is antialiased for slanted lines; a level one-pixel line must
// still come out as one full-white row, not two half-bright ones.
TEST(FigureLayer, LevelLineIsOneSharpRow) {
    FigureTestChart chart;
    QChart* c = chart.chart();
    c->paintBoard()->setPaintBoardActive(true);
    c->setPaintBoardQChart("CPaintSegment");
    const int y = chart.priceY(11.0f);
    c->onLButtonDown(0, chart.barX(3), y);
    c->onMousePaintBoard(kHeld, chart.barX(12), y);
    c->onLButtonUp(0, chart.barX(12), y);
    c->onMousePaintBoard(kFree, chart.paneRect().right() - 1, chart.paneRect().bottom() - 1);
    const QImage image = paintChart(c);
    const int x = (chart.barX(3) + chart.barX(12)) / 2;
    EXPECT_EQ(image.pixelColor(x, y), QColor(Qt::white));
    EXPECT_LT(image.pixelColor(x, y - 1).red(), 60);
    EXPECT_LT(image.pixelColor(x, y + 1).red(), 60);
}

class FigureOnBoard : public ::testing::TestWithParam<const char*> {};

TEST_P(FigureOnBoard, IsDrawnSavedAndLoadedBack) {
    const QString tool = GetParam();
    FigureTestChart chart;
    QChart* c = chart.chart();
    CPaintBoard* board = c->paintBoard();
    board->setPaintBoardActive(true);
    const int before = brightPixels(paintChart(c), chart.paneRect());

    c->setPaintBoardQChart(tool);
    // Raw points a little right of the bar centres: the board moves them.
    c->onLButtonDown(0, chart.barX(3) + 5, chart.priceY(11.5f));
    c->onMousePaintBoard(kHeld, chart.barX(12) + 5, chart.priceY(10.5f));
    c->onLButtonUp(0, chart.barX(12) + 5, chart.priceY(10.5f));
    c->onMousePaintBoard(kFree, chart.paneRect().right() - 1, chart.paneRect().bottom() - 1);
    ASSERT_EQ(board->figures().size(), 1u);
    CPaintMethodBase* figure = board->figures().front();
    EXPECT_EQ("C" + figure->toJson().value("type").toString(), tool);
    EXPECT_EQ(figure->startAnchor().index, 3);
    EXPECT_EQ(figure->endAnchor().index, 12);
    EXPECT_GT(brightPixels(paintChart(c), chart.paneRect()), before + 20);

    const QString code = "FIG" + tool.mid(6).toUpper();
    ASSERT_TRUE(c->savePaintData(code, 1, 33));
    FigureTestChart other;
    other.chart()->parsePaintData(code, 1, 33);
    const auto& loaded = other.chart()->paintBoard()->figures();
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded.front()->toJson(), figure->toJson());
}

INSTANTIATE_TEST_SUITE_P(Catalogue, FigureOnBoard,
                         ::testing::Values("CPaintSegment", "CPaintLine", "CPaintSpeedBlock", "CPaintGannLine",
                                           "CPaintRect", "CPaintEllipse", "CPaintArcEllipse",
                                           "CPaintLinerRegression", "CPaintLinerRegressionBand",
                                           "CPaintRegressionChannel"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param).substr(6);
                         });

}  // namespace
