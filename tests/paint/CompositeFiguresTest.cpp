// Composite figures: the trend line (three points and a golden projection)
// and the golden collection (a Gann fan, golden split and Fibonacci lines).

#include <gtest/gtest.h>

#include <QJsonDocument>

#include <cmath>

#include "FigureScene.h"
#include "paint/CPaintGoldenCollect.h"
#include "paint/CPaintTrendLine.h"
#include "paint/PaintFigureRegistry.h"

using namespace painttest;

namespace {

// Ratios of the trend line's golden levels. Each level lies the ratio times the first leg's rise
// above the end point.
const double kGoldenRatios[] = {0, 0.236, 0.382, 0.5, 0.618, 1};

// A row counts only when litInRow over the pane's left-to-right span equals the pane width, so
// partial lines and legs are never counted.
int countFullRows(const FigureScene& scene) {
    const QRect pane = scene.pane().rect;
    int rows = 0;
    for (int y = pane.top(); y <= pane.bottom(); ++y)
        rows += scene.litInRow(y, pane.left(), pane.right()) == pane.width() ? 1 : 0;
    return rows;
}

// Scans the whole image, pane or not, and counts only exact colour matches.
int countColour(FigureScene& scene, const QColor& colour) {
    int n = 0;
    for (int y = 0; y < scene.image().height(); ++y)
        for (int x = 0; x < scene.image().width(); ++x)
            n += scene.at(x, y) == colour ? 1 : 0;
    return n;
}

// Trend line over bars 5 (11.0), 15 (12.5) and 25 (11.5): a rise, a fall,
// and the rise projected upwards from the end point.
struct TrendScene {
    FigureScene scene;
    CPaintTrendLine figure;
    TrendScene() {
        scene.attach(figure);
        figure.setStartPoint(scene.barX(5), scene.priceY(11.0f));
        figure.setMidPoint(scene.barX(15), scene.priceY(12.5f));
        figure.setEndPoint(scene.barX(25), scene.priceY(11.5f));
        figure.setShowAnnotation(0);
    }
    // Level row is end.y + ratio × (mid.y − start.y), truncated toward zero. Example: start y 300,
    // mid y 200, end y 260 and ratio 0.5 give 260 − 50 = 210, so a higher ratio sits higher on
    // screen.
    int levelRow(double ratio) const {
        const QPoint s = figure.startPoint(), m = figure.midPoint(), e = figure.endPoint();
        return int(std::trunc(double(m.y() - s.y()) * ratio + e.y()));
    }
};

}  // namespace

TEST(TrendLine, LegsAndGoldenLevelsProjectingTheFirstRise) {
    TrendScene t;
    t.scene.paint(t.figure);
    const QPoint s = t.figure.startPoint(), m = t.figure.midPoint(), e = t.figure.endPoint();
    // The middle point must be above the start in pixels; otherwise the levels would project
    // downward and the checks below would test the wrong side.
    ASSERT_LT(m.y(), s.y());
    // Both legs pass through their middles.
    EXPECT_GT(t.scene.litInRow((s.y() + m.y()) / 2, (s.x() + m.x()) / 2 - 3, (s.x() + m.x()) / 2 + 3), 0);
    EXPECT_GT(t.scene.litInRow((m.y() + e.y()) / 2, (m.x() + e.x()) / 2 - 3, (m.x() + e.x()) / 2 + 3), 0);
    // The golden levels start at the end point and rise by the first leg's rise.
    const QRect pane = t.scene.pane().rect;
    // Levels 0 and 1 are lit across the full pane width.
    EXPECT_EQ(t.scene.litInRow(t.levelRow(0), pane.left(), pane.right()), pane.width());
    EXPECT_EQ(t.scene.litInRow(t.levelRow(1), pane.left(), pane.right()), pane.width());
    EXPECT_EQ(t.levelRow(0), e.y());
    for (double r : kGoldenRatios)
        EXPECT_GT(t.scene.litInRow(t.levelRow(r), pane.left(), pane.right()), pane.width() / 5) << r;
    // Between levels 0.618 and 1, from 20 pixels right of the middle point to the pane's edge,
    // nothing is lit, so the space between levels has no fill.
    EXPECT_EQ(t.scene.litInRow((t.levelRow(0.618) + t.levelRow(1)) / 2, m.x() + 20, pane.right()), 0);
}

