/*
 * Sets up a K-line panel that shows all `bars` bars at once and checks that the window runs from
 * bar 0 to bars − 1. place() and place3() hand the chart, the pane and the points to a figure with
 * drawing when updated switched off, so setting points paints nothing. paint() switches drawing on
 * and runs one update() with a painter valid only for that call. near() and count() then scan the
 * returned image for a colour.
 */
#include "FigureTestChart.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace charttest;

namespace figuretest {

FigureTestChart::FigureTestChart(int bars, std::vector<float> closes) : m_panel(720, 420) {
    std::vector<uint32_t> times;
    for (int i = 0; i < bars; ++i)
        times.push_back(dayTime(i));
    // Default closes: bar 0 is 10.0 and bar 19 of the default 20 is 11.9.
    if (closes.empty())
        for (int i = 0; i < bars; ++i)
            closes.push_back(10.0f + 0.1f * float(i));
    m_panel->setLineType("kline");
    m_panel->appendFormula(0, "KLINE", "KSCALES", "KCROSSHAIR", 0);
    KReply reply(times, closes);
    m_panel->onUpdateKLine(reply.body(), 0);
    // Showing as many bars as there are puts the whole series in the window; the two checks below
    // are not fatal, so a wrong window still lets the test run.
    m_panel->setkShowNumber(bars);
    EXPECT_EQ(m_panel->getBegin(), 0);
    EXPECT_EQ(m_panel->getEnd(), bars - 1);
}

int FigureTestChart::barX(int index) const {
    const CTXData& p = pane();
    return int(std::trunc(float(p.rect.left()) + float(index - chart()->getBegin()) * p.pitch() + p.bar_width * 0.5f));
}

int FigureTestChart::priceY(float price) const {
    const CTXData& p = pane();
    return int(std::trunc((p.max - price) * p.valueFactor() + float(p.rect.top())));
}

void FigureTestChart::place(CPaintMethodBase& figure, int x1, int y1, int x2, int y2) const {
    figure.setChart(chart());
    // Off, so that setting the points below does not draw.
    figure.setDrawWhenUpdated(false);
    figure.setRect(paneRect());
    figure.setStartPoint(x1, y1);
    figure.setEndPoint(x2, y2);
}

void FigureTestChart::place3(CPaintMethodBase& figure, int x1, int y1, int xm, int ym, int x2, int y2) const {
    figure.setChart(chart());
    figure.setDrawWhenUpdated(false);
    figure.setRect(paneRect());
    figure.setStartPoint(x1, y1);
    figure.setMidPoint(xm, ym);
    figure.setEndPoint(x2, y2);
}

QImage FigureTestChart::paint(CPaintMethodBase& figure, bool hovered) const {
    QImage image(720, 420, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    figure.setHovered(hovered);
    figure.setPainter(&painter);
    // Left switched on after this call.
    figure.setDrawWhenUpdated(true);
    figure.update();
    // Taken back before the painter ends and goes out of scope.
    figure.setPainter(nullptr);
    painter.end();
    return image;
}

bool near(const QImage& image, int x, int y, const QColor& colour, int radius) {
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            const int px = x + dx, py = y + dy;
            // valid() skips coordinates outside the image, so points near an edge can be probed.
            // Radius 1 scans a 3 × 3 square, and radius 0 the single pixel.
            if (image.valid(px, py) && image.pixelColor(px, py) == colour)
                return true;
        }
    return false;
}

int count(const QImage& image, const QRect& area, const QColor& colour) {
    int n = 0;
    // Clipped to the image, so an area partly or wholly outside it counts only what lies inside: 0
    // when they do not meet.
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (image.pixelColor(x, y) == colour)
                ++n;
    return n;
}

}  // namespace figuretest
