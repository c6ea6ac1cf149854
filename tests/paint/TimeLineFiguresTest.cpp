// Time lines: repeating cycle lines and Fibonacci lines, full-height lines
// on bar centres.

#include <gtest/gtest.h>

#include "FigureScene.h"
#include "paint/CPaintCycleLine.h"
#include "paint/CPaintFibonacci.h"

using namespace painttest;

namespace {

// Pixel x of window slot s in the scenes' geometry (pane left 60, pitch 5,
// bar width 4): the centre of the slot.
int slotX(int s) { return 60 + 5 * s + 2; }

std::vector<int> everyNth(int from, int step, int count) {
    std::vector<int> result;
    for (int i = 0; i < count; ++i)
        result.push_back(from + step * i);
    return result;
}

// Picture columns of window slots, left to right, duplicates merged.
std::vector<int> columns(const std::vector<int>& windowSlots) {
    std::vector<int> xs;
    for (int s : windowSlots)
        if (slotX(s) >= 0 && slotX(s) < 720)
            xs.push_back(slotX(s));
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    return xs;
}

// A row clear of handles and labels.
int quietRow(const FigureScene& scene) { return scene.pane().rect.top() + 40; }

}  // namespace

TEST(TimeLines, SceneGeometryIsTheOneTheTablesAssume) {
    FigureScene scene;
    EXPECT_EQ(scene.pane().rect.left(), 60);
    EXPECT_EQ(scene.pane().rect.right(), 659);
    EXPECT_EQ(scene.pane().pitch(), 5.0f);
    EXPECT_EQ(scene.barX(3), slotX(3));
}

