// The drawing figure base: anchoring through the main pane, point setting,
// moving, handles, drawing and the saved form.

#include <gtest/gtest.h>

#include <QPainter>

#include "PaintTestSupport.h"
#include "TestFigures.h"

using namespace painttest;

namespace {

// SetUp gives the figure the chart and the main pane rectangle before any point is set, so pixel
// and anchor conversions use the chart's window.
class FigureBaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        figure.setChart(chart.chart());
        figure.setRect(chart.paneRect());
    }
    PaintChart chart;  // 300 bars, window 180..299
    BoxFigure figure;
};

// One pixel and the bar and price expected from it; the cases fix the geometry used throughout:
// the pane starts at x 60 with 5-pixel bar slots from bar 180, and y 20 is price 20 with 40 pixels
// per price unit.
struct PixelCase {
    const char* name;
    int x, y;
    int index;     // expected bar
    float price;   // expected price
};

class PixelToAnchorTest : public FigureBaseTest, public ::testing::WithParamInterface<PixelCase> {};

// The anchor's time must be the time of the bar it lands on, so time and index always agree.
TEST_P(PixelToAnchorTest, MapsToBarAndPrice) {
    const PixelCase& c = GetParam();
    const PaintAnchor a = figure.anchorFromPixel(c.x, c.y);
    EXPECT_EQ(a.index, c.index);
    EXPECT_FLOAT_EQ(a.price, c.price);
    EXPECT_EQ(a.time, charttest::dayTime(c.index));
}

// Worked: x 77 is (77 - 60) / 5 = 3 slots, bar 183, and y 30 is 20 - 10 / 40 = 19.75; x 40 is four
// slots left, bar 176; y 460 is 9.0, below the pane.
INSTANTIATE_TEST_SUITE_P(
    Base, PixelToAnchorTest,
    ::testing::Values(PixelCase{"PaneTopLeftIsFirstVisibleBar", 60, 20, 180, 20.0f},
                      PixelCase{"LastPixelOfASlot", 64, 220, 180, 15.0f},
                      PixelCase{"FirstPixelOfTheNextSlot", 65, 420, 181, 10.0f},
                      PixelCase{"ThirdSlot", 77, 30, 183, 19.75f},
                      PixelCase{"RightOfTheBarsIsTheLastBar", 2000, 20, 299, 20.0f},
                      PixelCase{"LeftOfThePaneReachesScrolledOutBars", 40, 20, 176, 20.0f},
                      PixelCase{"BelowThePaneExtrapolatesThePrice", 60, 460, 180, 9.0f}),
    [](const ::testing::TestParamInfo<PixelCase>& info) { return std::string(info.param.name); });

// The inverse uses the bar's slot centre, two pixels into the slot: bar 183 gives 60 + 3 * 5 + 2 =
// 77, and price 15 gives row 220.
TEST_F(FigureBaseTest, AnchorToPixelIsTheBarCentreAndPriceRow) {
    PaintAnchor a;
    a.index = 183;
    a.price = 15.0f;
    EXPECT_EQ(figure.pixelFromAnchor(a), QPoint(77, 220));
    a.index = 170;  // ten bars left of the window
    // 60 + 5 * (170 - 180) + 2 = 12, so bars before the window map to pixels left of the pane.
    EXPECT_EQ(figure.pixelFromAnchor(a), QPoint(12, 220));
}

// With bar 0 first in the window there is nothing further left, so far-off pixels clamp to bar 0
// and bar 49 instead of reaching beyond the bars.
TEST(FigureBaseRangeTest, PointsOutsideTheBarsTakeTheNearestValidBar) {
    PaintChart chart(50);  // all 50 bars shown: begin 0, end 49
    ASSERT_EQ(chart->getBegin(), 0);
    ASSERT_EQ(chart->getEnd(), 49);
    BoxFigure figure;
    figure.setChart(chart.chart());
    figure.setStartPoint(-500, 100);
    EXPECT_EQ(figure.startAnchor().index, 0);
    EXPECT_EQ(figure.startAnchor().time, charttest::dayTime(0));
    figure.setEndPoint(5000, 100);
    EXPECT_EQ(figure.endAnchor().index, 49);
    EXPECT_EQ(figure.endAnchor().time, charttest::dayTime(49));
}

