/*
 * Builds a real chart panel with the K-line, scale and crosshair formulas and `bars` daily bars
 * whose closes repeat 10.0, 10.5 … 13.0 every seven bars. It maps bars and prices to pixels with
 * the chart's own formulas. It paints one figure at a time into a black image through a painter
 * that lives only for that call, and counts lit pixels in a row.
 */
#include "FigureScene.h"

#include <QPainter>

#include <cmath>

namespace painttest {

FigureScene::FigureScene(int bars, int width, int height)
    : m_panel(width, height), m_image(width, height, QImage::Format_ARGB32) {
    m_panel.addFormula("KLINE", "KSCALES", "KCROSSHAIR");
    std::vector<uint32_t> times;
    std::vector<float> closes;
    for (int i = 0; i < bars; ++i) {
        times.push_back(charttest::dayTime(i));
        // Worked example: bar 9 gives 9 % 7 = 2, so a close of 11.0.
        closes.push_back(10.0f + float(i % 7) * 0.5f);
    }
    charttest::KReply reply(times, closes);
    m_panel->onUpdateKLine(reply.body(), 0);
    m_image.fill(Qt::black);
}

void FigureScene::attach(CPaintMethodBase& figure) const {
    figure.setChart(chart());
    figure.setRect(pane().rect);
}

void FigureScene::placeOnBars(CPaintMethodBase& figure, int startBar, float startPrice, int endBar,
                              float endPrice) const {
    attach(figure);
    figure.setStartPoint(barX(startBar), priceY(startPrice));
    figure.setEndPoint(barX(endBar), priceY(endPrice));
}

void FigureScene::paint(CPaintMethodBase& figure, bool hovered, bool compositionPlus) {
    // Cleared first, so the image holds only this paint.
    m_image.fill(Qt::black);
    QPainter painter(&m_image);
    if (compositionPlus)
        painter.setCompositionMode(QPainter::CompositionMode_Plus);
    figure.setRect(pane().rect);
    figure.setHovered(hovered);
    // The painter is handed over only for the length of update() and then taken back, so the
    // figure keeps no pointer to this local painter.
    figure.setPainter(&painter);
    figure.update();
    figure.setPainter(nullptr);
}

int FigureScene::barX(int bar) const {
    const CTXData& p = pane();
    // Truncates pane left + pitch × (bar − first shown bar) + half a bar width, so bars before the
    // window get x values left of the pane.
    return int(std::trunc(p.pitch() * float(bar - chart()->getBegin()) + float(p.rect.left()) + p.bar_width * 0.5f));
}

int FigureScene::priceY(float price) const {
    const CTXData& p = pane();
    // Higher prices give smaller y: the pane's top row stands for p.max.
    return int(std::trunc((p.max - price) * p.valueFactor() + float(p.rect.top())));
}

int FigureScene::litInRow(int y, int x0, int x1) const {
    int lit = 0;
    for (int x = x0; x <= x1; ++x)
        lit += isBlack(x, y) ? 0 : 1;
    return lit;
}

std::vector<int> FigureScene::litColumns(int y) const {
    std::vector<int> columns;
    for (int x = 0; x < m_image.width(); ++x)
        if (!isBlack(x, y))
            columns.push_back(x);
    return columns;
}

}  // namespace painttest