// With only two points set, no level row is drawn, but the first leg still is.
TEST(TrendLine, NoLevelsBeforeTheEndPoint) {
    FigureScene scene;
    CPaintTrendLine figure;
    scene.attach(figure);
    figure.setStartPoint(scene.barX(5), scene.priceY(11.0f));
    figure.setMidPoint(scene.barX(15), scene.priceY(12.5f));
    scene.paint(figure);
    EXPECT_EQ(countFullRows(scene), 0);
    const QPoint s = figure.startPoint(), m = figure.midPoint();
    EXPECT_GT(scene.litInRow((s.y() + m.y()) / 2, (s.x() + m.x()) / 2 - 3, (s.x() + m.x()) / 2 + 3), 0);
}

TEST(TrendLine, LevelsInTheFiguresPen) {
    TrendScene t;
    // The colour is given as a 0xRRGGBB integer, and level 0 near the right edge must carry
    // exactly that colour.
    t.figure.setColor(0x3366FF);
    t.scene.paint(t.figure);
    const QRect pane = t.scene.pane().rect;
    EXPECT_EQ(t.scene.at(pane.right() - 1, t.levelRow(0)), QColor(0x33, 0x66, 0xFF));
}

TEST(TrendLine, HitOnLegsAndLevels) {
    TrendScene t;
    const QRect pane = t.scene.pane().rect;
    const QPoint s = t.figure.startPoint(), m = t.figure.midPoint();
    EXPECT_TRUE(t.figure.hitTest((s.x() + m.x()) / 2, (s.y() + m.y()) / 2));
    // A point 2 pixels below the 0.382 level still hits, while the midpoint between levels 0.618
    // and 1 misses.
    EXPECT_TRUE(t.figure.hitTest(pane.right() - 10, t.levelRow(0.382) + 2));
    EXPECT_FALSE(t.figure.hitTest(pane.right() - 10, (t.levelRow(0.618) + t.levelRow(1)) / 2));
}

TEST(TrendLine, SavedWithItsMiddlePoint) {
    TrendScene t;
    const QJsonObject node = t.figure.toJson();
    // The saved type is "PaintTrendLine" while the registry creates by class name
    // "CPaintTrendLine". Bar times are stored as decimal text from charttest::dayTime.
    EXPECT_EQ(node.value("type").toString(), QStringLiteral("PaintTrendLine"));
    EXPECT_EQ(node.value("kmid_time").toString(), QString::number(charttest::dayTime(15)));
    EXPECT_EQ(node.value("kstart_time").toString(), QString::number(charttest::dayTime(5)));
    EXPECT_EQ(node.value("kend_time").toString(), QString::number(charttest::dayTime(25)));

    std::unique_ptr<CPaintMethodBase> loaded = PaintFigureRegistry::instance().createByClass("CPaintTrendLine");
    ASSERT_TRUE(loaded);
    // The loaded figure is attached to the scene before fromJson, as in every load in this file;
    // after loading, the middle anchor must be bar 15 again.
    t.scene.attach(*loaded);
    loaded->fromJson(node);
    EXPECT_TRUE(loaded->isThreePoint());
    EXPECT_EQ(loaded->midAnchor().index, 15);
    EXPECT_EQ(loaded->toJson(), node);
}

namespace {

// Golden collection from bar 5 (11.0) to bar 25 (12.5).
struct CollectScene {
    FigureScene scene;
    CPaintGoldenCollect figure;
    CollectScene() { place(figure); }
    // Attaches the figure and then sets its points by bar and price, so any figure can be placed
    // on the same two points.
    void place(CPaintMethodBase& f) {
        scene.attach(f);
        f.setStartPoint(scene.barX(5), scene.priceY(11.0f));
        f.setEndPoint(scene.barX(25), scene.priceY(12.5f));
    }
};

// Exact colours of the parts. The saved texts below are their hex without leading zeros: 137,0,255
// is "8900ff" and 0,255,0 is "ff00". kHandle is the colour of hover handles.
const QColor kGann(137, 0, 255), kGolden(0, 255, 0), kFibonacci(214, 107, 107), kHandle(255, 255, 0);

}  // namespace

