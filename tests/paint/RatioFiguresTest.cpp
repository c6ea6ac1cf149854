// Ratio lines: levels across the pane at fixed ratios of the move between
// the two points, in the style of each ratio, with their labels.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <functional>
#include <memory>

#include "FigureScene.h"
#include "paint/CPaintBandLine.h"
#include "paint/CPaintCycleLine.h"
#include "paint/CPaintGoldenPrice.h"
#include "paint/CPaintGoldenSplit.h"
#include "paint/CPaintPercentage.h"

using namespace painttest;

namespace {

struct RatioCase {
    const char* name;
    std::function<std::unique_ptr<CPaintProportion>()> make;
    std::vector<double> ratios;
    std::vector<bool> solid;  // line drawn in the figure's (solid) style, else dotted
};

template <typename T>
std::unique_ptr<CPaintProportion> make() {
    return std::make_unique<T>();
}

// Ratio tables as the drawing-tool catalogue lists them.
const std::vector<RatioCase>& ratioCases() {
    static const std::vector<RatioCase> cases = {
        {"band", make<CPaintBandLine>, {0, 0.25, 0.33, 0.5, 1}, {true, false, false, false, true}},
        {"golden split",
         make<CPaintGoldenSplit>,
         {0, 0.236, 0.382, 0.5, 0.618, 1},
         {true, false, false, false, false, true}},
        {"golden price",
         make<CPaintGoldenPrice>,
         {0.618, 0.809, 1, 1.191, 1.382, 1.5, 1.618, 1.809, 2},
         {false, false, true, false, false, false, false, false, false}},
        {"percentage",
         make<CPaintPercentage>,
         {0, 1.0 / 8, 1.0 / 4, 1.0 / 3, 3.0 / 8, 1.0 / 2, 5.0 / 8, 2.0 / 3, 3.0 / 4, 7.0 / 8, 1},
         {true, false, false, false, false, false, false, false, false, false, true}},
    };
    return cases;
}

int expectedRow(int y1, int y2, double ratio) { return int(std::trunc(double(y2 - y1) * ratio + y1)); }

}  // namespace

// Every ratio's row is lit across the whole pane: solid lines in every
// pixel, dotted lines in about a third; rows between lines stay dark. Both
// directions of the move (end below and above the start).
TEST(RatioLines, LevelsAtEveryRatioInTheirStyles) {
    struct Direction {
        float startPrice, endPrice;
    };
    // The golden price extends to twice the move, so its move is shorter.
    for (const RatioCase& c : ratioCases()) {
        for (const Direction d : {Direction{12.5f, 11.5f}, Direction{11.0f, 12.0f}}) {
            SCOPED_TRACE(std::string(c.name) + (d.endPrice < d.startPrice ? " down" : " up"));
            FigureScene scene;
            std::unique_ptr<CPaintProportion> figure = c.make();
            figure->setShowAnnotation(0);
            scene.placeOnBars(*figure, 5, d.startPrice, 20, d.endPrice);
            scene.paint(*figure);
            const QRect pane = scene.pane().rect;
            // The points as the figure holds them after following its anchors.
            const int y1 = figure->startPoint().y();
            const int y2 = figure->endPoint().y();
            ASSERT_NE(y1, y2);
            ASSERT_EQ(figure->count(), int(c.ratios.size()));
            EXPECT_EQ(figure->span(), y2 - y1);
            std::vector<int> rows;
            for (size_t i = 0; i < c.ratios.size(); ++i) {
                const int y = expectedRow(y1, y2, c.ratios[i]);
                rows.push_back(y);
                EXPECT_EQ(figure->linePosition(int(i)), y) << "ratio " << c.ratios[i];
                const int lit = scene.litInRow(y, pane.left(), pane.right());
                if (c.solid[i]) {
                    EXPECT_EQ(lit, pane.width()) << "ratio " << c.ratios[i];
                } else {
                    EXPECT_GT(lit, pane.width() / 5) << "ratio " << c.ratios[i];
                    EXPECT_LT(lit, pane.width() / 2) << "ratio " << c.ratios[i];
                }
                EXPECT_TRUE(scene.isBlack(pane.left() - 2, y)) << "line stays inside the pane";
            }
            std::sort(rows.begin(), rows.end());
            for (size_t i = 1; i < rows.size(); ++i) {
                if (rows[i] - rows[i - 1] < 2)
                    continue;
                const int between = (rows[i] + rows[i - 1]) / 2;
                EXPECT_EQ(scene.litInRow(between, pane.left(), pane.right()), 0) << "row " << between;
            }
        }
    }
}

// The figure's style and width apply to its own lines only; the dotted
// levels stay dotted and 1 pixel wide.
TEST(RatioLines, FigureStyleAndWidthReachOnlyItsOwnLines) {
    FigureScene scene;
    CPaintGoldenSplit figure;
    figure.setShowAnnotation(0);
    figure.setSize(3);
    scene.placeOnBars(figure, 5, 12.5f, 20, 11.0f);
    scene.paint(figure);
    const QRect pane = scene.pane().rect;
    const int y0 = figure.linePosition(0);
    const int yHalf = figure.linePosition(3);
    EXPECT_EQ(scene.litInRow(y0 - 1, pane.left(), pane.right()), pane.width());
    EXPECT_EQ(scene.litInRow(y0 + 1, pane.left(), pane.right()), pane.width());
    EXPECT_EQ(scene.litInRow(yHalf - 1, pane.left(), pane.right()), 0);
    EXPECT_EQ(scene.litInRow(yHalf + 1, pane.left(), pane.right()), 0);

    figure.setStyle(PaintPen::kDotted);
    scene.paint(figure);
    EXPECT_LT(scene.litInRow(y0, pane.left(), pane.right()), pane.width() / 2);
    EXPECT_EQ(scene.litInRow(y0 + 1, pane.left(), pane.right()), 0);
    EXPECT_EQ(figure.style(), PaintPen::kDotted);
    EXPECT_EQ(figure.lineStyle(3), PaintPen::kDotted);
}

