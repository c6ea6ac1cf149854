/*
 * PaintChart builds a chart panel with a K-line pane and synthetic daily bars, then overwrites
 * pane 0's geometry with the fixed constants from the header, so tests can compute the exact pixel
 * of any bar or price through xOfBar and yOfPrice. Any step that recalculates the window can reset
 * the pane, so showWindow pins the geometry again after moving the window. blankImage and
 * countColour give tests a transparent canvas and a way to count pixels of one colour in it.
 */
#include "PaintTestSupport.h"

#include <cmath>
#include <vector>

namespace painttest {

PaintChart::PaintChart(int bars) {
    std::vector<uint32_t> times;
    std::vector<float> closes;
    for (int i = 0; i < bars; ++i) {
        times.push_back(charttest::dayTime(i));
        // Closes step by 0.5 and repeat every 7 bars: 15.0, 15.5, …, 18.0, then back to 15.0.
        closes.push_back(15.0f + float(i % 7) * 0.5f);
    }
    m_panel->setLineType("kline");
    m_panel->setCycle(33);
    m_panel->appendFormula(0, "KLINE", "KSCALES", "KCROSSHAIR", 0);
    // With no bars, no reply is fed in, but the pane is still pinned if it exists.
    if (bars > 0) {
        charttest::KReply reply(times, closes);
        m_panel->onSyncUpdateKLine(reply.body(), 0);
    }
    pinGeometry();
}

void PaintChart::pinGeometry() {
    CTXData* pane = m_panel->getCTXData(0);
    // Without a pane 0 there is nothing to pin.
    if (!pane)
        return;
    pane->rect = QRect(kLeft, kTop, kWidth, kHeight);
    pane->draw_rect = pane->rect;
    pane->max = kMax;
    pane->min = kMin;
    pane->bar_width = kBarWidth;
    pane->bar_gap = kBarGap;
}

void PaintChart::showWindow(int begin, int end) {
    // The count is inclusive of both ends: begin 180 and end 299 give 120 bars.
    m_panel->updateReCalcShow(begin, end, end - begin + 1, end);
    pinGeometry();
}

int PaintChart::xOfBar(int index) const {
    // Worked example with begin 180: bar 185 gives 5 * 5 + 60 = 85, plus half of a 4-pixel bar, so
    // x is 87.
    return int(std::trunc(float(kPitch * (index - m_panel->getBegin()) + kLeft) + kBarWidth * 0.5f));
}

int PaintChart::yOfPrice(float price) {
    // Each price unit is 400 / 10 = 40 rows: price 15 gives (20 - 15) * 40 + 20 = 220.
    return int(std::trunc((kMax - price) * (float(kHeight) / (kMax - kMin)) + float(kTop)));
}

QImage blankImage(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

int countColour(const QImage& image, QRgb rgb, const QRect& area) {
    // A null area means the whole image; any other area is clipped to the image so pixel() never
    // reads outside it.
    const QRect r = area.isNull() ? image.rect() : area.intersected(image.rect());
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            // Only the low 24 bits (RGB) are compared; fully transparent pixels never count,
            // whatever their colour bits hold.
            if (qAlpha(p) != 0 && (p & 0xFFFFFFu) == (rgb & 0xFFFFFFu))
                ++n;
        }
    return n;
}

}  // namespace painttest