TEST(GoldenCollect, PartsDrawnInTheirOwnColours) {
    CollectScene c;
    // true paints the figure hovered, which draws the handles counted at the end of this test.
    c.scene.paint(c.figure, true);
    EXPECT_GT(countColour(c.scene, kGann), 100);
    const QRect pane = c.scene.pane().rect;
    // The split's top level (the end point's row) right of the fan's rays.
    EXPECT_EQ(c.scene.at(pane.right() - 1, c.figure.endPoint().y() + 1), QColor(Qt::black));
    EXPECT_EQ(c.scene.at(pane.right() - 1, c.figure.golden().linePosition(5)), kGolden);
    // A Fibonacci line (bar 5 + 13 - 1) low in the pane, below the fan.
    EXPECT_EQ(c.scene.at(c.scene.barX(17), pane.bottom() - 2), kFibonacci);
    EXPECT_GT(countColour(c.scene, kHandle), 0);
}

// setColor and setSize on the collection leave each part's fixed colour and width in place, so no
// white pixel appears after painting.
TEST(GoldenCollect, ColourAndWidthCommandsChangeNothing) {
    CollectScene c;
    c.figure.setColor(0xFFFFFF);
    c.figure.setSize(3);
    EXPECT_EQ(c.figure.gann().color(), CPaintGoldenCollect::kGannColor);
    EXPECT_EQ(c.figure.gann().size(), CPaintGoldenCollect::kGannWidth);
    EXPECT_EQ(c.figure.golden().color(), CPaintGoldenCollect::kGoldenColor);
    EXPECT_EQ(c.figure.fibonacci().color(), CPaintGoldenCollect::kFibonacciColor);
    c.scene.paint(c.figure);
    EXPECT_EQ(countColour(c.scene, QColor(Qt::white)), 0);
}

// Hovering shows the fan's handles and annotation and the figure's handles;
// the split and the Fibonacci lines never show handles.
TEST(GoldenCollect, HoverGoesToTheFanOnly) {
    CollectScene c;
    // A fresh figure is hovered on the fan only.
    EXPECT_TRUE(c.figure.gann().isHovered());
    EXPECT_FALSE(c.figure.golden().isHovered());
    EXPECT_FALSE(c.figure.fibonacci().isHovered());
    c.figure.setHovered(false);
    EXPECT_FALSE(c.figure.gann().isHovered());
    c.scene.paint(c.figure, false);
    EXPECT_EQ(countColour(c.scene, kHandle), 0);
    // Painting hovered makes the fan hovered again even after setHovered(false), and the handle is
    // found 2 pixels right and below the start point.
    c.scene.paint(c.figure, true);
    EXPECT_TRUE(c.figure.gann().isHovered());
    EXPECT_FALSE(c.figure.golden().isHovered());
    EXPECT_EQ(c.scene.at(c.figure.startPoint().x() + 2, c.figure.startPoint().y() + 2), kHandle);
}

TEST(GoldenCollect, PointsAndMovesReachEveryPart) {
    CollectScene c;
    // Every part starts on the collection's own anchors, bars 5 and 25.
    for (const CPaintMethodBase* part : {static_cast<const CPaintMethodBase*>(&c.figure.gann()),
                                         static_cast<const CPaintMethodBase*>(&c.figure.golden()),
                                         static_cast<const CPaintMethodBase*>(&c.figure.fibonacci())}) {
        EXPECT_EQ(part->startAnchor().index, 5);
        EXPECT_EQ(part->endAnchor().index, 25);
    }
    // A move shifts every part to the collection's new points, giving each the same start anchor,
    // 7.
    c.figure.moveBy(10, 7);
    for (const CPaintMethodBase* part : {static_cast<const CPaintMethodBase*>(&c.figure.gann()),
                                         static_cast<const CPaintMethodBase*>(&c.figure.golden()),
                                         static_cast<const CPaintMethodBase*>(&c.figure.fibonacci())}) {
        EXPECT_EQ(part->startPoint(), c.figure.startPoint());
        EXPECT_EQ(part->endPoint(), c.figure.endPoint());
        EXPECT_EQ(part->startAnchor().index, 7);
    }
    // reset also clears the parts' points.
    c.figure.reset();
    EXPECT_FALSE(c.figure.golden().hasStartPoint());
    EXPECT_FALSE(c.figure.fibonacci().hasEndPoint());
}

