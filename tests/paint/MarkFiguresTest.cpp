// Marks: the up and down arrows (always red and green) and the interval
// band of the interval statistics.

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFontMetrics>

#include <functional>
#include <memory>

#include "FigureScene.h"
#include "paint/CPaintDownArrow.h"
#include "paint/CPaintFullRect.h"
#include "paint/CPaintUpArrow.h"

using namespace painttest;

namespace {

struct ArrowCase {
    const char* name;
    std::function<std::unique_ptr<CPaintMethodBase>()> make;
    QColor colour;
    int width;
    // Offsets from the point: inside the filled outline, and inside the box
    // but outside the outline.
    std::vector<QPoint> filled;
    std::vector<QPoint> empty;
};

const std::vector<ArrowCase>& arrowCases() {
    static const std::vector<ArrowCase> cases = {
        {"up",
         [] { return std::make_unique<CPaintUpArrow>(); },
         QColor(255, 0, 0),
         11,
         // apex, head row, stem middle, stem foot
         {{0, -6}, {-4, 0}, {4, 0}, {0, 2}, {-3, 4}, {3, 4}},
         // beside the stem, below the head; under the stem
         {{-5, 3}, {5, 3}, {-4, 2}, {0, 6}}},
        {"down",
         [] { return std::make_unique<CPaintDownArrow>(); },
         QColor(0, 255, 0),
         10,
         {{0, 5}, {-5, -1}, {4, -1}, {0, -3}, {-3, -5}, {2, -5}},
         {{-5, -3}, {4, -3}, {-4, -2}, {0, -7}}},
    };
    return cases;
}

}  // namespace

// The arrow keeps its colour whatever the menu sets, and fills its outline
// in the box with top-left (x - 5, y - 7).
TEST(Arrows, FilledInTheirOwnColourWhateverColourIsSet) {
    for (const ArrowCase& c : arrowCases()) {
        SCOPED_TRACE(c.name);
        FigureScene scene;
        std::unique_ptr<CPaintMethodBase> arrow = c.make();
        scene.attach(*arrow);
        const QPoint at(scene.barX(10), scene.priceY(11.0f));
        arrow->setStartPoint(at.x(), at.y());
        EXPECT_TRUE(arrow->hasEndPoint()) << "one click completes the arrow";
        arrow->setColor(0x0000FF);
        scene.paint(*arrow);
        for (const QPoint& d : c.filled)
            EXPECT_EQ(scene.at(at.x() + d.x(), at.y() + d.y()), c.colour) << d.x() << "," << d.y();
        for (const QPoint& d : c.empty)
            EXPECT_TRUE(scene.isBlack(at.x() + d.x(), at.y() + d.y())) << d.x() << "," << d.y();
        // Nothing outside the box.
        const QRect box(at.x() - 5, at.y() - 7, c.width, 14);
        int outside = 0;
        for (int y = box.top() - 3; y <= box.bottom() + 3; ++y)
            for (int x = box.left() - 3; x <= box.right() + 3; ++x)
                if (!box.contains(x, y) && !scene.isBlack(x, y))
                    ++outside;
        EXPECT_EQ(outside, 0);
        EXPECT_EQ(arrow->color(), uint32_t(c.colour.rgb() & 0xFFFFFF));
    }
}

// The corners of each outline, tip first: the down arrow is the up arrow
// turned over within its own (one pixel narrower) box.
TEST(Arrows, OutlinesPointTheirWay) {
    const QPolygon up = CPaintUpArrow::outline(CPaintUpArrow::box(100, 100));
    EXPECT_EQ(CPaintUpArrow::box(100, 100), QRect(95, 93, 11, 14));
    EXPECT_EQ(up, QPolygon({{100, 94}, {95, 100}, {97, 100}, {97, 104}, {103, 104}, {103, 100}, {105, 100}}));
    const QPolygon down = CPaintDownArrow::outline(CPaintDownArrow::box(100, 100));
    EXPECT_EQ(CPaintDownArrow::box(100, 100), QRect(95, 93, 10, 14));
    EXPECT_EQ(down, QPolygon({{100, 105}, {95, 99}, {97, 99}, {97, 95}, {102, 95}, {102, 99}, {104, 99}}));
}

TEST(Arrows, HitInsideTheirBoxOnly) {
    for (const ArrowCase& c : arrowCases()) {
        SCOPED_TRACE(c.name);
        FigureScene scene;
        std::unique_ptr<CPaintMethodBase> arrow = c.make();
        scene.attach(*arrow);
        const QPoint at(scene.barX(10), scene.priceY(11.0f));
        arrow->setStartPoint(at.x(), at.y());
        const QPoint p = arrow->startPoint();
        EXPECT_TRUE(arrow->hitTest(p.x() - 5, p.y() - 7));
        EXPECT_TRUE(arrow->hitTest(p.x() - 5 + c.width - 1, p.y() + 6));
        EXPECT_FALSE(arrow->hitTest(p.x() - 6, p.y()));
        EXPECT_FALSE(arrow->hitTest(p.x() - 5 + c.width, p.y()));
        EXPECT_FALSE(arrow->hitTest(p.x(), p.y() + 7));
        EXPECT_FALSE(arrow->hitTest(p.x(), p.y() - 8));
    }
}