TEST(RatioLines, HitWithinThreePixelsOfALevelInsideThePane) {
    FigureScene scene;
    CPaintGoldenSplit figure;
    scene.placeOnBars(figure, 5, 12.5f, 20, 11.0f);
    const QRect pane = scene.pane().rect;
    const int y = figure.linePosition(2);  // 0.382, far from its neighbours
    const int x = pane.center().x();
    struct Probe {
        int x, y;
        bool hit;
    };
    const Probe probes[] = {
        {x, y, true},
        {x, y - 3, true},
        {x, y + 3, true},
        {x, y - 4, false},
        {x, y + 4, false},
        {pane.left(), y, true},
        {pane.right(), y, true},
        {pane.left() - 1, y, false},
        {pane.right() + 1, y, false},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(figure.hitTest(p.x, p.y), p.hit) << p.x << "," << p.y;
}

// Labels of the band lines: ratio in percent and the price at the line's
// row, or the ratio alone when the figure has no chart.
TEST(RatioLines, BandLabelsNameRatioAndPrice) {
    FigureScene scene;
    CPaintBandLine figure;
    scene.placeOnBars(figure, 5, 12.5f, 20, 11.0f);
    const CTXData& pane = scene.pane();
    const char* percents[] = {"0.0%", "25.0%", "33.0%", "50.0%", "100.0%"};
    for (int i = 0; i < figure.count(); ++i) {
        const int y = figure.linePosition(i);
        const double price =
            pane.max - double(y - pane.rect.top()) / (pane.rect.height() / double(pane.max - pane.min));
        EXPECT_EQ(figure.ratioLabel(i), QString::asprintf("%s,  %3.2f", percents[i], price));
    }
    // The start row carries the start price, to the pixel.
    EXPECT_NEAR(figure.ratioLabel(0).section(QStringLiteral(",  "), 1).toDouble(), 12.5, 0.011);

    CPaintBandLine detached;
    detached.setStartPoint(10, 100);
    detached.setEndPoint(40, 300);
    EXPECT_EQ(detached.ratioLabel(1), QStringLiteral("25.0%"));
    EXPECT_EQ(detached.ratioLabel(4), QStringLiteral("100.0%"));
}

// Labels hang below the left end of each line and go with the annotation
// flag; the other ratio figures draw no labels.
TEST(RatioLines, LabelsOnlyOnBandLinesAndOnlyWhenShown) {
    FigureScene scene;
    const QRect pane = scene.pane().rect;
    auto labelPixels = [&](CPaintProportion& figure) {
        const int y = figure.linePosition(1);
        int lit = 0;
        for (int row = y + 2; row < y + 16; ++row)
            lit += scene.litInRow(row, pane.left(), pane.left() + 60);
        return lit;
    };
    CPaintBandLine band;
    scene.placeOnBars(band, 5, 12.8f, 20, 10.0f);
    scene.paint(band);
    EXPECT_GT(labelPixels(band), 20);
    band.setShowAnnotation(0);
    scene.paint(band);
    EXPECT_EQ(labelPixels(band), 0);

    CPaintGoldenSplit golden;
    scene.placeOnBars(golden, 5, 12.8f, 20, 10.0f);
    scene.paint(golden);
    EXPECT_EQ(labelPixels(golden), 0);
}

// Points far outside any pane (as absurd saved prices give) are drawn
// clipped away, without overflowing the pixel arithmetic.
TEST(RatioLines, FarAwayPointsDrawNothingInsideThePane) {
    FigureScene scene;
    CPaintGoldenSplit golden;
    scene.attach(golden);
    golden.placePixels(100, -2000000000, 100, 2000000000);
    CPaintCycleLine cycle;
    scene.attach(cycle);
    cycle.placePixels(-2000000000, 100, 2000000000, 100);
    int xs[8];
    EXPECT_LE(cycle.repeatingLines(xs, 8), 8);
    for (CPaintProportion* figure : {static_cast<CPaintProportion*>(&golden), static_cast<CPaintProportion*>(&cycle)}) {
        figure->setShowAnnotation(0);
        figure->setHovered(false);
        QImage image(720, 420, QImage::Format_ARGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        figure->setPainter(&painter);
        figure->draw();
        figure->setPainter(nullptr);
        painter.end();
        const QRect pane = scene.pane().rect;
        int lit = 0;
        for (int y = pane.top(); y <= pane.bottom(); y += 7)
            for (int x = pane.left(); x <= pane.right(); x += 7)
                lit += QColor(image.pixel(x, y)) == QColor(Qt::black) ? 0 : 1;
        EXPECT_EQ(lit, 0);
    }
}