// With no chart the anchors stay at their defaults (index 0, time 0) and update() leaves the
// pixels as they were set.
TEST(FigureBaseRangeTest, WithoutAPaneThePixelsStandAndTheAnchorIsKept) {
    BoxFigure figure;  // no chart
    figure.setStartPoint(30, 40);
    figure.setEndPoint(50, 60);
    EXPECT_EQ(figure.startAnchor().index, 0);
    EXPECT_EQ(figure.startAnchor().time, 0u);
    figure.update();
    EXPECT_EQ(figure.startPoint(), QPoint(30, 40));
    EXPECT_EQ(figure.endPoint(), QPoint(50, 60));
}

// Anchors keep their bar index when the window scrolls past them; only the pixels move.
TEST_F(FigureBaseTest, UpdateFollowsTheWindowAndKeepsScrolledOutAnchors) {
    figure.setStartPoint(chart.xOfBar(185), PaintChart::yOfPrice(18.0f));
    figure.setEndPoint(chart.xOfBar(200), PaintChart::yOfPrice(12.0f));
    chart.showWindow(230, 299);  // both bars scroll out to the left
    figure.update();
    EXPECT_EQ(figure.startAnchor().index, 185);
    EXPECT_EQ(figure.endAnchor().index, 200);
    // Worked: 60 + 5 * (185 - 230) + 2 = -163, a pixel left of the pane, not clamped to it.
    EXPECT_EQ(figure.startPoint(), QPoint(kLeft + kPitch * (185 - 230) + 2, PaintChart::yOfPrice(18.0f)));
    EXPECT_LT(figure.endPoint().x(), kLeft);
    // Scrolling back puts both points on their bar centres again, so nothing was lost while they
    // were outside.
    chart.showWindow(180, 299);
    figure.update();
    EXPECT_EQ(figure.startPoint().x(), chart.xOfBar(185));
    EXPECT_EQ(figure.endPoint().x(), chart.xOfBar(200));
}

// Bar 182 lies left of the window 190..299, so part of the line falls left of the pane; the
// painter's clip keeps it out of the strip x < 60.
TEST_F(FigureBaseTest, ScrolledOutFigureIsDrawnClippedToThePane) {
    figure.setColor(0xFF0000);
    figure.setStartPoint(chart.xOfBar(182), PaintChart::yOfPrice(18.0f));
    figure.setEndPoint(chart.xOfBar(195), PaintChart::yOfPrice(14.0f));
    chart.showWindow(190, 299);
    QImage image = blankImage();
    QPainter painter(&image);
    painter.setClipRect(chart.paneRect());
    figure.setPainter(&painter);
    figure.update();
    painter.end();
    // The painter is detached before the image is read so the figure holds no pointer to a painter
    // that has ended.
    figure.setPainter(nullptr);
    EXPECT_EQ(countColour(image, 0xFF0000, QRect(0, 0, kLeft, 440)), 0);
    EXPECT_GT(countColour(image, 0xFF0000, chart.paneRect()), 0);
}

