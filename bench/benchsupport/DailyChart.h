#pragma once

#include <benchmark/benchmark.h>

#include <QRect>

#include <cstdint>
#include <vector>

#include "chart/QChart.h"
#include "paint/CPaintMethodBase.h"

namespace benchsupport {

constexpr uint32_t kFirstDay = 1104562800u;  // 2005-01-01 15:00 China time

// `count` daily bars from kFirstDay, one a day: a close walking by up to ten
// cents a bar (never below 1.0), open 5 cents under it, high 20 cents above,
// low 25 cents under, varying volumes and a turnover of 1.
std::vector<QuoteKPoint> dailyPoints(int count);

// A day K-line reply of "600000" (Shanghai, two decimals) carrying `count`
// of the points from `first` on. The points are not copied.
QuoteKPoints dailyBody(std::vector<QuoteKPoint>& points, size_t first, size_t count);

// The size, cycle and shown bars of a DailyChart.
struct DailyChartShape {
    int bars = 9999;
    int visible = 9999;
    int width = 1200;
    int height = 600;
    int cycle = 0;  // 0 leaves the chart's own cycle
};

// A chart with the "KLINE" pane fed dailyPoints(bars) in one reply, showing
// the newest `visible` bars.
class DailyChart {
public:
    explicit DailyChart(const DailyChartShape& shape);

    QChart* chart() { return &m_chart; }
    const QRect& pane() { return m_chart.getCTXData(0)->rect; }

    // Places the figure between two pane positions given as fractions of
    // the pane, not hovered, as the paint board does while it is drawn.
    void place(CPaintMethodBase& figure, double fx1, double fy1, double fx2, double fy2);

private:
    std::vector<QuoteKPoint> m_points;
    QChart m_chart;
};

// Sets the size and line type of a day chart (cycle set when non-zero) and
// gives it the "KLINE" pane; no bars yet.
void shapeDailyChart(QChart& chart, int width, int height, int cycle);

// Paints the figure into a width x height image once per iteration.
void paintRepeatedly(benchmark::State& state, CPaintMethodBase& figure, int width = 1200, int height = 600);

}  // namespace benchsupport
