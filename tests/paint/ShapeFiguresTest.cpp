// Rectangles, circles and half ellipses: what they draw, where they are
// hit, their texts and saved form.

#include <gtest/gtest.h>

#include <QJsonObject>
#include <QRegularExpression>
#include <QStringList>

#include <cmath>
#include <memory>
#include <string>

#include "FigureTestChart.h"
#include "RawFigures.h"
#include "paint/CPaintArcEllipse.h"
#include "paint/CPaintEllipse.h"
#include "paint/CPaintRect.h"

using namespace figuretest;

namespace {

// Each case gives a figure, its start and end points, and two point lists. The first list holds
// spots on the drawn outline, such as edge midpoints and corners. The second holds the centre and
// spots six or seven pixels outside.
class ShapeDrawing : public ::testing::TestWithParam<DrawCase> {};

TEST_P(ShapeDrawing, PaintsWhereTheFigureLies) {
    const DrawCase& c = GetParam();
    const QImage image = paintCase(c);
    expectPenAt(image, c, 1);
}

// The circle's radius is the start-to-end distance, hypot(40, 30) = 50, so the end point lies on
// it. An arc is centred at (end x, start y), with the start at its left end. In LowerHalfArc the
// centre is (300, 200) with semi-axes 100 and 50. At x = 220, the offset is 0.8 of the half-width,
// giving y = 200 + 50·0.6 = 230.
INSTANTIATE_TEST_SUITE_P(
    Figures, ShapeDrawing,
    ::testing::Values(
        DrawCase{"RectThroughBothPoints", makeFigure<CPaintRect>(), 100, 100, 200, 180,
                 {{150, 100}, {150, 180}, {100, 140}, {200, 140}, {100, 100}, {200, 180}},
                 {{150, 140}, {206, 100}, {150, 186}}},
        DrawCase{"RectFromTheOtherCorner", makeFigure<CPaintRect>(), 200, 180, 100, 100,
                 {{150, 100}, {150, 180}, {100, 140}, {200, 140}},
                 {{150, 140}, {206, 100}}},
        // r = 50 around (300, 200).
        DrawCase{"CircleAroundTheStart", makeFigure<CPaintEllipse>(), 300, 200, 340, 230,
                 {{350, 200}, {250, 200}, {300, 150}, {300, 250}, {340, 230}},
                 {{300, 200}, {357, 200}, {300, 143}}},
        // Centre (300, 300), semi-axes 100 and 100, apex at the end point.
        DrawCase{"UpperHalfArc", makeFigure<CPaintArcEllipse>(), 200, 300, 300, 200,
                 {{300, 200}, {229, 229}, {371, 229}, {200, 298}, {400, 298}},
                 {{300, 400}, {300, 300}, {229, 371}}},
        // Centre (300, 200), semi-axes 100 and 50, apex below.
        DrawCase{"LowerHalfArc", makeFigure<CPaintArcEllipse>(), 200, 200, 300, 250,
                 {{300, 250}, {220, 230}, {380, 230}},
                 {{300, 150}, {300, 200}}}),
    caseName<DrawCase>);

class ShapeHitTest : public ::testing::TestWithParam<HitCase> {};

// Outlines hit within three pixels on either side and miss at four. Interiors and centres never
// hit, nor do points on an edge's row beyond the rectangle. For the arc, the undrawn lower half
// misses. The right end still hits three pixels below or beside (400, 300). A flat arc hits two
// rows off its line at x = 350 but misses four pixels past x = 400.
TEST_P(ShapeHitTest, ToleratesThreePixels) {
    const HitCase& c = GetParam();
    EXPECT_EQ(hitsRaw(c), c.hit);
}

INSTANTIATE_TEST_SUITE_P(
    Figures, ShapeHitTest,
    ::testing::Values(
        // Rectangle (100, 100)-(200, 180).
        HitCase{"RectInsideLeftEdge", makeFigure<CPaintRect>(), 100, 100, 200, 180, 103, 140, true},
        HitCase{"RectFourInsideLeftEdge", makeFigure<CPaintRect>(), 100, 100, 200, 180, 104, 140, false},
        HitCase{"RectOutsideLeftEdge", makeFigure<CPaintRect>(), 100, 100, 200, 180, 97, 140, true},
        HitCase{"RectFourOutsideLeftEdge", makeFigure<CPaintRect>(), 100, 100, 200, 180, 96, 140, false},
        HitCase{"RectAboveTopEdge", makeFigure<CPaintRect>(), 100, 100, 200, 180, 150, 97, true},
        HitCase{"RectFourAboveTopEdge", makeFigure<CPaintRect>(), 100, 100, 200, 180, 150, 96, false},
        HitCase{"RectBelowBottomEdge", makeFigure<CPaintRect>(), 100, 100, 200, 180, 150, 183, true},
        HitCase{"RectFourBelowBottomEdge", makeFigure<CPaintRect>(), 100, 100, 200, 180, 150, 184, false},
        HitCase{"RectRightEdge", makeFigure<CPaintRect>(), 100, 100, 200, 180, 203, 140, true},
        HitCase{"RectFourRightOfRightEdge", makeFigure<CPaintRect>(), 100, 100, 200, 180, 204, 140, false},
        HitCase{"RectCornerReach", makeFigure<CPaintRect>(), 200, 180, 100, 100, 97, 97, true},
        HitCase{"RectInside", makeFigure<CPaintRect>(), 100, 100, 200, 180, 150, 140, false},
        HitCase{"RectTopRowFarRight", makeFigure<CPaintRect>(), 100, 100, 200, 180, 300, 100, false},
        HitCase{"RectBottomRowFarLeft", makeFigure<CPaintRect>(), 100, 100, 200, 180, 20, 180, false},
        // Circle of radius 50 around (300, 200).
        HitCase{"CircleThreeOutside", makeFigure<CPaintEllipse>(), 300, 200, 340, 230, 353, 200, true},
        HitCase{"CircleFourOutside", makeFigure<CPaintEllipse>(), 300, 200, 340, 230, 354, 200, false},
        HitCase{"CircleThreeInside", makeFigure<CPaintEllipse>(), 300, 200, 340, 230, 300, 153, true},
        HitCase{"CircleFourInside", makeFigure<CPaintEllipse>(), 300, 200, 340, 230, 300, 154, false},
        HitCase{"CircleCentre", makeFigure<CPaintEllipse>(), 300, 200, 340, 230, 300, 200, false},
        // Upper half of the circle of radius 100 around (300, 300).
        HitCase{"ArcThreeOutsideApex", makeFigure<CPaintArcEllipse>(), 200, 300, 300, 200, 300, 197, true},
        HitCase{"ArcFourOutsideApex", makeFigure<CPaintArcEllipse>(), 200, 300, 300, 200, 300, 196, false},
        HitCase{"ArcThreeInsideApex", makeFigure<CPaintArcEllipse>(), 200, 300, 300, 200, 300, 203, true},
        HitCase{"ArcFourInsideApex", makeFigure<CPaintArcEllipse>(), 200, 300, 300, 200, 300, 204, false},
        HitCase{"ArcUndrawnHalf", makeFigure<CPaintArcEllipse>(), 200, 300, 300, 200, 300, 400, false},
        HitCase{"ArcJustPastItsEnd", makeFigure<CPaintArcEllipse>(), 200, 300, 300, 200, 400, 303, true},
        HitCase{"ArcMirroredEnd", makeFigure<CPaintArcEllipse>(), 200, 300, 300, 200, 403, 300, true},
        // Flat: the end on the start's row leaves the line between the two ends.
        HitCase{"FlatArcOnItsLine", makeFigure<CPaintArcEllipse>(), 200, 300, 300, 300, 350, 302, true},
        HitCase{"FlatArcBeyondItsEnd", makeFigure<CPaintArcEllipse>(), 200, 300, 300, 300, 404, 300, false}),
    caseName<HitCase>);

class ShapeAnnotation : public ::testing::TestWithParam<TextCase> {};

// When annotationOf yields no text, the case ends there. Otherwise the text must start within 2
// pixels of the start x and between 9 and 18 rows below the start y. For the rectangle dragged
// from (200, 180), that is just under its lower-right corner.
TEST_P(ShapeAnnotation, ShowsTheSize) {
    const TextCase& c = GetParam();
    const std::optional<painttest::RecordedText> text = annotationOf(c);
    if (!text)
        return;
    const painttest::RecordedText& t = *text;
    EXPECT_NEAR(t.position.x(), c.x1, 2);
    EXPECT_GT(t.position.y(), c.y1 + 9);
    EXPECT_LT(t.position.y(), c.y1 + 18);
}

INSTANTIATE_TEST_SUITE_P(
    Figures, ShapeAnnotation,
    ::testing::Values(TextCase{"RectWidthAndHeight", makeFigure<CPaintRect>(), 200, 180, 100, 100, true, "W:100,H:80"},
                      TextCase{"RectNotHovered", makeFigure<CPaintRect>(), 200, 180, 100, 100, false, nullptr},
                      TextCase{"CircleRadius", makeFigure<CPaintEllipse>(), 300, 200, 340, 230, true, "R:  50'"},
                      TextCase{"CircleNotHovered", makeFigure<CPaintEllipse>(), 300, 200, 340, 230, false, nullptr},
                      TextCase{"ArcHasNone", makeFigure<CPaintArcEllipse>(), 200, 300, 300, 200, true, nullptr}),
    caseName<TextCase>);

TEST(ShapeDrawing, CircleBoundsAreTruncated) {
    // r = sqrt(10^2 + 5^2) = 11.18: corner (88, 188), side 22.
    EXPECT_EQ(CPaintEllipse::boundsOf(100, 200, std::hypot(10.0, 5.0)), QRect(88, 188, 22, 22));
    // Placed 10 and 5 apart, the radius keeps the full hypot precision even though the bounds are
    // truncated.
    CPaintEllipse circle;
    placeRaw(circle, 100, 200, 110, 205);
    EXPECT_NEAR(circle.radius(), 11.1803398875, 1e-9);
}

// ---- saved form -------------------------------------------------------------------

struct JsonCase {
    // name labels the case, type is the expected "type" value, and keys is the full set the saved
    // node must hold.
    const char* name;
    Factory factory;
    const char* type;
    QStringList keys;
};

// Keys every start-end figure writes; the circle adds only its radius "m_dR".
const QStringList kStartEndPen = {"type",       "kstart_time", "kstart_price", "kend_time",
                                  "kend_price", "m_color",     "m_size",       "m_style"};

class ShapeSavedForm : public ::testing::TestWithParam<JsonCase> {};

// Every saved value is a string: colour as lowercase hex "ff8000" and size "3". The style is
// written as "1" with no style set here.
TEST_P(ShapeSavedForm, WritesItsKeysAndReadsThemBack) {
    const JsonCase& c = GetParam();
    FigureTestChart chart;
    std::unique_ptr<CPaintMethodBase> figure = c.factory();
    figure->setColor(0xFF8000u);
    figure->setSize(3);
    chart.place(*figure, chart.barX(4), chart.priceY(10.45f), chart.barX(9), chart.priceY(11.05f));
    figure->update();

    const QJsonObject node = figure->toJson();
    QStringList expected = c.keys;
    expected.sort();
    EXPECT_EQ(sortedKeys(node), expected);
    EXPECT_EQ(node.value("type").toString(), QString(c.type));
    for (const QString& key : node.keys())
        EXPECT_TRUE(node.value(key).isString()) << key.toStdString();
    // Prices are written with exactly two decimals.
    EXPECT_TRUE(QRegularExpression("^\\d+\\.\\d\\d$").match(node.value("kend_price").toString()).hasMatch());
    EXPECT_EQ(node.value("kstart_time").toString(), QString::number(charttest::dayTime(4)));
    EXPECT_EQ(node.value("m_color").toString(), QStringLiteral("ff8000"));
    EXPECT_EQ(node.value("m_size").toString(), QStringLiteral("3"));
    EXPECT_EQ(node.value("m_style").toString(), QStringLiteral("1"));
    // A radius, when present, is written with fourteen decimals.
    if (node.contains("m_dR"))
        EXPECT_TRUE(QRegularExpression("^\\d+\\.\\d{14}$").match(node.value("m_dR").toString()).hasMatch());

    // The reloaded figure must rewrite identical JSON and keep anchors 4 and 9. Its end row may
    // differ by one, because the price was saved to the cent.
    std::unique_ptr<CPaintMethodBase> loaded = readBack(c.type, chart, node);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->toJson(), node);
    EXPECT_EQ(loaded->startAnchor().index, 4);
    EXPECT_EQ(loaded->endAnchor().index, 9);
    EXPECT_EQ(loaded->endPoint().x(), figure->endPoint().x());
    EXPECT_NEAR(loaded->endPoint().y(), figure->endPoint().y(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Figures, ShapeSavedForm,
    ::testing::Values(JsonCase{"Rect", makeFigure<CPaintRect>(), "PaintRect", kStartEndPen},
                      JsonCase{"Ellipse", makeFigure<CPaintEllipse>(), "PaintEllipse",
                               kStartEndPen + QStringList{"m_dR"}},
                      JsonCase{"ArcEllipse", makeFigure<CPaintArcEllipse>(), "PaintArcEllipse", kStartEndPen}),
    caseName<JsonCase>);

TEST(ShapeSavedForm, RadiusIsWrittenWithFourteenDecimals) {
    CPaintEllipse circle;
    placeRaw(circle, 300, 200, 340, 230);
    // The end lies hypot(40, 30) = 50 from the start, written to fourteen decimals.
    EXPECT_EQ(circle.toJson().value("m_dR").toString(), QStringLiteral("50.00000000000000"));
}

TEST(ShapeSavedForm, UnreadableRadiusIsIgnored) {
    CPaintEllipse circle;
    placeRaw(circle, 300, 200, 340, 230);
    QJsonObject node = circle.toJson();
    // The node is reused and only "m_dR" is replaced each round. A fresh figure reading text, a
    // negative value or "nan" keeps radius 0.
    for (const char* bad : {"abc", "-4.0", "nan"}) {
        node.insert("m_dR", QString(bad));
        CPaintEllipse loaded;
        loaded.fromJson(node);
        EXPECT_EQ(loaded.radius(), 0.0) << bad;
    }
}

}  // namespace