// validations counts update runs and shapes counts draws, so the asserts separate updating from
// drawing.
TEST_F(FigureBaseTest, SettingPointsUpdatesOnlyWithBothPointsAndDrawsOnlyWhenAllowed) {
    QImage image = blankImage();
    QPainter painter(&image);
    figure.setPainter(&painter);
    figure.setStartPoint(100, 100);
    // One point alone runs no update.
    EXPECT_EQ(figure.validations, 0);
    figure.setEndPoint(150, 150);
    EXPECT_EQ(figure.validations, 1);
    EXPECT_EQ(figure.shapes.size(), 1u);

    // quiet has no pane rectangle and drawing on update switched off; setting both points then
    // runs no update and draws nothing.
    BoxFigure quiet;
    quiet.setChart(chart.chart());
    quiet.setPainter(&painter);
    quiet.setDrawWhenUpdated(false);
    quiet.setStartPoint(100, 100);
    quiet.setEndPoint(150, 150);
    EXPECT_EQ(quiet.validations, 0);
    EXPECT_TRUE(quiet.shapes.empty());

    // A middle point runs one update even with the flag off, yet still draws nothing.
    ThreePointFigure three;
    three.setChart(chart.chart());
    three.setPainter(&painter);
    three.setDrawWhenUpdated(false);
    three.setStartPoint(100, 100);
    three.setMidPoint(120, 80);  // a set middle point always updates
    EXPECT_EQ(three.validations, 1);
    EXPECT_TRUE(three.shapes.empty());  // but drawing waits for the flag
    painter.end();
}

TEST_F(FigureBaseTest, InvalidPointsAreNotDrawn) {
    QImage image = blankImage();
    QPainter painter(&image);
    figure.setPainter(&painter);
    // valid is the test figure's answer to validation; false keeps update() from drawing even with
    // both points and a painter.
    figure.valid = false;
    figure.setStartPoint(100, 100);
    figure.setEndPoint(150, 150);
    figure.update();
    EXPECT_TRUE(figure.shapes.empty());
    painter.end();
}

TEST_F(FigureBaseTest, MoveByShiftsPixelsAndAnchorsAndWinsOverTheNextUpdate) {
    figure.setStartPoint(chart.xOfBar(190), PaintChart::yOfPrice(18.0f));
    figure.setEndPoint(chart.xOfBar(200), PaintChart::yOfPrice(12.0f));
    const QPoint start = figure.startPoint();
    figure.moveBy(2 * kPitch, 40);  // two bars right, one price unit down
    EXPECT_TRUE(figure.isMoved());
    EXPECT_EQ(figure.startPoint(), start + QPoint(10, 40));
    EXPECT_EQ(figure.startAnchor().index, 192);
    EXPECT_EQ(figure.endAnchor().index, 202);
    EXPECT_NEAR(figure.startAnchor().price, 17.0f, 1e-4);
    EXPECT_FALSE(figure.hasMidPoint());  // unset points stay unset
    // update() clears the moved flag and, since the anchors were shifted too, recomputes the same
    // pixels instead of undoing the move.
    figure.update();
    EXPECT_FALSE(figure.isMoved());
    EXPECT_EQ(figure.startPoint(), start + QPoint(10, 40));
}

TEST_F(FigureBaseTest, ResetUnsetsEveryPoint) {
    figure.setStartPoint(100, 100);
    figure.setEndPoint(120, 120);
    figure.setMidPoint(110, 90);
    figure.reset();
    EXPECT_FALSE(figure.hasStartPoint());
    EXPECT_FALSE(figure.hasEndPoint());
    EXPECT_FALSE(figure.hasMidPoint());
}

// An offset from the start point and whether a handle there is hit.
struct HandleCase {
    const char* name;
    int dx, dy;
    bool hit;
};

class HandleEdgeTest : public FigureBaseTest, public ::testing::WithParamInterface<HandleCase> {};

// The handle square runs from -3 to +2 on each axis, six pixels: -3 and 2 hit, 3 and -4 miss.
TEST_P(HandleEdgeTest, SixPixelSquareFromMinusThree) {
    const HandleCase& c = GetParam();
    figure.setStartPoint(chart.xOfBar(190), PaintChart::yOfPrice(15.0f));
    const QPoint p = figure.startPoint();
    // The plain square test, the start-handle test and the any-handle test agree on every offset.
    EXPECT_EQ(figure.inHandle(p.x() + c.dx, p.y() + c.dy, p.x(), p.y()), c.hit);
    EXPECT_EQ(figure.hitStartHandle(p.x() + c.dx, p.y() + c.dy), c.hit);
    EXPECT_EQ(figure.hitHandle(p.x() + c.dx, p.y() + c.dy), c.hit);
}

