#pragma once

#include <QImage>
#include <QRect>

#include <memory>

#include "ChartTestSupport.h"

namespace painttest {

// Pane 0 geometry the figure tests pin down after every window change: the
// pane spans x 60..659 and y 20..419, prices 20 at the top to 10 at the
// bottom (40 rows per unit), bars 4 pixels wide with a 1 pixel gap.
constexpr int kLeft = 60;
constexpr int kTop = 20;
constexpr int kWidth = 600;
constexpr int kHeight = 400;
constexpr float kMax = 20.0f;
constexpr float kMin = 10.0f;
constexpr float kBarWidth = 4.0f;
constexpr float kBarGap = 1.0f;
constexpr int kPitch = 5;

// A chart panel from the program's own QML with a K-line pane and `bars`
// daily bars, the newest 120 in the window (begin = bars - 120).
class PaintChart {
public:
    explicit PaintChart(int bars = 300);
    QChart* chart() const { return m_panel.chart(); }
    QChart* operator->() const { return m_panel.chart(); }
    QObject* item() const { return m_panel.item(); }
    // Moves the window and pins the pane geometry again.
    void showWindow(int begin, int end);
    void pinGeometry();
    QRect paneRect() const { return QRect(kLeft, kTop, kWidth, kHeight); }
    // Pixel x of the centre of bar `index` and row of `price` under the pinned geometry.
    int xOfBar(int index) const;
    static int yOfPrice(float price);

private:
    charttest::ChartPanel m_panel;
};

// A transparent ARGB image to paint figures into.
QImage blankImage(int width = 720, int height = 440);
// Number of pixels of an image whose colour (ignoring alpha) is rgb and alpha non-zero.
int countColour(const QImage& image, QRgb rgb, const QRect& area = QRect());

}  // namespace painttest
