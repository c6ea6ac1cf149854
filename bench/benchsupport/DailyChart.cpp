/*
 * Builds synthetic daily bars, wraps them as a day K-line reply, shapes a QChart into a K-line
 * chart and feeds it one full reply. DailyChart owns both the bars and the chart, places paint
 * figures on its first pane, and paintRepeatedly paints a figure into an offscreen image once per
 * benchmark iteration. A reply points into the bar vector, so the vector must outlive every reply
 * built from it.
 */
#include "DailyChart.h"

#include <QImage>
#include <QPainter>

#include <cstring>

namespace benchsupport {

std::vector<QuoteKPoint> dailyPoints(int count) {
    std::vector<QuoteKPoint> points(static_cast<size_t>(count));
    float close = 10.0f;
    for (int i = 0; i < count; ++i) {
        QuoteKPoint& p = points[size_t(i)];
        std::memset(&p, 0, sizeof p);
        // (i * 7919) % 21 - 10 lies between -10 and 10, so each bar moves the close by at most
        // 0.10; for example, i = 1 gives 7919 % 21 = 2, a step of -0.08.
        close += float((i * 7919) % 21 - 10) * 0.01f;
        if (close < 1.0f)
            close = 1.0f;
        p.time = kFirstDay + int64_t(i) * 86400;
        p.open = close - 0.05f;
        p.close = close;
        p.high = close + 0.2f;
        p.low = close - 0.25f;
        p.vol = uint64_t(100000 + (i * 31) % 5000);
        p.sum = p.vol * 10;
        p.turnover = 1.0f;
    }
    return points;
}

QuoteKPoints dailyBody(std::vector<QuoteKPoint>& points, size_t first, size_t count) {
    QuoteKPoints k{};
    k.period = QUOTE_PERIOD_DAY;
    k.count = uint32_t(count);
    // The points are referenced, not copied: the reply stays valid only while the vector is
    // neither destroyed nor reallocated.
    k.points = points.data() + first;
    std::strncpy(k.info.code, "600000", sizeof k.info.code);
    k.info.market = 1;
    k.info.decimal = 2;
    return k;
}

void shapeDailyChart(QChart& chart, int width, int height, int cycle) {
    chart.setWidth(width);
    chart.setHeight(height);
    chart.setLineType("kline");
    if (cycle != 0)
        chart.setCycle(cycle);
    chart.appendFormula(0, "KLINE", "KSCALES", "KCROSSHAIR", 0);
}

DailyChart::DailyChart(const DailyChartShape& shape) : m_points(dailyPoints(shape.bars)) {
    shapeDailyChart(m_chart, shape.width, shape.height, shape.cycle);
    QuoteKPoints k = dailyBody(m_points, 0, m_points.size());
    m_chart.onUpdateKLine(&k, 0);
    m_chart.setkShowNumber(shape.visible);
}

void DailyChart::place(CPaintMethodBase& figure, double fx1, double fy1, double fx2, double fy2) {
    const QRect r = pane();
    figure.setChart(&m_chart);
    figure.setRect(r);
    figure.setDrawWhenUpdated(false);
    // Fractions map into the pane and int() truncates: with a pane at left 0 and width 1000, fx1 =
    // 0.25 gives x = 250.
    figure.setStartPoint(r.left() + int(fx1 * r.width()), r.top() + int(fy1 * r.height()));
    figure.setEndPoint(r.left() + int(fx2 * r.width()), r.top() + int(fy2 * r.height()));
    figure.setHovered(false);
    figure.setDrawWhenUpdated(true);
}

void paintRepeatedly(benchmark::State& state, CPaintMethodBase& figure, int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    figure.setPainter(&painter);
    for (auto _ : state)
        figure.update();
    // The painter is cleared before it goes out of scope, so the figure is not left holding a
    // destroyed QPainter.
    figure.setPainter(nullptr);
}

}  // namespace benchsupport