INSTANTIATE_TEST_SUITE_P(Base, HandleEdgeTest,
                         ::testing::Values(HandleCase{"TopLeftCorner", -3, -3, true},
                                           HandleCase{"BottomRightInside", 2, 2, true},
                                           HandleCase{"BottomRightCornerMisses", 3, 3, false},
                                           HandleCase{"RightEdgeMisses", 3, 0, false},
                                           HandleCase{"LeftOfTheSquare", -4, 0, false},
                                           HandleCase{"Centre", 0, 0, true}),
                         [](const ::testing::TestParamInfo<HandleCase>& info) { return std::string(info.param.name); });

// With only the end set, only the end handle answers; start and middle stay unhit, and an unset
// point has no handle even at (-1, -1).
TEST_F(FigureBaseTest, HandlesAreTestedStartEndMiddleAndUnsetPointsHaveNone) {
    EXPECT_FALSE(figure.hitHandle(-1, -1));  // nothing set: (-1, -1) is no handle
    figure.setEndPoint(chart.xOfBar(200), PaintChart::yOfPrice(15.0f));
    const QPoint end = figure.endPoint();
    EXPECT_FALSE(figure.hitStartHandle(end.x(), end.y()));
    EXPECT_TRUE(figure.hitEndHandle(end.x(), end.y()));
    EXPECT_TRUE(figure.hitHandle(end.x(), end.y()));
    EXPECT_FALSE(figure.hitMidHandle(end.x(), end.y()));
}

TEST_F(FigureBaseTest, DrawShowsAnnotationAndHandlesOnlyWhenFlagged) {
    QImage image = blankImage();
    QPainter painter(&image);
    figure.setPainter(&painter);
    figure.setStartPoint(100, 100);
    // draw() needs both points; with only the start it draws nothing.
    figure.draw();  // one point: nothing
    EXPECT_TRUE(figure.shapes.empty());

    figure.setDrawWhenUpdated(false);
    figure.setEndPoint(200, 150);
    // hoverChanges counts only real changes: the first false counts once, setting false again does
    // not.
    figure.setHovered(false);
    EXPECT_EQ(figure.hoverChanges, 1);
    figure.setHovered(false);
    EXPECT_EQ(figure.hoverChanges, 1);
    // Annotation 0 draws the shape alone; the shape's first x and second y are taken from the
    // start and end points.
    figure.setShowAnnotation(0);
    figure.draw();
    ASSERT_EQ(figure.shapes.size(), 1u);
    EXPECT_TRUE(figure.annotations.empty());
    const QPoint s = figure.startPoint();
    const QPoint e = figure.endPoint();
    EXPECT_EQ(figure.shapes[0].x1, s.x());
    EXPECT_EQ(figure.shapes[0].y2, e.y());
    painter.end();
    // Yellow is the handle colour, and none appears while the figure is not hovered.
    EXPECT_EQ(countColour(image, 0xFFFF00), 0);  // no handles while not hovered

    QImage handles = blankImage();
    QPainter painter2(&handles);
    figure.setPainter(&painter2);
    figure.setColor(0x0000FF);
    figure.setShowAnnotation(1);
    figure.setHovered(true);
    figure.draw();
    painter2.end();
    EXPECT_EQ(figure.annotations.size(), 1u);
    // A 6 x 6 yellow square from (x - 3, y - 3) on each set point.
    EXPECT_EQ(countColour(handles, 0xFFFF00, QRect(s.x() - 3, s.y() - 3, 6, 6)), 36);
    EXPECT_EQ(countColour(handles, 0xFFFF00, QRect(e.x() - 3, e.y() - 3, 6, 6)), 36);
    // 72 yellow pixels are exactly the two 36-pixel squares, so nothing else the figure draws is
    // yellow.
    EXPECT_EQ(countColour(handles, 0xFFFF00), 72);
}

// ---- the pen ----------------------------------------------------------------

struct PenCase {
    // style and width are passed unchanged to PaintPen; thickness is how many image rows the red
    // line covers.
    const char* name;
    int style, width;
    int thickness;  // rows of a horizontal line
};