TEST(GoldenCollect, HitWhenAnyPartIsHit) {
    CollectScene c;
    const QRect pane = c.scene.pane().rect;
    // A Fibonacci line low in the pane, away from the fan and the levels.
    EXPECT_TRUE(c.figure.hitTest(c.scene.barX(17) + 2, pane.bottom() - 2));
    // A golden level right of the fan.
    EXPECT_TRUE(c.figure.hitTest(pane.right() - 5, c.figure.golden().linePosition(5)));
    // The fan's vertical through the start point.
    EXPECT_TRUE(c.figure.hitTest(c.figure.startPoint().x(), pane.top() + 3));
    // Two bars right of the Fibonacci line at bar 17, low in the pane, no part is hit.
    EXPECT_FALSE(c.figure.hitTest(c.scene.barX(19), pane.bottom() - 2));
}

TEST(GoldenCollect, SavedWithItsPartsNested) {
    CollectScene c;
    const QJsonObject node = c.figure.toJson();
    EXPECT_EQ(node.value("type").toString(), QStringLiteral("PaintGoldenCollect"));
    const struct {
        const char* key;
        const char* type;
        const char* colour;
    } nested[] = {{"gann", "PaintGannLine", "8900ff"},
                  {"golden", "PaintGoldenSplit", "ff00"},
                  {"fibonacci", "PaintFibonacci", "d66b6b"}};
    for (const auto& n : nested) {
        ASSERT_TRUE(node.value(n.key).isObject()) << n.key;
        const QJsonObject part = node.value(n.key).toObject();
        EXPECT_EQ(part.value("type").toString(), QString(n.type));
        EXPECT_EQ(part.value("m_color").toString(), QString(n.colour));
        EXPECT_EQ(part.value("kstart_time").toString(), QString::number(charttest::dayTime(5)));
    }
    EXPECT_EQ(node.value("kend_time").toString(), QString::number(charttest::dayTime(25)));

    // Read back through compact JSON text, so the round trip covers the saved form and not only
    // the in-memory object.
    const QJsonObject read = QJsonDocument::fromJson(QJsonDocument(node).toJson(QJsonDocument::Compact)).object();
    std::unique_ptr<CPaintMethodBase> loaded = PaintFigureRegistry::instance().createByType("PaintGoldenCollect");
    ASSERT_TRUE(loaded);
    c.scene.attach(*loaded);
    loaded->fromJson(read);
    // Loading and saving again must give the original node, nested parts included.
    EXPECT_EQ(loaded->toJson(), node);
}

// A file without the nested parts still gives a whole figure: the parts
// sit on the figure's points.
TEST(GoldenCollect, MissingPartsArePlacedOnTheFiguresPoints) {
    CollectScene c;
    QJsonObject node = c.figure.toJson();
    // golden is removed and fibonacci is replaced by a string. Both then fall back to the figure's
    // bars 5 and 25 and the default colours.
    node.remove("golden");
    node.insert("fibonacci", QStringLiteral("not an object"));
    CPaintGoldenCollect loaded;
    c.scene.attach(loaded);
    loaded.fromJson(node);
    EXPECT_EQ(loaded.golden().startAnchor().index, 5);
    EXPECT_EQ(loaded.golden().endAnchor().index, 25);
    EXPECT_EQ(loaded.fibonacci().startAnchor().index, 5);
    EXPECT_EQ(loaded.gann().endAnchor().index, 25);
    EXPECT_EQ(loaded.golden().color(), CPaintGoldenCollect::kGoldenColor);
}
