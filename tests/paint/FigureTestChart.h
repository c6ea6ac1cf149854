#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>

#include <vector>

#include "ChartTestSupport.h"
#include "paint/CPaintMethodBase.h"

namespace figuretest {

// A main chart of `bars` daily bars shown all at once in a 720 x 420 panel:
// the pane is (60, 20, 600 x 399) and each bar has a 30-pixel slot.
// Closes are 10 + 0.1 * i unless given.
class FigureTestChart {
public:
    explicit FigureTestChart(int bars = 20, std::vector<float> closes = {});

    QChart* chart() const { return m_panel.chart(); }
    const CTXData& pane() const { return *m_panel->getCTXData(0); }
    QRect paneRect() const { return pane().rect; }
    const KDataSet& bars() const { return *m_panel->getKData(0); }

    // Pixel x of the centre of bar i; pixel y of a price.
    int barX(int index) const;
    int priceY(float price) const;

    // Gives the figure the chart and the pane, then its points as the paint
    // board does while a figure is drawn (no painting yet).
    void place(CPaintMethodBase& figure, int x1, int y1, int x2, int y2) const;
    void place3(CPaintMethodBase& figure, int x1, int y1, int xm, int ym, int x2, int y2) const;

    // One paint of the figure into a fresh black image of the panel's size.
    QImage paint(CPaintMethodBase& figure, bool hovered) const;

private:
    charttest::ChartPanel m_panel;
};

// Colours the figures are drawn in by the tests.
const QColor kPen(0x20, 0xA0, 0xF0);
const uint32_t kPenRgb = 0x20A0F0u;
const QColor kHandle(255, 255, 0);

// Is a pixel of the colour within `radius` of (x, y)?
bool near(const QImage& image, int x, int y, const QColor& colour, int radius = 1);
// Number of pixels of the colour inside the rectangle.
int count(const QImage& image, const QRect& area, const QColor& colour);

}  // namespace figuretest