class PaintPenTest : public ::testing::TestWithParam<PenCase> {};

TEST_P(PaintPenTest, LineThickness) {
    const PenCase& c = GetParam();
    QImage image = blankImage(100, 40);
    QPainter painter(&image);
    // A green 7-pixel pen is set first so the test can check that drawLine puts the painter's own
    // pen back.
    painter.setPen(QPen(Qt::green, 7));
    PaintPen pen;
    pen.setColor(0xFF0000);
    pen.setStyle(c.style);
    pen.setWidth(c.width);
    pen.setPainter(&painter);
    pen.drawLine(10, 20, 90, 20);
    EXPECT_EQ(painter.pen().color(), QColor(Qt::green));  // restored
    EXPECT_EQ(painter.pen().width(), 7);
    painter.end();
    // Counts rows that hold any red pixel; a horizontal line of width 3 covers 3 rows.
    int rows = 0;
    for (int y = 0; y < 40; ++y)
        if (countColour(image, 0xFF0000, QRect(0, y, 100, 1)) > 0)
            ++rows;
    EXPECT_EQ(rows, c.thickness);
}

// Style 3 draws one row even at width 3, while style 1 keeps the given width.
INSTANTIATE_TEST_SUITE_P(Base, PaintPenTest,
                         ::testing::Values(PenCase{"SolidWidth3", 1, 3, 3}, PenCase{"DottedWidth3DrawsOne", 3, 3, 1},
                                           PenCase{"SolidWidth1", 1, 1, 1}),
                         [](const ::testing::TestParamInfo<PenCase>& info) { return std::string(info.param.name); });

// Every primitive is called with no painter set; the test passes if none of them crashes.
TEST(PaintPenPrimitivesTest, EveryPrimitiveIsSilentWithoutAPainter) {
    PaintPen pen;
    pen.drawLine(0, 0, 10, 10);
    pen.drawLines({QPoint(0, 0), QPoint(5, 5)});
    pen.drawSegments({QLine(0, 0, 1, 1)});
    pen.drawRect(QRect(0, 0, 5, 5), true);
    pen.drawEllipse(QRect(0, 0, 5, 5));
    pen.drawHalfArc(QRect(0, 0, 5, 5), true);
    pen.fillPath(QPainterPath());
    pen.drawText(QRect(0, 0, 5, 5), 0, "x");
    SUCCEED();
}

// fillPath and drawHalfArc fill in the pen's colour, not the painter's.
TEST(PaintPenPrimitivesTest, FilledShapesUseThePenColour) {
    QImage image = blankImage(60, 60);
    QPainter painter(&image);
    PaintPen pen;
    pen.setColor(0x00FF00);
    pen.setPainter(&painter);
    QPainterPath path;
    path.addRect(10, 10, 20, 20);
    pen.fillPath(path);
    pen.drawHalfArc(QRect(35, 10, 20, 20), true);
    painter.end();
    // The filled 20 x 20 rectangle gives at least 400 pixels in its 21 x 21 box.
    EXPECT_GE(countColour(image, 0x00FF00, QRect(10, 10, 21, 21)), 400);
    // drawHalfArc with true fills only the upper half: rows 8..18 have green, rows 22..31 have
    // none.
    EXPECT_GT(countColour(image, 0x00FF00, QRect(35, 8, 21, 11)), 0);   // upper half of the arc
    EXPECT_EQ(countColour(image, 0x00FF00, QRect(35, 22, 21, 10)), 0);  // no lower half
}

// ---- saved form -------------------------------------------------------------

