// The drawing figures per paint: the regression fit over long ranges, a
// regression channel over a whole 9999-bar daily chart (refit, three lines,
// three continuations), and a Gann fan of nine rays cut to the pane.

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
#include "paint/CPaintGannLine.h"
#include "paint/CPaintRegressionChannel.h"
#include "paint/RegressionFit.h"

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
    }
    return points;
}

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
        fit.fit(bars, 0, int(bars.size()) - 1);
        benchmark::DoNotOptimize(fit.slope());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RegressionFit)->Arg(120)->Arg(1000)->Arg(kBars)->Unit(benchmark::kMicrosecond);

void BM_RegressionChannelPaint(benchmark::State& state) {
    std::vector<QuoteKPoint> points = dailyPoints(kBars);
    QuoteKPoints k{};
    k.period = QUOTE_PERIOD_DAY;
    k.count = uint32_t(points.size());
    k.points = points.data();
    std::strncpy(k.info.code, "600000", sizeof k.info.code);
    k.info.market = 1;
    k.info.decimal = 2;
    QChart chart;
    chart.setWidth(1200);
    chart.setHeight(600);
    chart.setLineType("kline");
    chart.appendFormula(0, "KLINE", "KSCALES", "KCROSSHAIR", 0);
    chart.onUpdateKLine(&k, 0);
    chart.setkShowNumber(kBars);
    const CTXData* pane = chart.getCTXData(0);

    CPaintRegressionChannel channel;
    channel.setChart(&chart);
    channel.setRect(pane->rect);
    channel.setDrawWhenUpdated(false);
    channel.setStartPoint(pane->rect.left() + 1, pane->rect.top() + 100);
    channel.setEndPoint(pane->rect.right() - 1, pane->rect.top() + 300);
    QImage image(1200, 600, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    channel.setPainter(&painter);
    channel.setDrawWhenUpdated(true);
    for (auto _ : state) {
        channel.update();
        benchmark::DoNotOptimize(channel.fit().slope());
    }
    state.counters["bars"] = channel.fit().barCount();
}
BENCHMARK(BM_RegressionChannelPaint)->Unit(benchmark::kMicrosecond);

void BM_GannFanPaint(benchmark::State& state) {
    CPaintGannLine gann;
    gann.setRect(QRect(60, 20, 1080, 560));
    gann.setStartPoint(300, 400);
    gann.setEndPoint(420, 300);
    gann.setHovered(false);
    QImage image(1200, 600, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    gann.setPainter(&painter);
    for (auto _ : state)
        gann.update();
}
BENCHMARK(BM_GannFanPaint)->Unit(benchmark::kMicrosecond);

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
