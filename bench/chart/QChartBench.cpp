// A daily chart with the "KLINE", "MA", "VOL" and "MACD" panes on one bar
// set, fed a full 9999-bar reply (merge, previous closes, formula runs and
// scales); the live update of the last bar; crosshair moves by key.

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <cstring>
#include <memory>
#include <vector>

#include "chart/QChart.h"
#include "formula/FormulaService.h"
#include "formula/FormulaSetUp.h"

namespace {

constexpr int kBars = 9999;
constexpr uint32_t kFirstDay = 1104562800u;  // 2005-01-01 15:00 China time

std::vector<QuoteKPoint> dailyPoints(int count) {
    std::vector<QuoteKPoint> points(static_cast<size_t>(count));
    float close = 10.0f;
    for (int i = 0; i < count; ++i) {
        QuoteKPoint& p = points[size_t(i)];
        std::memset(&p, 0, sizeof p);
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

QuoteKPoints body(std::vector<QuoteKPoint>& points, size_t first, size_t count) {
    QuoteKPoints k{};
    k.period = QUOTE_PERIOD_DAY;
    k.count = uint32_t(count);
    k.points = points.data() + first;
    std::strcpy(k.info.code, "600000");
    k.info.market = 1;
    k.info.decimal = 2;
    return k;
}

std::unique_ptr<QChart> dailyChart() {
    auto chart = std::make_unique<QChart>();
    chart->setWidth(1200);
    chart->setHeight(500);
    chart->setLineType("kline");
    chart->setCycle(33);
    chart->appendFormula(0, "KLINE", "KSCALES", "KCROSSHAIR", 0);
    chart->appendFormula(0, "MA", "NO", "NO", 0);
    chart->appendFormula(0, "VOL", "NO", "NO", 0);
    chart->appendFormula(0, "MACD", "NO", "NO", 0);
    return chart;
}

void BM_FullDailyReply(benchmark::State& state) {
    std::vector<QuoteKPoint> points = dailyPoints(kBars);
    QuoteKPoints k = body(points, 0, points.size());
    for (auto _ : state) {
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
    QuoteKPoints k = body(points, 0, points.size());
    std::unique_ptr<QChart> chart = dailyChart();
    chart->onUpdateKLine(&k, 0);
    QuoteKPoints last = body(points, points.size() - 1, 1);
    float tick = 0.0f;
    for (auto _ : state) {
        points.back().close = 10.0f + tick;
        tick = tick > 1.0f ? 0.0f : tick + 0.01f;
        chart->onUpdateKLine(&last, 0);
        benchmark::DoNotOptimize(chart->getFirstKLineSize());
    }
}
BENCHMARK(BM_LastBarUpdate)->Unit(benchmark::kMillisecond);

void BM_ThousandCrosshairMoves(benchmark::State& state) {
    std::vector<QuoteKPoint> points = dailyPoints(kBars);
    QuoteKPoints k = body(points, 0, points.size());
    std::unique_ptr<QChart> chart = dailyChart();
    chart->onUpdateKLine(&k, 0);
    chart->setkShowNumber(120);
    const int begin = chart->getBegin();
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i)
            chart->updateCrosshairPos(begin + i % 120);
        benchmark::DoNotOptimize(chart->getCrosshairPos());
    }
}
BENCHMARK(BM_ThousandCrosshairMoves)->Unit(benchmark::kMillisecond);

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
