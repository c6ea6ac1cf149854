// Rectangles, circles and half ellipses: what they draw, where they are
// hit, their texts and saved form.

#include <gtest/gtest.h>

#include <QJsonObject>
#include <QRegularExpression>
#include <QStringList>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "FigureTestChart.h"
// The text recorder of the chart painter tests (this directory has its own
// support header of the same name).
#include "../chartpaint/PaintTestSupport.h"
#include "paint/CPaintArcEllipse.h"
#include "paint/CPaintEllipse.h"
#include "paint/CPaintRect.h"
#include "paint/PaintFigureRegistry.h"

using namespace figuretest;

namespace {

using Factory = std::function<std::unique_ptr<CPaintMethodBase>()>;

template <typename T>
Factory make() {
    return [] { return std::make_unique<T>(); };
}

const QRect kPane(60, 20, 600, 399);

void placeRaw(CPaintMethodBase& figure, int x1, int y1, int x2, int y2) {
    figure.setRect(kPane);
    figure.setStartPoint(x1, y1);
    figure.setEndPoint(x2, y2);
}

QImage paintRaw(CPaintMethodBase& figure, bool hovered) {
    QImage image(720, 420, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    figure.setHovered(hovered);
    figure.setPainter(&painter);
    figure.update();
    figure.setPainter(nullptr);
    return image;
}

struct DrawCase {
    const char* name;
    Factory factory;
    int x1, y1, x2, y2;
    std::vector<QPoint> on;
    std::vector<QPoint> off;
};

class ShapeDrawing : public ::testing::TestWithParam<DrawCase> {};

TEST_P(ShapeDrawing, PaintsWhereTheFigureLies) {
    const DrawCase& c = GetParam();
    std::unique_ptr<CPaintMethodBase> figure = c.factory();
    figure->setColor(kPenRgb);
    placeRaw(*figure, c.x1, c.y1, c.x2, c.y2);
    const QImage image = paintRaw(*figure, false);
    for (const QPoint& p : c.on)
        EXPECT_TRUE(near(image, p.x(), p.y(), kPen, 1)) << "expected the pen at " << p.x() << "," << p.y();
    for (const QPoint& p : c.off)
        EXPECT_FALSE(near(image, p.x(), p.y(), kPen, 2)) << "unexpected pen at " << p.x() << "," << p.y();
}

INSTANTIATE_TEST_SUITE_P(
    Figures, ShapeDrawing,
    ::testing::Values(
        DrawCase{"RectThroughBothPoints", make<CPaintRect>(), 100, 100, 200, 180,
                 {{150, 100}, {150, 180}, {100, 140}, {200, 140}, {100, 100}, {200, 180}},
                 {{150, 140}, {206, 100}, {150, 186}}},
        DrawCase{"RectFromTheOtherCorner", make<CPaintRect>(), 200, 180, 100, 100,
                 {{150, 100}, {150, 180}, {100, 140}, {200, 140}},
                 {{150, 140}, {206, 100}}},
        // r = 50 around (300, 200).
        DrawCase{"CircleAroundTheStart", make<CPaintEllipse>(), 300, 200, 340, 230,
                 {{350, 200}, {250, 200}, {300, 150}, {300, 250}, {340, 230}},
                 {{300, 200}, {357, 200}, {300, 143}}},
        // Centre (300, 300), semi-axes 100 and 100, apex at the end point.
        DrawCase{"UpperHalfArc", make<CPaintArcEllipse>(), 200, 300, 300, 200,
                 {{300, 200}, {229, 229}, {371, 229}, {200, 298}, {400, 298}},
                 {{300, 400}, {300, 300}, {229, 371}}},
        // Centre (300, 200), semi-axes 100 and 50, apex below.
        DrawCase{"LowerHalfArc", make<CPaintArcEllipse>(), 200, 200, 300, 250,
                 {{300, 250}, {220, 230}, {380, 230}},
                 {{300, 150}, {300, 200}}}),
    [](const ::testing::TestParamInfo<DrawCase>& info) { return std::string(info.param.name); });

struct HitCase {
    const char* name;
    Factory factory;
    int x1, y1, x2, y2;
    int x, y;
    bool hit;
};

class ShapeHitTest : public ::testing::TestWithParam<HitCase> {};

TEST_P(ShapeHitTest, ToleratesThreePixels) {
    const HitCase& c = GetParam();
    std::unique_ptr<CPaintMethodBase> figure = c.factory();
    placeRaw(*figure, c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(figure->hitTest(c.x, c.y), c.hit);
}

INSTANTIATE_TEST_SUITE_P(
    Figures, ShapeHitTest,
    ::testing::Values(
        // Rectangle (100, 100)-(200, 180).
        HitCase{"RectInsideLeftEdge", make<CPaintRect>(), 100, 100, 200, 180, 103, 140, true},
        HitCase{"RectFourInsideLeftEdge", make<CPaintRect>(), 100, 100, 200, 180, 104, 140, false},
        HitCase{"RectOutsideLeftEdge", make<CPaintRect>(), 100, 100, 200, 180, 97, 140, true},
        HitCase{"RectFourOutsideLeftEdge", make<CPaintRect>(), 100, 100, 200, 180, 96, 140, false},
        HitCase{"RectAboveTopEdge", make<CPaintRect>(), 100, 100, 200, 180, 150, 97, true},
        HitCase{"RectFourAboveTopEdge", make<CPaintRect>(), 100, 100, 200, 180, 150, 96, false},
        HitCase{"RectBelowBottomEdge", make<CPaintRect>(), 100, 100, 200, 180, 150, 183, true},
        HitCase{"RectFourBelowBottomEdge", make<CPaintRect>(), 100, 100, 200, 180, 150, 184, false},
        HitCase{"RectRightEdge", make<CPaintRect>(), 100, 100, 200, 180, 203, 140, true},
        HitCase{"RectFourRightOfRightEdge", make<CPaintRect>(), 100, 100, 200, 180, 204, 140, false},
        HitCase{"RectCornerReach", make<CPaintRect>(), 200, 180, 100, 100, 97, 97, true},
        HitCase{"RectInside", make<CPaintRect>(), 100, 100, 200, 180, 150, 140, false},
        HitCase{"RectTopRowFarRight", make<CPaintRect>(), 100, 100, 200, 180, 300, 100, false},
        HitCase{"RectBottomRowFarLeft", make<CPaintRect>(), 100, 100, 200, 180, 20, 180, false},
        // Circle of radius 50 around (300, 200).
        HitCase{"CircleThreeOutside", make<CPaintEllipse>(), 300, 200, 340, 230, 353, 200, true},
        HitCase{"CircleFourOutside", make<CPaintEllipse>(), 300, 200, 340, 230, 354, 200, false},
        HitCase{"CircleThreeInside", make<CPaintEllipse>(), 300, 200, 340, 230, 300, 153, true},
        HitCase{"CircleFourInside", make<CPaintEllipse>(), 300, 200, 340, 230, 300, 154, false},
        HitCase{"CircleCentre", make<CPaintEllipse>(), 300, 200, 340, 230, 300, 200, false},
        // Upper half of the circle of radius 100 around (300, 300).
        HitCase{"ArcThreeOutsideApex", make<CPaintArcEllipse>(), 200, 300, 300, 200, 300, 197, true},
        HitCase{"ArcFourOutsideApex", make<CPaintArcEllipse>(), 200, 300, 300, 200, 300, 196, false},
        HitCase{"ArcThreeInsideApex", make<CPaintArcEllipse>(), 200, 300, 300, 200, 300, 203, true},
        HitCase{"ArcFourInsideApex", make<CPaintArcEllipse>(), 200, 300, 300, 200, 300, 204, false},
        HitCase{"ArcUndrawnHalf", make<CPaintArcEllipse>(), 200, 300, 300, 200, 300, 400, false},
        HitCase{"ArcJustPastItsEnd", make<CPaintArcEllipse>(), 200, 300, 300, 200, 400, 303, true},
        HitCase{"ArcMirroredEnd", make<CPaintArcEllipse>(), 200, 300, 300, 200, 403, 300, true},
        // Flat: the end on the start's row leaves the line between the two ends.
        HitCase{"FlatArcOnItsLine", make<CPaintArcEllipse>(), 200, 300, 300, 300, 350, 302, true},
        HitCase{"FlatArcBeyondItsEnd", make<CPaintArcEllipse>(), 200, 300, 300, 300, 404, 300, false}),
    [](const ::testing::TestParamInfo<HitCase>& info) { return std::string(info.param.name); });

struct TextCase {
    const char* name;
    Factory factory;
    int x1, y1, x2, y2;
    bool hovered;
    const char* text;
};

class ShapeAnnotation : public ::testing::TestWithParam<TextCase> {};

TEST_P(ShapeAnnotation, ShowsTheSize) {
    const TextCase& c = GetParam();
    std::unique_ptr<CPaintMethodBase> figure = c.factory();
    figure->setColor(kPenRgb);
    placeRaw(*figure, c.x1, c.y1, c.x2, c.y2);
    painttest::TextRecorder device(720, 420);
    QPainter painter(&device);
    figure->setHovered(c.hovered);
    figure->setPainter(&painter);
    figure->update();
    figure->setPainter(nullptr);
    if (!c.text) {
        EXPECT_TRUE(device.texts().empty());
        return;
    }
    ASSERT_EQ(device.texts().size(), 1u);
    EXPECT_EQ(device.texts().front().text, QString::fromUtf8(c.text));
    EXPECT_EQ(device.texts().front().colour, kPen);
    EXPECT_NEAR(device.texts().front().position.x(), c.x1, 2);
    EXPECT_GT(device.texts().front().position.y(), c.y1 + 9);
    EXPECT_LT(device.texts().front().position.y(), c.y1 + 18);
}

INSTANTIATE_TEST_SUITE_P(
    Figures, ShapeAnnotation,
    ::testing::Values(TextCase{"RectWidthAndHeight", make<CPaintRect>(), 200, 180, 100, 100, true, "W:100,H:80"},
                      TextCase{"RectNotHovered", make<CPaintRect>(), 200, 180, 100, 100, false, nullptr},
                      TextCase{"CircleRadius", make<CPaintEllipse>(), 300, 200, 340, 230, true, "R:  50'"},
                      TextCase{"CircleNotHovered", make<CPaintEllipse>(), 300, 200, 340, 230, false, nullptr},
                      TextCase{"ArcHasNone", make<CPaintArcEllipse>(), 200, 300, 300, 200, true, nullptr}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

TEST(ShapeDrawing, CircleBoundsAreTruncated) {
    // r = sqrt(10^2 + 5^2) = 11.18: corner (88, 188), side 22.
    EXPECT_EQ(CPaintEllipse::boundsOf(100, 200, std::hypot(10.0, 5.0)), QRect(88, 188, 22, 22));
    CPaintEllipse circle;
    placeRaw(circle, 100, 200, 110, 205);
    EXPECT_NEAR(circle.radius(), 11.1803398875, 1e-9);
}

// ---- saved form -------------------------------------------------------------------

struct JsonCase {
    const char* name;
    Factory factory;
    const char* type;
    QStringList keys;
};

const QStringList kStartEndPen = {"type",       "kstart_time", "kstart_price", "kend_time",
                                  "kend_price", "m_color",     "m_size",       "m_style"};

class ShapeSavedForm : public ::testing::TestWithParam<JsonCase> {};

TEST_P(ShapeSavedForm, WritesItsKeysAndReadsThemBack) {
    const JsonCase& c = GetParam();
    FigureTestChart chart;
    std::unique_ptr<CPaintMethodBase> figure = c.factory();
    figure->setColor(0xFF8000u);
    figure->setSize(3);
    chart.place(*figure, chart.barX(4), chart.priceY(10.45f), chart.barX(9), chart.priceY(11.05f));
    figure->update();

    const QJsonObject node = figure->toJson();
    QStringList keys = node.keys();
    QStringList expected = c.keys;
    keys.sort();
    expected.sort();
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(node.value("type").toString(), QString(c.type));
    for (const QString& key : node.keys())
        EXPECT_TRUE(node.value(key).isString()) << key.toStdString();
    EXPECT_TRUE(QRegularExpression("^\\d+\\.\\d\\d$").match(node.value("kend_price").toString()).hasMatch());
    EXPECT_EQ(node.value("kstart_time").toString(), QString::number(charttest::dayTime(4)));
    EXPECT_EQ(node.value("m_color").toString(), QStringLiteral("ff8000"));
    EXPECT_EQ(node.value("m_size").toString(), QStringLiteral("3"));
    EXPECT_EQ(node.value("m_style").toString(), QStringLiteral("1"));
    if (node.contains("m_dR"))
        EXPECT_TRUE(QRegularExpression("^\\d+\\.\\d{14}$").match(node.value("m_dR").toString()).hasMatch());

    std::unique_ptr<CPaintMethodBase> loaded = PaintFigureRegistry::instance().createByType(c.type);
    ASSERT_TRUE(loaded);
    loaded->setChart(chart.chart());
    loaded->setRect(chart.paneRect());
    loaded->fromJson(node);
    EXPECT_EQ(loaded->toJson(), node);
    EXPECT_EQ(loaded->startAnchor().index, 4);
    EXPECT_EQ(loaded->endAnchor().index, 9);
    EXPECT_EQ(loaded->endPoint().x(), figure->endPoint().x());
    EXPECT_NEAR(loaded->endPoint().y(), figure->endPoint().y(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Figures, ShapeSavedForm,
    ::testing::Values(JsonCase{"Rect", make<CPaintRect>(), "PaintRect", kStartEndPen},
                      JsonCase{"Ellipse", make<CPaintEllipse>(), "PaintEllipse",
                               kStartEndPen + QStringList{"m_dR"}},
                      JsonCase{"ArcEllipse", make<CPaintArcEllipse>(), "PaintArcEllipse", kStartEndPen}),
    [](const ::testing::TestParamInfo<JsonCase>& info) { return std::string(info.param.name); });

TEST(ShapeSavedForm, RadiusIsWrittenWithFourteenDecimals) {
    CPaintEllipse circle;
    placeRaw(circle, 300, 200, 340, 230);
    EXPECT_EQ(circle.toJson().value("m_dR").toString(), QStringLiteral("50.00000000000000"));
}

TEST(ShapeSavedForm, UnreadableRadiusIsIgnored) {
    CPaintEllipse circle;
    placeRaw(circle, 300, 200, 340, 230);
    QJsonObject node = circle.toJson();
    for (const char* bad : {"abc", "-4.0", "nan"}) {
        node.insert("m_dR", QString(bad));
        CPaintEllipse loaded;
        loaded.fromJson(node);
        EXPECT_EQ(loaded.radius(), 0.0) << bad;
    }
}

}  // namespace
