// Every tool of the drawing-tool panel drawn through the board with the
// program's own figure table, saved and loaded back on another chart.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>
#include <QSignalSpy>

#include "PaintTestSupport.h"
#include "paint/CPaintBoard.h"
#include "paint/CPaintMethodBase.h"
#include "util/HFileIO.h"

using namespace painttest;

namespace {

// Pairs the class name that selects a tool through setPaintBoardQChart with the type name that the
// saved JSON object must carry under "type".
struct ToolCase {
    const char* className;
    const char* typeName;
};

// ORDER: the panel's tool list.
const ToolCase kTools[] = {
    {"CPaintSegment", "PaintSegment"},
    {"CPaintLine", "PaintLine"},
    {"CPaintSpeedBlock", "PaintSpeedBlock"},
    {"CPaintGannLine", "PaintGannLine"},
    {"CPaintGoldenSplit", "PaintGoldenSplit"},
    {"CPaintGoldenPrice", "PaintGoldenPrice"},
    {"CPaintBandLine", "PaintBandLine"},
    {"CPaintPercentage", "PaintPercentage"},
    {"CPaintTrendLine", "PaintTrendLine"},
    {"CPaintLinerRegression", "PaintLinerRegression"},
    {"CPaintLinerRegressionBand", "PaintLinerRegressionBand"},
    {"CPaintRegressionChannel", "PaintRegressionChannel"},
    {"CPaintCycleLine", "PaintCycleLine"},
    {"CPaintFibonacci", "PaintFibonacci"},
    {"CPaintText", "PaintText"},
    {"CPaintRect", "PaintRect"},
    {"CPaintEllipse", "PaintEllipse"},
    {"CPaintArcEllipse", "PaintArcEllipse"},
    {"CPaintUpArrow", "PaintUpArrow"},
    {"CPaintDownArrow", "PaintDownArrow"},
    {"CPaintGoldenCollect", "PaintGoldenCollect"},
};

// Each case gets a fresh PaintChart, so no figure, creator or saved state carries over from the
// tool before it.
class CatalogueToolTest : public ::testing::TestWithParam<ToolCase> {
protected:
    void SetUp() override {
        board = chart->paintBoard();
        // A check that returns true for any pair of strings, so no tool is refused for lack of
        // permission.
        board->setPermissionCheck([](const QString&, const QString&) { return true; });
        // The board is switched on before any mouse event reaches the chart, since every case
        // drives it only through onLButtonDown and onMousePaintBoard.
        board->setPaintBoardActive(true);
    }
    PaintChart chart;
    CPaintBoard* board = nullptr;
};

// Press at bar 190, drag to bar 200 (a click more for three-point figures):
// one figure of the tool, finished once, drawn inside the pane, saved with
// its type and loaded back with the same anchors.
TEST_P(CatalogueToolTest, DrawSaveAndLoad) {
    const ToolCase& tool = GetParam();
    QSignalSpy complete(board, &CPaintBoard::paintComplete);
    chart->setPaintBoardQChart(tool.className);
    // Selecting a tool by class name must leave a creator waiting on the board; if the name is
    // unknown no figure could be drawn, so the case stops here.
    ASSERT_TRUE(board->hasCreator()) << tool.className;
    const int y1 = PaintChart::yOfPrice(18.0f);
    const int y2 = PaintChart::yOfPrice(13.0f);
    EXPECT_TRUE(chart->onLButtonDown(0, chart.xOfBar(190), y1));
    // The press alone already puts the figure on the board, so the pointer taken on the next line
    // is the one that later presses and the load are compared against.
    ASSERT_EQ(board->figures().size(), 1u);
    CPaintMethodBase* figure = board->figures().front();
    chart->onMousePaintBoard(1, chart.xOfBar(200), y2);
    chart->onLButtonUp(0, chart.xOfBar(200), y2);
    // Three-point figures are not finished by the first release; a move and a full click at bar
    // 210 set their last point.
    if (figure->isThreePoint()) {
        chart->onMousePaintBoard(0, chart.xOfBar(210), y1);
        chart->onLButtonDown(0, chart.xOfBar(210), y1);
        chart->onLButtonUp(0, chart.xOfBar(210), y1);
    }
    // Finishing emits paintComplete exactly once and clears the creator, so a further press would
    // not start a second figure of the same tool.
    EXPECT_EQ(complete.count(), 1);
    EXPECT_FALSE(board->hasCreator());

    // Painting the whole chart into an image checks that drawing the finished figure runs without
    // a kept painter.
    QImage image(int(chart->width()), int(chart->height()), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        chart->paint(&painter);
    }
    // The figure's painter is null again after chart->paint returns, so the figure holds no
    // pointer to the QPainter that is destroyed at the closing brace.
    EXPECT_EQ(figure->painter(), nullptr);

    // A code built from the class name gives each tool its own file; for CPaintSegment the file
    // read back is "CATCPaintSegment-1-33.json".
    const QString code = QStringLiteral("CAT%1").arg(tool.className);
    ASSERT_TRUE(chart->savePaintData(code, 1, 33));
    const QJsonArray saved = QJsonDocument::fromJson(HFileIO().readFileDefaultPath(code + "-1-33.json").toUtf8())
                                 .object()
                                 .value("paintArray")
                                 .toArray();
    // Exactly one object under "paintArray", since the chart holds the one figure drawn above.
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved.at(0).toObject().value("type").toString(), tool.typeName);

    // A second chart reads the same file, so the anchors compared below come only from the saved
    // JSON.
    PaintChart other;
    other->parsePaintData(code, 1, 33);
    ASSERT_EQ(other->paintBoard()->figures().size(), 1u) << tool.typeName;
    const CPaintMethodBase* loaded = other->paintBoard()->figures().front();
    EXPECT_EQ(loaded->startAnchor().time, figure->startAnchor().time);
    EXPECT_EQ(loaded->startAnchor().index, figure->startAnchor().index);
    EXPECT_EQ(loaded->hasEndPoint(), figure->hasEndPoint());
    // The end index is compared only when the saved object has "kend_time"; a figure with an end
    // point whose type saves no end time is not held to it.
    if (figure->hasEndPoint() && saved.at(0).toObject().contains("kend_time"))
        EXPECT_EQ(loaded->endAnchor().index, figure->endAnchor().index);
    EXPECT_EQ(loaded->color(), figure->color());
}

// Each instance is named after the tool's class name, which is unique in kTools.
INSTANTIATE_TEST_SUITE_P(Catalogue, CatalogueToolTest, ::testing::ValuesIn(kTools),
                         [](const ::testing::TestParamInfo<ToolCase>& info) {
                             return std::string(info.param.className);
                         });

TEST(CatalogueTableTest, LoadOnlyFiguresAreNotTools) {
    const PaintFigureRegistry& registry = PaintFigureRegistry::instance();
    // The 21 class names match the 21 panel tools above, while the table knows 23 type names.
    EXPECT_EQ(registry.classNames().size(), 21);
    EXPECT_EQ(registry.typeNames().size(), 23);
    // The two extra types can be built from a saved "type" but have no class name, so no panel
    // tool can create them.
    EXPECT_FALSE(registry.creatorForClass("CPaintFullRect"));
    EXPECT_FALSE(registry.creatorForClass("CPaintThreePoint"));
    EXPECT_TRUE(registry.creatorForType("PaintFullRect"));
    EXPECT_TRUE(registry.creatorForType("PaintThreePoint"));
}

}  // namespace
