// The drawing figures per paint: the regression fit over long ranges, a
// regression channel over a whole 9999-bar daily chart (refit, three lines,
// three continuations), and a Gann fan of nine rays cut to the pane.

#include <benchmark/benchmark.h>

#include <vector>

#include "BenchMain.h"
#include "DailyChart.h"
#include "paint/CPaintGannLine.h"
#include "paint/CPaintRegressionChannel.h"
#include "paint/RegressionFit.h"

using namespace benchsupport;

namespace {

constexpr int kBars = 9999;

// Copies time, close, high and low from dailyPoints into each entry, after resetting the entry
// with KData{} so its other fields are value-initialized.
KDataSet dailyBars(int count) {
    KDataSet set(static_cast<size_t>(count));
    const std::vector<QuoteKPoint> points = dailyPoints(count);
    for (int i = 0; i < count; ++i) {
        set[size_t(i)] = KData{};
        set[size_t(i)].time = uint32_t(points[size_t(i)].time);
        set[size_t(i)].close = points[size_t(i)].close;
        set[size_t(i)].high = points[size_t(i)].high;
        set[size_t(i)].low = points[size_t(i)].low;
    }
    return set;
}

void BM_RegressionFit(benchmark::State& state) {
    const KDataSet bars = dailyBars(int(state.range(0)));
    RegressionFit fit;
    for (auto _ : state) {
        // The whole set is fitted on each iteration, from index 0 to size - 1, so the work grows
        // with range(0): 120, 1000 or 9999 bars.
        fit.fit(bars, 0, int(bars.size()) - 1);
        benchmark::DoNotOptimize(fit.slope());
    }
    // Items are counted in bars, so the reported rate is bars fitted per second.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RegressionFit)->Arg(120)->Arg(1000)->Arg(kBars)->Unit(benchmark::kMicrosecond);

void BM_RegressionChannelPaint(benchmark::State& state) {
    DailyChart daily(DailyChartShape{kBars, kBars, 1200, 600, 0});
    const QRect& pane = daily.pane();
    CPaintRegressionChannel channel;
    channel.setChart(daily.chart());
    channel.setRect(pane);
    // The flag is false only while both points are placed, and it is true for the timed paints.
    channel.setDrawWhenUpdated(false);
    // The start and end sit one pixel inside the left and right pane edges, so the channel spans
    // the whole visible range.
    channel.setStartPoint(pane.left() + 1, pane.top() + 100);
    channel.setEndPoint(pane.right() - 1, pane.top() + 300);
    channel.setDrawWhenUpdated(true);
    paintRepeatedly(state, channel);
    // This reports the bar count of the fit as it stands after the last paint.
    state.counters["bars"] = channel.fit().barCount();
}
BENCHMARK(BM_RegressionChannelPaint)->Unit(benchmark::kMicrosecond);

void BM_GannFanPaint(benchmark::State& state) {
    CPaintGannLine gann;
    // No chart is set here. The end point lies 120 px to the right of the start and 100 px above
    // it.
    gann.setRect(QRect(60, 20, 1080, 560));
    gann.setStartPoint(300, 400);
    gann.setEndPoint(420, 300);
    gann.setHovered(false);
    paintRepeatedly(state, gann);
}
BENCHMARK(BM_GannFanPaint)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return runChartBenchmarks(argc, argv); }
