// The chip distribution over 5,000 daily bars of a stock trading between 10
// and 100 yuan on a 0.01 grid (daily ranges of 1 to 6 %, turnover 0.5 to
// 5 %): the calculation at the newest bar, a crosshair move by one bar on
// the item bound to a daily chart (a calculation at the new bar), a move
// within the bar (no calculation), and a repaint. Operator new is counted
// per calculation. Figures: ChipBench.md.

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <random>
#include <vector>

#include "BenchMain.h"
#include "DailyChart.h"
#include "chip/CChipDistribution.h"
#include "chip/ChipCalculation.h"

namespace {
// Counts every call to the replaced global operator new below; relaxed ordering suffices because
// only the total is read.
std::atomic<long long> g_news{0};
}

// Replaces global allocation for the whole program so that measured loops can be counted. A
// zero-size request becomes one byte, because malloc(0) may return null, which would be taken for
// failure.
void* operator new(std::size_t size) {
    g_news.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
// Both forms free with std::free, matching the malloc in operator new.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace benchsupport;

namespace {

constexpr int kBars = 5000;

// A seeded geometric random walk, so every run builds the same bars: each close is multiplied by
// exp of a normal step with deviation 0.02, then clamped to 10.5 to 95.
std::vector<QuoteKPoint> stockPoints() {
    std::vector<QuoteKPoint> points(static_cast<size_t>(kBars));
    std::mt19937 random(5000u);
    std::normal_distribution<double> move(0.0, 0.02);
    std::uniform_real_distribution<double> range(0.01, 0.06), turnover(0.5, 5.0), lots(20000, 400000), place(0, 1);
    double close = 30.0;
    for (int i = 0; i < kBars; ++i) {
        close = std::min(std::max(close * std::exp(move(random)), 10.5), 95.0);
        const double span = close * range(random);
        // The low sits a random fraction of the day's span below the close, rounded to cents. For
        // example, close 30, span 0.9 and place 0.5 give low 29.55 and high 30.45.
        const double low = std::round((close - span * place(random)) * 100.0) / 100.0;
        QuoteKPoint& p = points[size_t(i)];
        std::memset(&p, 0, sizeof p);
        p.time = kFirstDay + int64_t(i) * 86400;
        p.low = float(std::max(low, 10.0));
        p.high = float(std::min(std::round((low + span) * 100.0) / 100.0, 100.0));
        p.close = float(std::round(close * 100.0) / 100.0);
        // Keeps the close inside the day's range once the low has been raised to 10 or the high
        // capped at 100.
        p.close = std::min(std::max(p.close, p.low), p.high);
        p.open = p.close;
        p.vol = uint64_t(lots(random)) * 100;
        p.sum = uint64_t(double(p.vol) * close);
        p.turnover = float(turnover(random));
    }
    return points;
}

// Converts quote points to the KData records the calculation reads; volume becomes a float and
// time is narrowed to 32 bits.
KDataSet barsOf(const std::vector<QuoteKPoint>& points) {
    KDataSet bars;
    for (const QuoteKPoint& p : points) {
        KData k{};
        k.time = uint32_t(p.time);
        k.high = p.high;
        k.low = p.low;
        k.open = p.open;
        k.close = p.close;
        k.vol = float(p.vol);
        k.turnover = p.turnover;
        bars.push_back(k);
    }
    return bars;
}

void BM_RecalculateNewestBar(benchmark::State& state) {
    const KDataSet bars = barsOf(stockPoints());
    ChipCalculation calc;
    QuoteCodeInfo info{};
    info.decimal = 2;
    calc.setCodeInfo(info);
    calc.setChipType(int(state.range(0)));
    calc.setBars(&bars);
    calc.setCount(kBars);
    calc.recalculate();  // the first run sizes the buckets and snapshots
    // Counting starts after the warm-up run, so news_per_run reports only what a repeated
    // calculation allocates.
    const long long before = g_news.load();
    for (auto _ : state) {
        calc.recalculate();
        benchmark::DoNotOptimize(calc.total());
    }
    state.counters["buckets"] = double(calc.buckets().size());
    state.counters["news_per_run"] = double(g_news.load() - before) / double(state.iterations());
}
BENCHMARK(BM_RecalculateNewestBar)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The item beside a 1200 x 600 daily chart showing 120 bars, 280 x 800.
struct BoundItem {
    // The chart gets its bars and 120 visible before the item binds to it. The pointer move at
    // (600, 300) comes last, and BM_CrosshairMoveWithinTheBar reuses the crosshair position it
    // leaves.
    BoundItem() : points(stockPoints()) {
        shapeDailyChart(chart, 1200, 600, 33);
        QuoteKPoints k = dailyBody(points, 0, points.size());
        chart.onUpdateKLine(&k, 0);
        chart.setkShowNumber(120);
        item.setWidth(280);
        item.setHeight(800);
        item.bindSyncDataSignal(&chart);
        chart.onHeightChanged();  // syncUpdateKData: the first calculation
        chart.updateMousePoint(&chart, 600, 300);
    }
    // Declared before chart and item, so the points are built first and destroyed last, outliving
    // the chart that was fed a reply pointing at them.
    std::vector<QuoteKPoint> points;
    QChart chart;
    CChipDistribution item;
};

void BM_CrosshairMoveByOneBar(benchmark::State& state) {
    BoundItem bound;
    int bar = kBars - 2;
    const int before = bound.item.calculationCount();
    for (auto _ : state) {
        // Alternates between the last two bars, so every call lands on a different bar than the
        // call before it.
        bar = bar == kBars - 2 ? kBars - 1 : kBars - 2;
        bound.item.onCrosshairChange(&bound.chart, bar, 0);
    }
    // Exactly one calculation per iteration is expected; any other count marks the run as an
    // error.
    if (bound.item.calculationCount() - before != int(state.iterations()))
        state.SkipWithError("a move to another bar must recalculate");
}
BENCHMARK(BM_CrosshairMoveByOneBar)->Unit(benchmark::kMillisecond);

void BM_CrosshairMoveWithinTheBar(benchmark::State& state) {
    BoundItem bound;
    const int bar = bound.chart.getCrosshairPos();
    const int before = bound.item.calculationCount();
    for (auto _ : state)
        bound.item.onCrosshairChange(&bound.chart, bar, 0);
    if (bound.item.calculationCount() != before)
        state.SkipWithError("a move within the bar must not recalculate");
}
BENCHMARK(BM_CrosshairMoveWithinTheBar)->Unit(benchmark::kMicrosecond);

void BM_Repaint(benchmark::State& state) {
    BoundItem bound;
    bound.item.setChipType(int(state.range(0)));
    QImage image(280, 800, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    for (auto _ : state)
        bound.item.paint(&painter);
}
BENCHMARK(BM_Repaint)->Arg(0)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return runChartBenchmarks(argc, argv); }
