// One paint of a ratio, time-line, text or composite figure over a daily
// chart: the densest cycle lines (one bar apart over a 1000-bar window),
// percentage levels, Fibonacci lines, a text box and the golden collection.

#include <benchmark/benchmark.h>

#include "BenchMain.h"
#include "DailyChart.h"
#include "paint/CPaintCycleLine.h"
#include "paint/CPaintFibonacci.h"
#include "paint/CPaintGoldenCollect.h"
#include "paint/CPaintPercentage.h"
#include "paint/CPaintText.h"

using namespace benchsupport;

namespace {

// A 1200 x 600 chart of 2000 daily bars showing the newest 1000.
const DailyChartShape kDaily{2000, 1000, 1200, 600, 0};

// Places the figure on a fresh kDaily chart (pane fractions) and paints it
// once per iteration.
void paintPlaced(benchmark::State& state, CPaintMethodBase& figure, double fx1, double fy1, double fx2, double fy2) {
    DailyChart daily(kDaily);
    daily.place(figure, fx1, fy1, fx2, fy2);
    paintRepeatedly(state, figure);
    figure.setChart(nullptr);  // the chart goes before the figure
}

void BM_CycleLinesOneBarApart(benchmark::State& state) {
    DailyChart daily(kDaily);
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
    CPaintPercentage percentage;
    paintPlaced(state, percentage, 0.2, 0.1, 0.6, 0.9);
}
BENCHMARK(BM_PercentageLines)->Unit(benchmark::kMicrosecond);

void BM_FibonacciLines(benchmark::State& state) {
    CPaintFibonacci fibonacci;
    paintPlaced(state, fibonacci, 0.0, 0.5, 0.0, 0.5);
}
BENCHMARK(BM_FibonacciLines)->Unit(benchmark::kMicrosecond);

void BM_TextBox(benchmark::State& state) {
    CPaintText text;
    text.setText(QStringLiteral("放量突破\n回踩确认"));
    paintPlaced(state, text, 0.3, 0.3, 0.3, 0.3);
}
BENCHMARK(BM_TextBox)->Unit(benchmark::kMicrosecond);

void BM_GoldenCollect(benchmark::State& state) {
    CPaintGoldenCollect collect;
    paintPlaced(state, collect, 0.1, 0.8, 0.3, 0.3);
}
BENCHMARK(BM_GoldenCollect)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return runChartBenchmarks(argc, argv); }