TEST_F(FigureBaseTest, CommonKeysAreStringsInTheirFormats) {
    // Every common key is written as a string: times as decimal seconds, prices with two decimals,
    // the colour as six lower-case hex digits, size and style as decimals.
    ThreePointFigure three;
    three.setChart(chart.chart());
    three.setStartPoint(chart.xOfBar(190), PaintChart::yOfPrice(18.0f));
    three.setMidPoint(chart.xOfBar(195), PaintChart::yOfPrice(12.5f));
    three.setEndPoint(chart.xOfBar(199), PaintChart::yOfPrice(16.0f));
    three.setColor(0xFF00AA);
    three.setSize(2);
    three.setStyle(3);
    const QJsonObject node = three.toJson();
    EXPECT_EQ(node.value("kstart_time").toString(), QString::number(charttest::dayTime(190)));
    EXPECT_EQ(node.value("kstart_price").toString(), "18.00");
    EXPECT_EQ(node.value("kmid_time").toString(), QString::number(charttest::dayTime(195)));
    EXPECT_EQ(node.value("kmid_price").toString(), "12.50");
    EXPECT_EQ(node.value("kend_price").toString(), "16.00");
    EXPECT_EQ(node.value("m_color").toString(), "ff00aa");
    EXPECT_EQ(node.value("m_size").toString(), "2");
    EXPECT_EQ(node.value("m_style").toString(), "3");

    // A figure with no middle point writes no middle keys, but still writes the pen keys.
    const QJsonObject box = figure.toJson();  // start, end, pen: no middle keys
    EXPECT_FALSE(box.contains("kmid_time"));
    EXPECT_FALSE(box.contains("kmid_price"));
    EXPECT_TRUE(box.contains("m_color"));
}

// On load the index is found from the saved time and the pixels are recomputed from the anchors;
// "11.5" with one decimal is read too, and the unknown key is ignored.
TEST_F(FigureBaseTest, LoadFindsBarsByTimeAndRecomputesPixels) {
    QJsonObject node{{"kstart_time", QString::number(charttest::dayTime(200))},
                     {"kstart_price", "17.00"},
                     {"kend_time", QString::number(charttest::dayTime(210))},
                     {"kend_price", "11.5"},
                     {"m_color", "00ff00"},
                     {"m_size", "3"},
                     {"m_style", "3"},
                     {"unknown", "ignored"}};
    figure.fromJson(node);
    // afterLoads counts the hook run once at the end of fromJson.
    EXPECT_EQ(figure.afterLoads, 1);
    EXPECT_EQ(figure.startAnchor().index, 200);
    EXPECT_EQ(figure.endAnchor().index, 210);
    EXPECT_EQ(figure.startPoint(), QPoint(chart.xOfBar(200), PaintChart::yOfPrice(17.0f)));
    EXPECT_EQ(figure.endPoint(), QPoint(chart.xOfBar(210), PaintChart::yOfPrice(11.5f)));
    EXPECT_FALSE(figure.hasMidPoint());
    EXPECT_EQ(figure.color(), 0x00FF00u);
    // The loaded colour is applied to the pen as well as to the figure.
    EXPECT_EQ(figure.pen().color(), 0x00FF00u);
    EXPECT_EQ(figure.size(), 3);
    EXPECT_EQ(figure.style(), 3);
}

// A time that matches no bar keeps the time as saved and leaves the index where it was, which for
// a new figure is 0.
TEST_F(FigureBaseTest, LoadKeepsTheIndexWhenNoBarHasTheTime) {
    QJsonObject node{{"kstart_time", "12345"}, {"kstart_price", "15"}, {"kend_time", QString::number(charttest::dayTime(250))},
                     {"kend_price", "15"}};
    figure.fromJson(node);
    EXPECT_EQ(figure.startAnchor().index, 0);  // a new figure starts at bar 0
    EXPECT_EQ(figure.startAnchor().time, 12345u);
    EXPECT_EQ(figure.endAnchor().index, 250);
}

