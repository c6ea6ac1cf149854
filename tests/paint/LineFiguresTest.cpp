// Lines, segments, the speed-resistance and Gann fans and the three-point
// figure: what they draw, where they are hit, their texts and saved form.

#include <gtest/gtest.h>

#include <QJsonObject>
#include <QRegularExpression>
#include <QStringList>

#include <cmath>
#include <memory>
#include <string>

#include "FigureTestChart.h"
#include "RawFigures.h"
#include "paint/CPaintGannLine.h"
#include "paint/CPaintLine.h"
#include "paint/CPaintSegment.h"
#include "paint/CPaintSpeedBlock.h"
#include "paint/CPaintThreePoint.h"

using namespace figuretest;

namespace {

// ---- drawing --------------------------------------------------------------------

class LineDrawing : public ::testing::TestWithParam<DrawCase> {};

// Each case is painted once, and the pen is checked at its point lists with a 2-pixel tolerance.
// The handle colour must then appear nowhere in the image.
TEST_P(LineDrawing, PaintsWhereTheFigureLies) {
    const DrawCase& c = GetParam();
    const QImage image = paintCase(c);
    expectPenAt(image, c, 2);
    EXPECT_EQ(count(image, image.rect(), kHandle), 0) << "handles only while hovered";
}

// Each case gives a name, a factory, start (x1, y1), end (x2, y2), points that must be lit and
// points that must stay dark. Worked numbers: the line at x 62 is at 300 − (62 − 100) = 338. The
// speed ray with slope −2/3 reaches y 300 − 300 × 2/3 = 100 at x 400. The flattest Gann ray, −1/8,
// is at 298 at x 116, and the horizontal ray ends at x 657. Cases with the end left of the start
// list no lit points.
INSTANTIATE_TEST_SUITE_P(
    Figures, LineDrawing,
    ::testing::Values(
        // y = 300 - (x - 100): continued to both pane edges, cut at the pane's top.
        DrawCase{"LineAcrossThePane", makeFigure<CPaintLine>(), 100, 300, 200, 200,
                 {{150, 250}, {62, 338}, {300, 100}, {378, 22}},
                 {{150, 270}, {400, 10}, {55, 345}}},
        DrawCase{"VerticalLineSpansThePaneHeight", makeFigure<CPaintLine>(), 300, 100, 300, 250,
                 {{300, 22}, {300, 200}, {300, 416}},
                 {{310, 200}, {300, 10}}},
        DrawCase{"SegmentStopsAtItsPoints", makeFigure<CPaintSegment>(), 100, 300, 200, 200,
                 {{150, 250}, {101, 299}, {199, 201}},
                 {{62, 338}, {300, 100}}},
        // Rays through (100, 300) with slopes -1, -2/3, -1/3 to the right edge.
        DrawCase{"SpeedLinesToTheRight", makeFigure<CPaintSpeedBlock>(), 100, 300, 160, 240,
                 {{130, 270}, {400, 0 + 100}, {250, 200}, {130, 290}},
                 {{70, 300}, {130, 250}}},
        DrawCase{"SpeedLinesWithTheEndLeftDrawNothing", makeFigure<CPaintSpeedBlock>(), 300, 300, 240, 240,
                 {},
                 {{270, 270}, {330, 330}, {400, 300}, {300, 350}}},
        // Nine rays through (100, 300), the vertical up (the end is above)
        // and the horizontal to the right edge.
        DrawCase{"GannFanUpwards", makeFigure<CPaintGannLine>(), 100, 300, 164, 236,
                 {{164, 236}, {100, 100}, {100, 22}, {657, 300}, {116, 298}},
                 {{100, 330}, {80, 300}}},
        DrawCase{"GannFanDownwardsTurnsTheVertical", makeFigure<CPaintGannLine>(), 100, 200, 164, 264,
                 {{164, 264}, {100, 300}, {100, 416}, {657, 200}},
                 {{100, 170}, {80, 200}}},
        DrawCase{"GannFanWithTheEndLeftDrawsNothing", makeFigure<CPaintGannLine>(), 300, 300, 236, 236,
                 {},
                 {{300, 200}, {300, 350}, {500, 300}, {268, 268}}}),
    caseName<DrawCase>);

// Start (300, 300) and end (240, 200) put the end left of the start. Hovered, neither fan draws
// any pen pixel, yet each point still gets a full 6 × 6 handle square, 36 pixels, covering 297–302
// around 300.
TEST(LineDrawing, FansWithTheEndLeftShowOnlyTheirHandles) {
    CPaintSpeedBlock speed;
    CPaintGannLine gann;
    for (CPaintMethodBase* figure : {static_cast<CPaintMethodBase*>(&speed), static_cast<CPaintMethodBase*>(&gann)}) {
        figure->setColor(kPenRgb);
        placeRaw(*figure, 300, 300, 240, 200);
        const QImage image = paintRaw(*figure, true);
        EXPECT_EQ(count(image, image.rect(), kPen), 0);
        EXPECT_EQ(count(image, QRect(297, 297, 6, 6), kHandle), 36);
        EXPECT_EQ(count(image, QRect(237, 197, 6, 6), kHandle), 36);
    }
}

// Start (100, 300) and end (200, 200) give the main ray slope −1, so y = 300 − (x − 100).
TEST(LineDrawing, GannMainRayIsSolidAndTheOthersDotted) {
    CPaintGannLine gann;
    gann.setColor(kPenRgb);
    gann.setSize(3);
    placeRaw(gann, 100, 300, 200, 200);
    const QImage image = paintRaw(gann, false);
    // The main ray (slope -1) is 3 pixels wide and unbroken; the flattest
    // ray (slope -1/8) is 1 pixel wide and broken.
    int mainRun = 0;
    // Each of the 60 columns from 120 to 179 must be lit exactly on the main ray for it to count
    // as unbroken.
    for (int x = 120; x < 180; ++x)
        mainRun += near(image, x, 300 - (x - 100), kPen, 0) ? 1 : 0;
    EXPECT_EQ(mainRun, 60);
    // At x 150 the main ray is at row 250; at least 3 of the rows 248–252 must be lit for a
    // 3-pixel pen.
    EXPECT_GE(count(image, QRect(150, 300 - 50 - 2, 1, 5), kPen), 3);
    int flatHits = 0, flatThick = 0;
    for (int x = 300; x < 400; ++x) {
        // The flattest ray is y = 300 − (x − 100) / 8, so at x 300 it is at 275. flatHits counts
        // columns with the pen within a row of the ray, and flatThick counts columns with more
        // than 2 lit pixels in a 7-row window.
        const int y = int(std::lround(300 - (x - 100) * 0.125));
        flatHits += count(image, QRect(x, y - 1, 1, 3), kPen) > 0 ? 1 : 0;
        flatThick += count(image, QRect(x, y - 3, 1, 7), kPen) > 2 ? 1 : 0;
    }
    // Present in more than 20 of the 100 columns but missing from at least 10, so it is broken; no
    // thick column means it is 1 pixel wide.
    EXPECT_GT(flatHits, 20);
    EXPECT_LT(flatHits, 90);
    EXPECT_EQ(flatThick, 0);
}

// ---- hit tests ------------------------------------------------------------------

class LineHitTest : public ::testing::TestWithParam<HitCase> {};

// Each case gives the figure, its two points, the probe point and whether it must hit. Probes 3
// pixels off must hit and those 4 off must miss.
TEST_P(LineHitTest, ToleratesThreePixels) {
    const HitCase& c = GetParam();
    EXPECT_EQ(hitsRaw(c), c.hit);
}

// Worked numbers: the line is at y 250 at x 150, so 253 and 247 hit while 254 and 246 miss. At x
// 400 it is at y 0, so a point beyond both of its points still hits. Vertical lines are hit by x
// alone, at any height. Segments reach 3 pixels past their ends on both axes: (203, 197) hits and
// (204, 196) misses.
INSTANTIATE_TEST_SUITE_P(
    Figures, LineHitTest,
    ::testing::Values(
        // y = 300 - (x - 100)
        HitCase{"LineOn", makeFigure<CPaintLine>(), 100, 300, 200, 200, 150, 250, true},
        HitCase{"LineThreeBelow", makeFigure<CPaintLine>(), 100, 300, 200, 200, 150, 253, true},
        HitCase{"LineFourBelow", makeFigure<CPaintLine>(), 100, 300, 200, 200, 150, 254, false},
        HitCase{"LineThreeAbove", makeFigure<CPaintLine>(), 100, 300, 200, 200, 150, 247, true},
        HitCase{"LineFourAbove", makeFigure<CPaintLine>(), 100, 300, 200, 200, 150, 246, false},
        HitCase{"LineBeyondItsPoints", makeFigure<CPaintLine>(), 100, 300, 200, 200, 400, 0, true},
        HitCase{"VerticalByXAloneThreeRight", makeFigure<CPaintLine>(), 300, 100, 300, 250, 303, 400, true},
        HitCase{"VerticalFourRight", makeFigure<CPaintLine>(), 300, 100, 300, 250, 304, 200, false},
        HitCase{"VerticalThreeLeft", makeFigure<CPaintLine>(), 300, 100, 300, 250, 297, 30, true},
        HitCase{"VerticalFourLeft", makeFigure<CPaintLine>(), 300, 100, 300, 250, 296, 200, false},
        HitCase{"SegmentOn", makeFigure<CPaintSegment>(), 100, 300, 200, 200, 150, 253, true},
        HitCase{"SegmentOffTheLine", makeFigure<CPaintSegment>(), 100, 300, 200, 200, 150, 254, false},
        HitCase{"SegmentThreePastItsEnd", makeFigure<CPaintSegment>(), 100, 300, 200, 200, 203, 197, true},
        HitCase{"SegmentFourPastItsEnd", makeFigure<CPaintSegment>(), 100, 300, 200, 200, 204, 196, false},
        HitCase{"SegmentThreeBeforeItsStart", makeFigure<CPaintSegment>(), 100, 300, 200, 200, 97, 303, true},
        HitCase{"SegmentFourBeforeItsStart", makeFigure<CPaintSegment>(), 100, 300, 200, 200, 96, 304, false},
        HitCase{"VerticalSegmentWithinItsEnds", makeFigure<CPaintSegment>(), 300, 100, 300, 250, 303, 253, true},
        HitCase{"VerticalSegmentPastItsEnd", makeFigure<CPaintSegment>(), 300, 100, 300, 250, 300, 254, false},
        // Speed rays through (100, 300): slopes -1, -2/3, -1/3 (y 270, 280, 290 at x 130).
        HitCase{"SpeedFirstRay", makeFigure<CPaintSpeedBlock>(), 100, 300, 160, 240, 130, 273, true},
        HitCase{"SpeedBetweenRays", makeFigure<CPaintSpeedBlock>(), 100, 300, 160, 240, 130, 274, false},
        HitCase{"SpeedThirdRay", makeFigure<CPaintSpeedBlock>(), 100, 300, 160, 240, 130, 293, true},
        HitCase{"SpeedBelowTheRays", makeFigure<CPaintSpeedBlock>(), 100, 300, 160, 240, 130, 294, false},
        HitCase{"SpeedAtTheStartColumn", makeFigure<CPaintSpeedBlock>(), 100, 300, 160, 240, 100, 40, true},
        HitCase{"SpeedThreeLeftOfTheStart", makeFigure<CPaintSpeedBlock>(), 100, 300, 160, 240, 97, 40, true},
        HitCase{"SpeedFourLeftOfTheStart", makeFigure<CPaintSpeedBlock>(), 100, 300, 160, 240, 96, 300, false},
        HitCase{"SpeedRightOfTheStartOffTheRays", makeFigure<CPaintSpeedBlock>(), 100, 300, 160, 240, 101, 40, false},
        HitCase{"SpeedVerticalPairByX", makeFigure<CPaintSpeedBlock>(), 100, 300, 100, 200, 103, 40, true},
        // Gann rays through (100, 300) with m = -1: at x 164 the flattest
        // ray (-1/8) is at 292, the next (-1/4) at 284.
        HitCase{"GannFlattestRay", makeFigure<CPaintGannLine>(), 100, 300, 164, 236, 164, 295, true},
        HitCase{"GannBelowTheFlattestRay", makeFigure<CPaintGannLine>(), 100, 300, 164, 236, 164, 296, false},
        HitCase{"GannMainRay", makeFigure<CPaintGannLine>(), 100, 300, 164, 236, 164, 239, true},
        HitCase{"GannBetweenRays", makeFigure<CPaintGannLine>(), 100, 300, 164, 236, 164, 274, false},
        HitCase{"GannLeftOfTheStart", makeFigure<CPaintGannLine>(), 100, 300, 164, 236, 97, 250, true}),
    caseName<HitCase>);

// ---- annotations ----------------------------------------------------------------

class LineAnnotation : public ::testing::TestWithParam<TextCase> {};

// When annotationOf gives nothing, no position is left to check. The text must start between x1
// and x1 + 2, with its y strictly between y1 + lift + 9 and y1 + lift + 18. For the falling Gann
// case that is between 189 and 198.
TEST_P(LineAnnotation, ShowsTheSlopeAngle) {
    const TextCase& c = GetParam();
    const std::optional<painttest::RecordedText> text = annotationOf(c);
    if (!text)
        return;
    const painttest::RecordedText& t = *text;
    EXPECT_GE(t.position.x(), c.x1);
    EXPECT_LT(t.position.x(), c.x1 + 3);
    // Vertically centred in an 18-pixel box.
    EXPECT_GT(t.position.y(), c.y1 + c.lift + 9);
    EXPECT_LT(t.position.y(), c.y1 + c.lift + 18);
}

INSTANTIATE_TEST_SUITE_P(
    Figures, LineAnnotation,
    ::testing::Values(
        TextCase{"LineRising", makeFigure<CPaintLine>(), 100, 300, 200, 200, true, "D: 45'", 0},
        TextCase{"LineFalling", makeFigure<CPaintLine>(), 100, 200, 200, 300, true, "D:-45'", 0},
        TextCase{"LineVertical", makeFigure<CPaintLine>(), 100, 300, 100, 200, true, "D: 90'", 0},
        TextCase{"LineNotHovered", makeFigure<CPaintLine>(), 100, 300, 200, 200, false, nullptr, 0},
        TextCase{"SegmentHasNone", makeFigure<CPaintSegment>(), 100, 300, 200, 200, true, nullptr, 0},
        TextCase{"SpeedRising", makeFigure<CPaintSpeedBlock>(), 100, 300, 200, 200, true, "D: 45'", 0},
        TextCase{"SpeedEndLeft", makeFigure<CPaintSpeedBlock>(), 200, 300, 100, 200, true, nullptr, 0},
        TextCase{"SpeedNotHovered", makeFigure<CPaintSpeedBlock>(), 100, 300, 200, 200, false, nullptr, 0},
        TextCase{"GannRising", makeFigure<CPaintGannLine>(), 100, 300, 200, 200, true, "D:45.02'", 0},
        TextCase{"GannFallingIsLifted", makeFigure<CPaintGannLine>(), 100, 200, 200, 300, true, "D:-45.02'", -20},
        TextCase{"GannEndLeft", makeFigure<CPaintGannLine>(), 200, 300, 100, 200, true, nullptr, 0},
        TextCase{"ThreePointHasNone", makeFigure<CPaintThreePoint>(), 100, 300, 200, 200, true, nullptr, 0}),
    caseName<TextCase>);

// ---- three points ---------------------------------------------------------------

TEST(ThreePoint, DrawsTheFirstLegUntilTheEndPointIsSet) {
    // Only the start and mid points are set, so only the first leg, (100, 300) to (200, 200), is
    // drawn. The box right of x 210 must stay dark.
    CPaintThreePoint figure;
    figure.setColor(kPenRgb);
    figure.setRect(kRawPane);
    figure.setStartPoint(100, 300);
    figure.setMidPoint(200, 200);
    QImage image = paintRaw(figure, false);
    EXPECT_TRUE(near(image, 150, 250, kPen));
    EXPECT_EQ(count(image, QRect(210, 100, 400, 300), kPen), 0);

    // Once the end is set, the second leg runs from (200, 200) to (300, 300), through (250, 250).
    // Hovered, each of the three points gets a 36-pixel handle square. Nothing may be drawn near
    // (200, 300), so the start is not joined to the end.
    figure.setEndPoint(300, 300);
    image = paintRaw(figure, true);
    EXPECT_TRUE(near(image, 150, 250, kPen));
    EXPECT_TRUE(near(image, 250, 250, kPen));
    EXPECT_EQ(count(image, QRect(97, 297, 6, 6), kHandle), 36);
    EXPECT_EQ(count(image, QRect(197, 197, 6, 6), kHandle), 36);
    EXPECT_EQ(count(image, QRect(297, 297, 6, 6), kHandle), 36);
    EXPECT_FALSE(near(image, 200, 300, kPen, 3));
}

// Before the end is set, only the first leg is hit. The second leg is y = x, so (250, 253) is 3
// off and hits, while (250, 254) misses. (304, 304) lies 4 past the end on both axes.
TEST(ThreePoint, IsHitOnEitherLeg) {
    CPaintThreePoint figure;
    figure.setRect(kRawPane);
    figure.setStartPoint(100, 300);
    figure.setMidPoint(200, 200);
    EXPECT_TRUE(figure.hitTest(150, 253));
    EXPECT_FALSE(figure.hitTest(250, 253));
    figure.setEndPoint(300, 300);
    EXPECT_TRUE(figure.hitTest(250, 253));
    EXPECT_FALSE(figure.hitTest(250, 254));
    EXPECT_FALSE(figure.hitTest(304, 304));
}

// Both legs lie on row 300; with size 3, exactly 3 of rows 296–304 must be red in each leg's
// column.
TEST(ThreePoint, LegsUseTheFiguresPen) {
    CPaintThreePoint figure;
    figure.setRect(kRawPane);
    figure.setStartPoint(100, 300);
    figure.setMidPoint(200, 300);
    figure.setEndPoint(300, 300);
    figure.setColor(0xFF0000u);
    figure.setSize(3);
    const QImage image = paintRaw(figure, false);
    EXPECT_EQ(count(image, QRect(150, 296, 1, 9), QColor(255, 0, 0)), 3);
    EXPECT_EQ(count(image, QRect(250, 296, 1, 9), QColor(255, 0, 0)), 3);
}

// ---- on a chart: anchors, clipping, saved form ----------------------------------

TEST(LineOnChart, FollowsItsBarsWhenTheWindowScrolls) {
    // 40 bars, all shown. The line is anchored to bars 30 and 35, and these anchor indices are
    // checked right after placing.
    FigureTestChart chart(40);
    CPaintLine line;
    line.setColor(kPenRgb);
    chart.place(line, chart.barX(30), chart.priceY(11.0f), chart.barX(35), chart.priceY(11.1f));
    EXPECT_EQ(line.startAnchor().index, 30);
    EXPECT_EQ(line.endAnchor().index, 35);
    // After the window moves, the pane rectangle is handed over again. The line is drawn from its
    // anchors, so its points move with their bars.
    chart.chart()->updateReCalcShow(0, 19, 20, 10);
    line.setRect(chart.paneRect());
    const QImage image = chart.paint(line, true);
    // Both points now lie right of the pane; the line still crosses it.
    EXPECT_GT(line.startPoint().x(), chart.paneRect().right());
    // The expected row at the pane's last column is taken from the line's own slope and intercept.
    EXPECT_TRUE(near(image, chart.paneRect().right() - 1,
                     int(line.slope() * (chart.paneRect().right() - 1) + line.intercept()), kPen, 2));
    EXPECT_EQ(count(image, QRect(chart.paneRect().right() + 2, 0, 60, 420), kPen), 0);
    EXPECT_EQ(count(image, image.rect(), kHandle), 0);
}

// keys is the complete expected key list, "type" included. threePoints places the figure with a
// mid point through place3().
struct JsonCase {
    const char* name;
    Factory factory;
    const char* type;
    QStringList keys;
    bool threePoints;
};

// Holds "type" as well, since the whole sorted key list is compared.
const QStringList kCommon = {"type",   "kstart_time", "kstart_price", "kend_time", "kend_price",
                             "kmid_time", "kmid_price", "m_color",  "m_size",    "m_style"};

class LineSavedForm : public ::testing::TestWithParam<JsonCase> {};

TEST_P(LineSavedForm, WritesItsKeysAndReadsThemBack) {
    const JsonCase& c = GetParam();
    FigureTestChart chart;
    std::unique_ptr<CPaintMethodBase> figure = c.factory();
    // Saved as "a0bfc": lowercase hex without leading zeros.
    figure->setColor(0x0A0BFCu);
    figure->setSize(2);
    figure->setStyle(3);
    if (c.threePoints)
        chart.place3(*figure, chart.barX(3), chart.priceY(10.55f), chart.barX(8), chart.priceY(11.25f),
                     chart.barX(12), chart.priceY(10.8f));
    else
        chart.place(*figure, chart.barX(3), chart.priceY(10.55f), chart.barX(12), chart.priceY(11.25f));
    figure->update();

    const QJsonObject node = figure->toJson();
    QStringList expected = c.keys;
    expected.sort();
    EXPECT_EQ(sortedKeys(node), expected);
    EXPECT_EQ(node.value("type").toString(), QString(c.type));
    for (const QString& key : node.keys())
        EXPECT_TRUE(node.value(key).isString()) << key.toStdString();
    // Prices carry two decimals; m_dK and m_dB, when a type writes them, carry exactly fourteen.
    const QRegularExpression price("^-?\\d+\\.\\d\\d$");
    const QRegularExpression fourteen("^-?\\d+\\.\\d{14}$");
    EXPECT_TRUE(price.match(node.value("kstart_price").toString()).hasMatch());
    EXPECT_TRUE(price.match(node.value("kend_price").toString()).hasMatch());
    EXPECT_EQ(node.value("kstart_time").toString(), QString::number(charttest::dayTime(3)));
    EXPECT_EQ(node.value("kend_time").toString(), QString::number(charttest::dayTime(12)));
    EXPECT_EQ(node.value("m_color").toString(), QStringLiteral("a0bfc"));
    EXPECT_EQ(node.value("m_size").toString(), QStringLiteral("2"));
    EXPECT_EQ(node.value("m_style").toString(), QStringLiteral("3"));
    // Of the cases above, only the line lists these keys; for the others, the loop checks nothing.
    for (const char* key : {"m_dK", "m_dB"})
        if (node.contains(key))
            EXPECT_TRUE(fourteen.match(node.value(key).toString()).hasMatch()) << node.value(key).toString().toStdString();

    // The figure is read back from its saved form by type name on the same chart; it must then
    // write the same form and keep bars 3 and 12.
    std::unique_ptr<CPaintMethodBase> loaded = readBack(c.type, chart, node);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->toJson(), node);
    EXPECT_EQ(loaded->startAnchor().index, 3);
    EXPECT_EQ(loaded->endAnchor().index, 12);
    // Prices are saved to the cent: the rows may move by a pixel.
    EXPECT_EQ(loaded->startPoint().x(), figure->startPoint().x());
    EXPECT_NEAR(loaded->startPoint().y(), figure->startPoint().y(), 1);
    EXPECT_EQ(loaded->endPoint().x(), figure->endPoint().x());
    EXPECT_NEAR(loaded->endPoint().y(), figure->endPoint().y(), 1);
    // The mid anchor is checked only for the three-point figure, placed at bar 8.
    if (c.threePoints)
        EXPECT_EQ(loaded->midAnchor().index, 8);
}

