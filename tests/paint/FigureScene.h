#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>

#include <memory>

#include "ChartTestSupport.h"
#include "chart/CTXData.h"
#include "paint/CPaintMethodBase.h"

namespace painttest {

// A real chart panel holding a K-line pane and `bars` daily bars, and an
// image of the panel's size to paint figures into, as the paint board does:
// chart, pane rectangle, painter, update(). The image starts black; no
// antialiasing, so lines land on whole pixels.
class FigureScene {
public:
    explicit FigureScene(int bars = 40, int width = 720, int height = 420);

    QChart* chart() const { return m_panel.chart(); }
    const CTXData& pane() const { return *m_panel.chart()->getCTXData(0); }
    QImage& image() { return m_image; }

    // Gives the figure the chart and the pane rectangle.
    void attach(CPaintMethodBase& figure) const;
    // attach(), then start and end points at the centres of bars with prices.
    void placeOnBars(CPaintMethodBase& figure, int startBar, float startPrice, int endBar, float endPrice) const;
    // Clears the image and paints the figure once (handles hidden unless
    // hovered is set). compositionPlus makes overlapping strokes add up.
    void paint(CPaintMethodBase& figure, bool hovered = false, bool compositionPlus = false);

    // Pixel x of the centre of bar i, pixel y of a price (the chart's mapping).
    int barX(int bar) const;
    int priceY(float price) const;
    QColor at(int x, int y) const { return QColor(m_image.pixel(x, y)); }
    bool isBlack(int x, int y) const { return at(x, y) == QColor(Qt::black); }
    // Number of pixels of a row (from x0 to x1 inclusive) that are not black.
    int litInRow(int y, int x0, int x1) const;
    // Columns of a row that are not black.
    std::vector<int> litColumns(int y) const;

private:
    charttest::ChartPanel m_panel;
    QImage m_image;
};

}  // namespace painttest