// The saved form holds times, not indices, so bars added in front move the loaded indices by the
// same count.
TEST(FigureLoadTest, IndicesFollowBarsPrependedSinceSaving) {
    PaintChart before(100);
    BoxFigure saved;
    saved.setChart(before.chart());
    saved.setStartPoint(before.xOfBar(50), 100);
    saved.setEndPoint(before.xOfBar(60), 100);
    const QJsonObject node = saved.toJson();

    // The same bars with 20 older ones in front: bar 50 is now bar 70.
    PaintChart after(120);
    // 20 daily bars dated before bar 0; the unsigned product wraps so each sum lands |i| days
    // before dayTime(0).
    std::vector<uint32_t> times;
    std::vector<float> closes;
    for (int i = -20; i < 0; ++i) {
        times.push_back(charttest::dayTime(0) + uint32_t(i) * 86400u);
        closes.push_back(15.0f);
    }
    BoxFigure loaded;
    loaded.setChart(before.chart());
    charttest::KReply older(times, closes);
    // The older bars are added in front of the chart the figure was drawn on, and the geometry is
    // fixed again before loading.
    before->onSyncUpdateKLine(older.body(), 0);
    before.pinGeometry();
    loaded.fromJson(node);
    // Bars 50 and 60 are found by their times at their new positions, 70 and 80.
    EXPECT_EQ(loaded.startAnchor().index, 70);
    EXPECT_EQ(loaded.endAnchor().index, 80);
}

// A point set on a pixel stays on that pixel when update() recomputes it
// from its anchor, whatever rounding the price took on the way.
TEST_F(FigureBaseTest, PointsStayOnTheirPixelsThroughTheirAnchors) {
    // Step 7 over y and x values on slot edges (64 and 65), mid-window and right of the bars cover
    // both pixel rounding and bar clamping.
    for (int y = 20; y < 420; y += 7) {
        for (int x : {60, 64, 65, 131, 299}) {
            figure.setStartPoint(x, y);
            const QPoint set = figure.pixelFromAnchor(figure.startAnchor());
            const int barCentre = chart.xOfBar(figure.startAnchor().index);
            // x moves to the slot centre of its bar, but y must come back unchanged after the
            // price round trip.
            ASSERT_EQ(set, QPoint(barCentre, y)) << "x " << x << " y " << y;
        }
    }
}

// Worked: bar 181's centre is 67, and 67 - 11 = 56 lies in bar 179's slot (55..59); bar 190's
// centre 112 becomes 101, bar 188, so the 9-bar distance holds past the window's left edge.
TEST_F(FigureBaseTest, MovingPastTheFirstVisibleBarKeepsTheBarDistance) {
    figure.setStartPoint(chart.xOfBar(181), 100);
    figure.setEndPoint(chart.xOfBar(190), 100);
    figure.moveBy(-2 * 5 - 1, 0);  // two slots and a pixel to the left
    EXPECT_EQ(figure.startAnchor().index, 179);
    EXPECT_EQ(figure.endAnchor().index, 188);
}

// Middle keys in the saved object do not give a two-point figure a middle point or a middle
// handle.
TEST_F(FigureBaseTest, TwoPointFiguresIgnoreSavedMiddleKeys) {
    QJsonObject node{{"kstart_time", QString::number(charttest::dayTime(200))}, {"kstart_price", "17.00"},
                     {"kend_time", QString::number(charttest::dayTime(210))},   {"kend_price", "11.50"},
                     {"kmid_time", "0"},                                        {"kmid_price", "0.00"}};
    figure.fromJson(node);
    EXPECT_FALSE(figure.hasMidPoint());
    EXPECT_FALSE(figure.hitMidHandle(chart.xOfBar(0), PaintChart::yOfPrice(0.0f)));

    // The same object with a real middle time loads a middle point on a three-point figure.
    ThreePointFigure three;
    three.setChart(chart.chart());
    three.setRect(chart.paneRect());
    node.insert("kmid_time", QString::number(charttest::dayTime(205)));
    node.insert("kmid_price", "13.00");
    three.fromJson(node);
    ASSERT_TRUE(three.hasMidPoint());
    EXPECT_EQ(three.midAnchor().index, 205);
}