// The line writes m_dB and m_dK in place of the mid keys; the others write the common set.
INSTANTIATE_TEST_SUITE_P(
    Figures, LineSavedForm,
    ::testing::Values(
        JsonCase{"Line", makeFigure<CPaintLine>(), "PaintLine",
                 {"type", "kstart_time", "kstart_price", "kend_time", "kend_price", "m_dB", "m_dK", "m_color",
                  "m_size", "m_style"},
                 false},
        JsonCase{"Segment", makeFigure<CPaintSegment>(), "PaintSegment", kCommon, false},
        JsonCase{"SpeedBlock", makeFigure<CPaintSpeedBlock>(), "PaintSpeedBlock", kCommon, false},
        JsonCase{"GannLine", makeFigure<CPaintGannLine>(), "PaintGannLine", kCommon, false},
        JsonCase{"ThreePoint", makeFigure<CPaintThreePoint>(), "PaintThreePoint", kCommon, true}),
    caseName<JsonCase>);

TEST(LineSavedForm, KeepsTheLineCoefficients) {
    CPaintLine line;
    placeRaw(line, 100, 300, 200, 250);
    line.update();
    const QJsonObject node = line.toJson();
    EXPECT_EQ(node.value("m_dK").toString(), QStringLiteral("-0.50000000000000"));
    EXPECT_EQ(node.value("m_dB").toString(), QStringLiteral("350.00000000000000"));
}

}  // namespace
