// The saved form of the ratio, time-line, mark and text figures: the keys
// each type writes, their value formats, and a round trip through the
// figure registry.

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>

#include "FigureScene.h"
#include "paint/PaintFigureRegistry.h"

using namespace painttest;

namespace {

// One row per figure type. A non-empty className is the panel name the figure is created by; the
// empty one makes create() fall back to the saved type name. oneClick figures get only a start
// point, so their end time is expected to equal the start's (bar 5). ownKeys are the keys a type
// writes beyond the common ones and "type".
struct SavedFormCase {
    const char* className;  // empty: not offered in the panel
    const char* type;
    bool oneClick;
    QStringList ownKeys;
};

// Every type is expected to write these, the mid keys included, even though place() never sets a
// mid point; their values are then "0" and "0.00".
const QStringList kCommonKeys = {"kstart_time", "kstart_price", "kend_time", "kend_price", "kmid_time",
                                 "kmid_price",  "m_color",      "m_size",    "m_style"};

// A function-local static, built on the first call and shared by all three tests. Only the last
// row has an empty class name, which the third test skips.
const std::vector<SavedFormCase>& savedFormCases() {
    static const std::vector<SavedFormCase> cases = {
        {"CPaintGoldenSplit", "PaintGoldenSplit", false, {}},
        {"CPaintGoldenPrice", "PaintGoldenPrice", false, {}},
        {"CPaintBandLine", "PaintBandLine", false, {}},
        {"CPaintPercentage", "PaintPercentage", false, {}},
        {"CPaintCycleLine", "PaintCycleLine", false, {}},
        {"CPaintFibonacci", "PaintFibonacci", true, {}},
        {"CPaintText", "PaintText", true, {"text", "font"}},
        {"CPaintUpArrow", "PaintUpArrow", true, {}},
        {"CPaintDownArrow", "PaintDownArrow", true, {}},
        {"", "PaintFullRect", false, {}},
    };
    return cases;
}

// A non-zero first character means the class name is not empty, so the figure is made by panel
// name; otherwise by saved type. Either lookup may give null, which the callers assert against.
std::unique_ptr<CPaintMethodBase> create(const SavedFormCase& c) {
    const PaintFigureRegistry& registry = PaintFigureRegistry::instance();
    return *c.className ? registry.createByClass(c.className) : registry.createByType(c.type);
}

// The chart and pane are attached before the points are set; the round-trip test then reads bar
// indices 5 and 15 back from the saved times. The pen values have known saved forms: colour
// "ab12cd", size "2" and kDotted as "3".
void place(const FigureScene& scene, CPaintMethodBase& figure, bool oneClick) {
    scene.attach(figure);
    figure.setColor(0xAB12CD);
    figure.setSize(2);
    figure.setStyle(PaintPen::kDotted);
    figure.setStartPoint(scene.barX(5), scene.priceY(12.34f));
    // One-click figures are left with their start point only.
    if (!oneClick)
        figure.setEndPoint(scene.barX(15), scene.priceY(11.0f));
}

}  // namespace