// Prices of plus and minus 1e30 still give a start point above the pane and an end point below it,
// each within ten million pixels.
TEST_F(FigureBaseTest, FarOffSavedPricesGiveBoundedPixels) {
    QJsonObject node{{"kstart_time", QString::number(charttest::dayTime(200))}, {"kstart_price", "1e30"},
                     {"kend_time", QString::number(charttest::dayTime(210))},   {"kend_price", "-1e30"}};
    figure.fromJson(node);
    ASSERT_TRUE(figure.hasStartPoint() && figure.hasEndPoint());
    EXPECT_LT(figure.startPoint().y(), 0);
    EXPECT_GE(figure.startPoint().y(), -10000000);
    EXPECT_GT(figure.endPoint().y(), 420);
    EXPECT_LE(figure.endPoint().y(), 10000000);
}

// A key and a value that cannot be read for it.
struct BadValueCase {
    const char* name;
    const char* key;
    QJsonValue value;
};

class BadSavedValueTest : public FigureBaseTest, public ::testing::WithParamInterface<BadValueCase> {};

// The color, size and style set before loading must survive a bad value, while the valid start
// keys still load.
TEST_P(BadSavedValueTest, LeavesTheFieldAsItWas) {
    const BadValueCase& c = GetParam();
    figure.setColor(0x123456);
    figure.setSize(2);
    figure.setStyle(1);
    QJsonObject node{{"kstart_time", QString::number(charttest::dayTime(200))}, {"kstart_price", "17.00"}};
    node.insert(c.key, c.value);
    figure.fromJson(node);
    EXPECT_EQ(figure.color(), 0x123456u);
    EXPECT_EQ(figure.size(), 2);
    EXPECT_EQ(figure.style(), 1);
    EXPECT_EQ(figure.startAnchor().index, 200);
    EXPECT_FLOAT_EQ(figure.startAnchor().price, 17.0f);
    // None of the cases gives a readable end key, so no end point is set.
    EXPECT_FALSE(figure.hasEndPoint());  // an unreadable end key sets no point
}

// Rejected values: non-hex and over-long colours, a unit suffix, an object, a non-number, an
// overflowing price and a negative time.
INSTANTIATE_TEST_SUITE_P(
    Base, BadSavedValueTest,
    ::testing::Values(BadValueCase{"ColourNotHex", "m_color", QJsonValue("zz")},
                      BadValueCase{"ColourTooLong", "m_color", QJsonValue("123456789")},
                      BadValueCase{"SizeNotDecimal", "m_size", QJsonValue("2px")},
                      BadValueCase{"StyleAnObject", "m_style", QJsonValue(QJsonObject())},
                      BadValueCase{"PriceNotANumber", "kend_price", QJsonValue("abc")},
                      BadValueCase{"PriceInfinite", "kend_price", QJsonValue("1e400")},
                      BadValueCase{"TimeNegative", "kend_time", QJsonValue("-5")}),
    [](const ::testing::TestParamInfo<BadValueCase>& info) { return std::string(info.param.name); });

// ---- registry ---------------------------------------------------------------

TEST(PaintFigureRegistryTest, CreatesByClassAndTypeNameAndNothingForUnknownNames) {
    // Class names and type names are looked up separately: "TestThreePoint" is a class, "Text" a
    // type, while "Box" as a class, "TestBox" as a type and an empty name give nothing.
    const PaintFigureRegistry& r = testRegistry();
    auto byClass = r.createByClass("TestThreePoint");
    ASSERT_TRUE(byClass);
    EXPECT_TRUE(byClass->isThreePoint());
    auto byType = r.createByType("Text");
    ASSERT_TRUE(byType);
    EXPECT_NE(byType->textEditor(), nullptr);
    EXPECT_FALSE(r.createByClass("Box"));
    EXPECT_FALSE(r.createByType("TestBox"));
    EXPECT_FALSE(r.createByClass(QString()));
}

// Each text figure gets its own non-zero editor handle.
TEST(PaintTextEditorTest, HandlesAreDistinctAndNonZero) {
    TextFigure a;
    TextFigure b;
    EXPECT_NE(a.editorHandle(), 0u);
    EXPECT_NE(a.editorHandle(), b.editorHandle());
}

}  // namespace
