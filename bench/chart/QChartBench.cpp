// A daily chart with the "KLINE", "MA", "VOL" and "MACD" panes on one bar
// set, fed a full 9999-bar reply (merge, previous closes, formula runs and
// scales); the live update of the last bar; crosshair moves by key.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "BenchMain.h"
#include "DailyChart.h"

using namespace benchsupport;

namespace {

constexpr int kBars = 9999;

// A fresh day chart, 1200 x 500 with cycle 33, with the K-line pane plus MA, VOL and MACD; it has
// no bars yet.
std::unique_ptr<QChart> dailyChart() {
    auto chart = std::make_unique<QChart>();
    shapeDailyChart(*chart, 1200, 500, 33);
    chart->appendFormula(0, "MA", "NO", "NO", 0);
    chart->appendFormula(0, "VOL", "NO", "NO", 0);
    chart->appendFormula(0, "MACD", "NO", "NO", 0);
    return chart;
}

void BM_FullDailyReply(benchmark::State& state) {
    std::vector<QuoteKPoint> points = dailyPoints(kBars);
    QuoteKPoints k = dailyBody(points, 0, points.size());
    for (auto _ : state) {
        // Building and destroying the chart run with timing paused, so only onUpdateKLine on a
        // fresh chart is measured.
        state.PauseTiming();
        std::unique_ptr<QChart> chart = dailyChart();
        state.ResumeTiming();
        chart->onUpdateKLine(&k, 0);
        benchmark::DoNotOptimize(chart->getFirstKLineSize());
        state.PauseTiming();
        chart.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FullDailyReply)->Unit(benchmark::kMillisecond);

void BM_LastBarUpdate(benchmark::State& state) {
    std::vector<QuoteKPoint> points = dailyPoints(kBars);
    QuoteKPoints k = dailyBody(points, 0, points.size());
    std::unique_ptr<QChart> chart = dailyChart();
    chart->onUpdateKLine(&k, 0);
    // A one-point reply holding only the newest bar and pointing into the same vector, so writing
    // points.back() changes what it carries.
    QuoteKPoints last = dailyBody(points, points.size() - 1, 1);
    float tick = 0.0f;
    for (auto _ : state) {
        points.back().close = 10.0f + tick;
        // The close cycles from 10.00 upward in cent steps to just over 11 and then back to 10, so
        // each update carries a different price.
        tick = tick > 1.0f ? 0.0f : tick + 0.01f;
        chart->onUpdateKLine(&last, 0);
        benchmark::DoNotOptimize(chart->getFirstKLineSize());
    }
}
BENCHMARK(BM_LastBarUpdate)->Unit(benchmark::kMillisecond);

void BM_ThousandCrosshairMoves(benchmark::State& state) {
    std::vector<QuoteKPoint> points = dailyPoints(kBars);
    QuoteKPoints k = dailyBody(points, 0, points.size());
    std::unique_ptr<QChart> chart = dailyChart();
    chart->onUpdateKLine(&k, 0);
    chart->setkShowNumber(120);
    // After 120 bars are shown, begin is the first visible index; begin + i % 120 keeps every move
    // inside the visible bars and visits each about eight times per iteration.
    const int begin = chart->getBegin();
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i)
            chart->updateCrosshairPos(begin + i % 120);
        benchmark::DoNotOptimize(chart->getCrosshairPos());
    }
}
BENCHMARK(BM_ThousandCrosshairMoves)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return runChartBenchmarks(argc, argv); }