TEST(SavedForm, EveryTypeWritesItsKeysAsStrings) {
    // Optional minus, digits, a dot and exactly two decimals: for example "12.34" matches, while
    // "12.3" and "12" do not.
    const QRegularExpression price(QStringLiteral("^-?[0-9]+\\.[0-9]{2}$"));
    for (const SavedFormCase& c : savedFormCases()) {
        SCOPED_TRACE(c.type);
        FigureScene scene;
        std::unique_ptr<CPaintMethodBase> figure = create(c);
        ASSERT_TRUE(figure);
        place(scene, *figure, c.oneClick);
        const QJsonObject node = figure->toJson();

        // Comparing the keys as sets ignores their order, but any extra or missing key still
        // fails.
        QSet<QString> expected{QStringLiteral("type")};
        for (const QString& key : kCommonKeys + c.ownKeys)
            expected.insert(key);
        const QStringList keys = node.keys();
        EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()), expected);
        // Each value, numbers included, must be stored as a JSON string.
        for (const QString& key : keys)
            EXPECT_TRUE(node.value(key).isString()) << key.toStdString();

        EXPECT_EQ(node.value("type").toString(), QString(c.type));
        EXPECT_EQ(node.value("kstart_time").toString(), QString::number(charttest::dayTime(5)));
        EXPECT_EQ(node.value("kend_time").toString(), QString::number(charttest::dayTime(c.oneClick ? 5 : 15)));
        EXPECT_TRUE(price.match(node.value("kstart_price").toString()).hasMatch())
            << node.value("kstart_price").toString().toStdString();
        // The price goes through a pixel row and is then rounded to the cent, so it may differ
        // from 12.34 by about one cent.
        EXPECT_NEAR(node.value("kstart_price").toString().toDouble(), 12.34, 0.011);
        EXPECT_TRUE(price.match(node.value("kend_price").toString()).hasMatch());
        EXPECT_EQ(node.value("kmid_time").toString(), QStringLiteral("0"));
        EXPECT_EQ(node.value("kmid_price").toString(), QStringLiteral("0.00"));
        EXPECT_EQ(node.value("m_color").toString(), QStringLiteral("ab12cd"));
        EXPECT_EQ(node.value("m_size").toString(), QStringLiteral("2"));
        EXPECT_EQ(node.value("m_style").toString(), QStringLiteral("3"));
    }
}

// Saved, loaded by its type name into a fresh figure on the same chart:
// the same points, pen and saved form.
TEST(SavedForm, RoundTripThroughTheRegistry) {
    for (const SavedFormCase& c : savedFormCases()) {
        SCOPED_TRACE(c.type);
        FigureScene scene;
        std::unique_ptr<CPaintMethodBase> figure = create(c);
        place(scene, *figure, c.oneClick);
        figure->update();
        // Through text, as the paint board's file holds it.
        const QByteArray file = QJsonDocument(figure->toJson()).toJson(QJsonDocument::Compact);
        const QJsonObject node = QJsonDocument::fromJson(file).object();

        // Every figure is loaded by its saved type name, panel figures too, the way the paint
        // board's file is read.
        std::unique_ptr<CPaintMethodBase> loaded = PaintFigureRegistry::instance().createByType(c.type);
        ASSERT_TRUE(loaded);
        // Attached before fromJson so that the saved times and prices have a chart and pane to map
        // onto.
        scene.attach(*loaded);
        loaded->fromJson(node);
        // A figure loaded from a saved form must write that same form again, so one round trip is
        // stable.
        EXPECT_EQ(loaded->toJson(), node);
        EXPECT_EQ(loaded->startAnchor().index, 5);
        EXPECT_EQ(loaded->endAnchor().index, c.oneClick ? 5 : 15);
        // Prices are saved to the cent, about one pixel row here.
        EXPECT_EQ(loaded->startPoint().x(), figure->startPoint().x());
        EXPECT_NEAR(loaded->startPoint().y(), figure->startPoint().y(), 1);
        EXPECT_EQ(loaded->endPoint().x(), figure->endPoint().x());
        EXPECT_NEAR(loaded->endPoint().y(), figure->endPoint().y(), 1);
        EXPECT_EQ(loaded->color(), 0xAB12CDu);
        EXPECT_EQ(loaded->size(), 2);
        EXPECT_EQ(loaded->style(), PaintPen::kDotted);
    }
}

// The interval band is placed by the chart, never picked from the panel.
TEST(SavedForm, IntervalBandLoadsButIsNotATool) {
    const PaintFigureRegistry& registry = PaintFigureRegistry::instance();
    // The interval band has no panel name but is registered under its saved type, so files holding
    // it still load.
    EXPECT_FALSE(registry.creatorForClass(QStringLiteral("CPaintFullRect")));
    EXPECT_TRUE(registry.creatorForType(QStringLiteral("PaintFullRect")));
    for (const SavedFormCase& c : savedFormCases()) {
        // Only the row with an empty class name is skipped here.
        if (!*c.className)
            continue;
        std::unique_ptr<CPaintMethodBase> figure = registry.createByClass(c.className);
        ASSERT_TRUE(figure) << c.className;
        // Each panel class must save under the type listed beside it in the table.
        EXPECT_EQ(figure->toJson().value("type").toString(), QString(c.type));
    }
}