// Lines at the start bar and every multiple of the distance to the end bar,
// on bar centres, across the pane (x 60 to 659) and clipped to it.
TEST(TimeLines, CycleLinesRepeatTheDistanceAcrossThePane) {
    struct Case {
        const char* name;
        int startBar, endBar;
        std::vector<int> lineSlots;
        int distance;
    };
    const Case cases[] = {
        {"rightwards", 2, 5, everyNth(2, 3, 40), 3},
        {"leftwards", 10, 7, everyNth(10, -3, 4), 3},
        {"one bar apart", 30, 31, everyNth(30, 1, 90), 1},
        {"same bar", 5, 5, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FigureScene scene;
        CPaintCycleLine figure;
        scene.placeOnBars(figure, c.startBar, 12.0f, c.endBar, 11.0f);
        scene.paint(figure);
        EXPECT_EQ(scene.litColumns(quietRow(scene)), columns(c.lineSlots));
        EXPECT_EQ(figure.barDistance(), c.distance);
        // Lines span the pane's full height.
        if (!c.lineSlots.empty()) {
            EXPECT_FALSE(scene.isBlack(slotX(c.startBar), scene.pane().rect.top()));
            EXPECT_FALSE(scene.isBlack(slotX(c.startBar), scene.pane().rect.bottom()));
        }
    }
}

// A cycle that began on bars now scrolled out to the left still falls on
// its bars: bars 40 and 47 with the window starting at bar 60 put lines on
// bars 54, 61, 68, ... (slots -6, 1, 8, ...).
TEST(TimeLines, CycleLinesKeepTheirBarsWhenTheStartScrollsOut) {
    FigureScene scene(150);
    CPaintCycleLine figure;
    figure.setShowAnnotation(0);
    scene.placeOnBars(figure, 40, 12.0f, 47, 11.0f);
    scene.chart()->updateReCalcShow(60, 179, 120, 100);
    ASSERT_EQ(scene.chart()->getBegin(), 60);
    ASSERT_EQ(scene.pane().pitch(), 5.0f);
    scene.paint(figure);
    EXPECT_LT(figure.startPoint().x(), 0);
    EXPECT_EQ(scene.litColumns(quietRow(scene)), columns(everyNth(1, 7, 17)));
    // The walk begins at the first multiple right of x 0 (slot -6) and ends
    // with the first line past the pane (slot 120, x 662).
    int xs[64];
    const int count = figure.repeatingLines(xs, 64);
    ASSERT_EQ(count, 19);
    EXPECT_EQ(xs[0], slotX(-6));
    EXPECT_EQ(xs[1], slotX(1));
    EXPECT_EQ(xs[18], slotX(120));
}

// Walking leftwards, drawing stops after the first line left of x 0:
// slots 10, 7, ..., -11 (x 7), then -14 (x -8) is the last.
TEST(TimeLines, CycleWalkEndsAfterTheFirstLineOutside) {
    FigureScene scene;
    CPaintCycleLine figure;
    scene.placeOnBars(figure, 10, 12.0f, 7, 11.0f);
    int xs[64];
    const int count = figure.repeatingLines(xs, 64);
    ASSERT_EQ(count, 9);
    EXPECT_EQ(xs[0], slotX(10));
    EXPECT_EQ(xs[7], slotX(-11));
    EXPECT_EQ(xs[8], slotX(-14));
}

TEST(TimeLines, CycleLabelGivesTheBarDistanceAbovePaneBottom) {
    FigureScene scene;
    CPaintCycleLine figure;
    scene.placeOnBars(figure, 4, 12.0f, 9, 11.0f);
    scene.paint(figure);
    const int bottom = scene.pane().rect.bottom();
    const int x1 = slotX(4);
    auto labelPixels = [&]() {
        int lit = 0;
        for (int row = bottom - 30; row < bottom - 12; ++row)
            lit += scene.litInRow(row, x1 + 1, x1 + 4);  // right of the start line, left of the next
        return lit;
    };
    EXPECT_EQ(figure.barDistance(), 5);
    EXPECT_GT(labelPixels(), 0);
    figure.setShowAnnotation(0);
    scene.paint(figure);
    EXPECT_EQ(labelPixels(), 0);
}

TEST(TimeLines, CycleLinesHitOnAnyLineOnly) {
    FigureScene scene;
    CPaintCycleLine figure;
    scene.placeOnBars(figure, 2, 12.0f, 10, 11.0f);
    const int y = quietRow(scene);
    EXPECT_TRUE(figure.hitTest(slotX(18) + 3, y));
    EXPECT_TRUE(figure.hitTest(slotX(18) - 3, y));
    EXPECT_FALSE(figure.hitTest(slotX(18) + 4, y));
    EXPECT_FALSE(figure.hitTest(slotX(14), y));
    EXPECT_FALSE(figure.hitTest(slotX(18), scene.pane().rect.bottom() + 4));

    CPaintCycleLine flat;
    scene.placeOnBars(flat, 6, 12.0f, 6, 11.0f);
    EXPECT_FALSE(flat.hitTest(slotX(6), y));
}

// Lines on bars anchor + n - 1 for n = 1, 1, 2, 3, 5, 8, ...: with the
// anchor at slot 3 of a window of 120 slots they fall on slots 3, 4, 5, 7,
// 10, 15, 23, 36, 57 and 91; slot 146 lies beyond the picture.
TEST(TimeLines, FibonacciLinesOnBarCentres) {
    FigureScene scene;
    CPaintFibonacci figure;
    scene.attach(figure);
    figure.setStartPoint(scene.barX(3), scene.priceY(12.0f));
    EXPECT_TRUE(figure.hasEndPoint()) << "one click completes the figure";
    scene.paint(figure);
    EXPECT_EQ(scene.litColumns(quietRow(scene)), columns({3, 4, 5, 7, 10, 15, 23, 36, 57, 91}));
    EXPECT_FALSE(scene.isBlack(slotX(7), scene.pane().rect.top()));
    EXPECT_FALSE(scene.isBlack(slotX(7), scene.pane().rect.bottom()));
    EXPECT_TRUE(scene.isBlack(slotX(7), scene.pane().rect.bottom() + 1));
}

// The first line at or past the pane's right edge (x 659) is the last one
// drawn: from slot 113 the lines are 113, 113, 114, 115, 117, then 120
// (x 662, beyond the edge, drawn but clipped away) and not 125.
TEST(TimeLines, FibonacciStopsAfterTheFirstLineAtTheRightEdge) {
    FigureScene scene(150);
    CPaintFibonacci figure;
    scene.attach(figure);
    figure.setStartPoint(scene.barX(143), scene.priceY(12.0f));
    ASSERT_EQ(figure.startAnchor().index, 143);
    int xs[CPaintFibonacci::kNumberCount];
    const int count = figure.linePositions(xs);
    EXPECT_EQ(std::vector<int>(xs, xs + count),
              (std::vector<int>{slotX(113), slotX(113), slotX(114), slotX(115), slotX(117), slotX(120)}));
    scene.paint(figure);
    EXPECT_EQ(scene.litColumns(quietRow(scene)), columns({113, 114, 115, 117}));
    EXPECT_TRUE(scene.isBlack(slotX(120), quietRow(scene))) << "clipped to the pane";
}

// Numbers 1 and 1 put two lines on the anchor bar: with strokes adding up,
// that column is twice as bright as any other line.
TEST(TimeLines, FibonacciDrawsTheLinesForOneAndOneOnTheSameBar) {
    FigureScene scene;
    CPaintFibonacci figure;
    figure.setColor(0x505050);
    scene.attach(figure);
    figure.setStartPoint(scene.barX(3), scene.priceY(12.0f));
    scene.paint(figure, false, true);
    const int y = quietRow(scene);
    EXPECT_EQ(scene.at(slotX(3), y), QColor(0xA0, 0xA0, 0xA0));
    EXPECT_EQ(scene.at(slotX(4), y), QColor(0x50, 0x50, 0x50));
    EXPECT_EQ(scene.at(slotX(15), y), QColor(0x50, 0x50, 0x50));
}

TEST(TimeLines, FibonacciHitOnItsLinesOnly) {
    FigureScene scene;
    CPaintFibonacci figure;
    scene.attach(figure);
    figure.setStartPoint(scene.barX(3), scene.priceY(12.0f));
    const int y = quietRow(scene);
    EXPECT_TRUE(figure.hitTest(slotX(23) + 3, y));
    EXPECT_TRUE(figure.hitTest(slotX(23) - 3, y));
    EXPECT_FALSE(figure.hitTest(slotX(23) + 4, y));
    EXPECT_FALSE(figure.hitTest(slotX(30), y));
    EXPECT_FALSE(figure.hitTest(slotX(23), scene.pane().rect.top() - 4));
}
