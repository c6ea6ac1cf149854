// One paint of a ratio, time-line, text or composite figure over a daily
// chart: the densest cycle lines (one bar apart over a 1000-bar window),
// percentage levels, Fibonacci lines, a text box and the golden collection.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstring>
#include <memory>
#include <vector>

#include "chart/QChart.h"
#include "formula/FormulaService.h"
#include "formula/FormulaSetUp.h"
#include "paint/CPaintCycleLine.h"
#include "paint/CPaintFibonacci.h"
#include "paint/CPaintGoldenCollect.h"
#include "paint/CPaintPercentage.h"
#include "paint/CPaintText.h"

namespace {

constexpr int kBars = 2000;
constexpr int kWindow = 1000;
constexpr uint32_t kFirstDay = 1104562800u;  // 2005-01-01 15:00 China time

// A 1200 x 600 chart of kBars daily bars showing the newest kWindow.
class DailyChart {
public:
    DailyChart() : m_points(kBars) {
        float close = 10.0f;
        for (int i = 0; i < kBars; ++i) {
            QuoteKPoint& p = m_points[size_t(i)];
            std::memset(&p, 0, sizeof p);
            close += float((i * 7919) % 21 - 10) * 0.01f;
            close = close < 1.0f ? 1.0f : close;
            p.time = kFirstDay + int64_t(i) * 86400;
            p.open = close - 0.05f;
            p.close = close;
            p.high = close + 0.2f;
            p.low = close - 0.25f;
            p.vol = 100000;
            p.sum = 1000000;
        }
        QuoteKPoints k{};
        k.period = QUOTE_PERIOD_DAY;
        k.count = uint32_t(m_points.size());
        k.points = m_points.data();
        std::strncpy(k.info.code, "600000", sizeof k.info.code);
        k.info.market = 1;
        k.info.decimal = 2;
        m_chart.setWidth(1200);
        m_chart.setHeight(600);
        m_chart.setLineType("kline");
        m_chart.appendFormula(0, "KLINE", "KSCALES", "KCROSSHAIR", 0);
        m_chart.onUpdateKLine(&k, 0);
        m_chart.setkShowNumber(kWindow);
    }

    QChart* chart() { return &m_chart; }
    const QRect& pane() { return m_chart.getCTXData(0)->rect; }

    // Places the figure between two pane positions given as fractions.
    void place(CPaintMethodBase& figure, double fx1, double fy1, double fx2, double fy2) {
        const QRect& r = pane();
        figure.setChart(&m_chart);
        figure.setRect(r);
        figure.setDrawWhenUpdated(false);
        figure.setStartPoint(r.left() + int(fx1 * r.width()), r.top() + int(fy1 * r.height()));
        figure.setEndPoint(r.left() + int(fx2 * r.width()), r.top() + int(fy2 * r.height()));
        figure.setHovered(false);
        figure.setDrawWhenUpdated(true);
    }

private:
    std::vector<QuoteKPoint> m_points;
    QChart m_chart;
};

void paintRepeatedly(benchmark::State& state, CPaintMethodBase& figure) {
    QImage image(1200, 600, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    figure.setPainter(&painter);
    for (auto _ : state)
        figure.update();
    figure.setPainter(nullptr);
}

void BM_CycleLinesOneBarApart(benchmark::State& state) {
    DailyChart daily;
    CPaintCycleLine cycle;
    daily.place(cycle, 0.0, 0.5, 0.0, 0.5);
    // The end one bar right of the start.
    const CTXData* pane = daily.chart()->getCTXData(0);
    cycle.setEndPoint(cycle.startPoint().x() + int(pane->pitch()) + 1, cycle.startPoint().y());
    cycle.update();
    int xs[4096];
    state.counters["lines"] = cycle.repeatingLines(xs, 4096);
    paintRepeatedly(state, cycle);
}
BENCHMARK(BM_CycleLinesOneBarApart)->Unit(benchmark::kMicrosecond);

void BM_PercentageLines(benchmark::State& state) {
    DailyChart daily;
    CPaintPercentage percentage;
    daily.place(percentage, 0.2, 0.1, 0.6, 0.9);
    paintRepeatedly(state, percentage);
}
BENCHMARK(BM_PercentageLines)->Unit(benchmark::kMicrosecond);

void BM_FibonacciLines(benchmark::State& state) {
    DailyChart daily;
    CPaintFibonacci fibonacci;
    daily.place(fibonacci, 0.0, 0.5, 0.0, 0.5);
    paintRepeatedly(state, fibonacci);
}
BENCHMARK(BM_FibonacciLines)->Unit(benchmark::kMicrosecond);

void BM_TextBox(benchmark::State& state) {
    DailyChart daily;
    CPaintText text;
    text.setText(QStringLiteral("放量突破\n回踩确认"));
    daily.place(text, 0.3, 0.3, 0.3, 0.3);
    paintRepeatedly(state, text);
}
BENCHMARK(BM_TextBox)->Unit(benchmark::kMicrosecond);

void BM_GoldenCollect(benchmark::State& state) {
    DailyChart daily;
    CPaintGoldenCollect collect;
    daily.place(collect, 0.1, 0.8, 0.3, 0.3);
    paintRepeatedly(state, collect);
}
BENCHMARK(BM_GoldenCollect)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    qputenv("TZ", "Asia/Shanghai");
    QGuiApplication app(argc, argv);
    formula::registerBuiltinFormulas(formula::FormulaService::instance());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