// A band over the pane's full height between the two bars, filled with the
// pen colour at low opacity, outlined in the pen colour.
TEST(IntervalBand, FullHeightBandBetweenTheTwoBars) {
    FigureScene scene;
    CPaintFullRect band;
    band.setShowAnnotation(0);
    band.setColor(0xFFFFFF);
    scene.placeOnBars(band, 12, 12.0f, 4, 11.0f);
    scene.paint(band);
    const QRect pane = scene.pane().rect;
    const int x1 = scene.barX(12);
    const int x2 = scene.barX(4);
    for (int x : {x1, x2}) {
        EXPECT_EQ(scene.at(x, pane.top()), QColor(Qt::white));
        EXPECT_EQ(scene.at(x, pane.center().y()), QColor(Qt::white));
        EXPECT_EQ(scene.at(x, pane.bottom()), QColor(Qt::white));
    }
    const QColor inside = scene.at((x1 + x2) / 2, pane.center().y());
    EXPECT_GT(inside.red(), 0);
    EXPECT_LT(inside.red(), 128);
    EXPECT_TRUE(scene.isBlack(x1 + 1, pane.center().y()));
    EXPECT_TRUE(scene.isBlack(x2 - 1, pane.center().y()));
    EXPECT_TRUE(scene.isBlack(x1, pane.top() - 1));
    EXPECT_TRUE(band.isComplete());
    EXPECT_EQ(band.startIndex(), 12);
    EXPECT_EQ(band.endIndex(), 4);
}

TEST(IntervalBand, TimeLabelsThirtyPixelsAboveThePaneBottom) {
    FigureScene scene;
    CPaintFullRect band;
    scene.placeOnBars(band, 4, 12.0f, 12, 11.0f);
    scene.paint(band);
    EXPECT_EQ(CPaintFullRect::timeLabel(charttest::dayTime(4)), QStringLiteral("2024-01-06 15:00"));
    EXPECT_EQ(CPaintFullRect::timeLabel(band.endAnchor().time), QStringLiteral("2024-01-14 15:00"));
    const int top = scene.pane().rect.bottom() - 30;
    int lit = 0;
    for (int y = top; y < top + 18; ++y)
        lit += scene.litInRow(y, scene.barX(12) + 2, scene.barX(12) + 60);
    EXPECT_GT(lit, 30);
    int above = 0;
    for (int y = top - 10; y < top; ++y)
        above += scene.litInRow(y, scene.barX(12) + 2, scene.barX(12) + 60);
    EXPECT_EQ(above, 0);
}

// The second label goes right of its bar, or 64 pixels left of it when it
// would run past the pane's right edge.
TEST(IntervalBand, SecondLabelFlipsLeftAtTheRightEdge) {
    struct Case {
        int x2, width, right, expected;
    };
    const Case cases[] = {
        {100, 90, 659, 102},
        {567, 90, 659, 569},  // ends exactly at the edge
        {568, 90, 659, 504},
        {650, 90, 659, 586},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CPaintFullRect::secondLabelX(c.x2, c.width, c.right), c.expected) << c.x2;
}

TEST(IntervalBand, HitOnItsEdgesNotInside) {
    FigureScene scene;
    CPaintFullRect band;
    scene.placeOnBars(band, 4, 12.0f, 20, 11.0f);
    const int y = scene.pane().rect.center().y();
    EXPECT_TRUE(band.hitTest(scene.barX(4) - 3, y));
    EXPECT_TRUE(band.hitTest(scene.barX(20) + 3, y));
    EXPECT_FALSE(band.hitTest(scene.barX(4) - 4, y));
    EXPECT_FALSE(band.hitTest(scene.barX(12), y));
    EXPECT_FALSE(band.hitTest(scene.barX(4), scene.pane().rect.bottom() + 4));

    CPaintFullRect half;
    scene.attach(half);
    half.setStartPoint(scene.barX(4), y);
    EXPECT_FALSE(half.isComplete());
    EXPECT_FALSE(half.hitTest(scene.barX(4), y));
}

// The statistics dialog moves the band to the bars of two dates.
TEST(IntervalBand, PlacedOnBarsByIndex) {
    FigureScene scene;
    CPaintFullRect band;
    scene.attach(band);
    ASSERT_TRUE(band.placeOnBars(3, 9));
    EXPECT_TRUE(band.isComplete());
    EXPECT_EQ(band.startAnchor().time, charttest::dayTime(3));
    EXPECT_EQ(band.endAnchor().time, charttest::dayTime(9));
    EXPECT_EQ(band.startPoint().x(), scene.barX(3));
    EXPECT_EQ(band.endPoint().x(), scene.barX(9));
    const int y = band.startPoint().y();
    EXPECT_GE(y, scene.pane().rect.top());
    EXPECT_LE(y, scene.pane().rect.bottom());

    EXPECT_FALSE(band.placeOnBars(3, 40));
    EXPECT_FALSE(band.placeOnBars(-1, 9));
    EXPECT_EQ(band.endIndex(), 9);

    CPaintFullRect detached;
    EXPECT_FALSE(detached.placeOnBars(0, 1));
    EXPECT_FALSE(detached.isComplete());
}
