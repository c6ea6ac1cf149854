// A daily chart of 9999 bars showing 120: the mark strip painting and
// answering pointer moves with a dividend group and a dense report group
// over the whole history; interval statistics by bar indices and by dates.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>

#include <cstring>
#include <memory>
#include <vector>

#include "chart/QChart.h"
#include "chart/QChartExtend.h"
#include "formula/FormulaService.h"
#include "formula/FormulaSetUp.h"

namespace {

constexpr int kBars = 9999;
constexpr uint32_t kFirstDay = 1104562800u;  // 2005-01-01 15:00 China time

std::unique_ptr<QChart> dailyChart() {
    std::vector<QuoteKPoint> points(kBars);
    float close = 10.0f;
    for (int i = 0; i < kBars; ++i) {
        QuoteKPoint& p = points[size_t(i)];
        std::memset(&p, 0, sizeof p);
        close += float((i * 7919) % 21 - 10) * 0.01f;
        close = close < 1.0f ? 1.0f : close;
        p.time = kFirstDay + int64_t(i) * 86400;
        p.open = close - 0.05f;
        p.close = close;
        p.high = close + 0.2f;
        p.low = close - 0.25f;
        p.vol = uint64_t(100000 + (i * 31) % 5000);
        p.sum = p.vol * 10;
        p.turnover = 1.0f;
    }
    QuoteKPoints k{};
    k.period = QUOTE_PERIOD_DAY;
    k.count = kBars;
    k.points = points.data();
    std::strcpy(k.info.code, "600000");
    k.info.market = 1;
    k.info.decimal = 2;
    auto chart = std::make_unique<QChart>();
    chart->setWidth(1200);
    chart->setHeight(500);
    chart->setLineType("kline");
    chart->setCycle(33);
    chart->appendFormula(0, "KLINE", "KSCALES", "KCROSSHAIR", 0);
    chart->onUpdateKLine(&k, 0);
    chart->setkShowNumber(120);
    return chart;
}

QJsonObject markGroup(const QString& name, int every, const QString& detailed) {
    QJsonArray data;
    for (int i = every / 2; i < kBars; i += every) {
        QJsonObject item;
        item.insert("time", qint64(kFirstDay) + qint64(i) * 86400 - 3600);
        item.insert("type", "text");
        item.insert("color", "#FF0000");
        item.insert("content", "q");
        item.insert("detailed", detailed);
        item.insert("url", "");
        data.append(item);
    }
    QJsonObject group;
    group.insert("name", name);
    group.insert("data", data);
    return group;
}

struct StripScene {
    StripScene() : chart(dailyChart()) {
        strip.setParentItem(chart.get());
        strip.setWidth(chart->width());
        strip.setHeight(20);
        strip.setY(chart->height() - 20);
        strip.setQChart(chart.get());
        strip.appendExtendData(markGroup("分红", 250, "红利3.5元"));
        strip.appendExtendData(markGroup("研报", 7, "report"));
    }
    std::unique_ptr<QChart> chart;
    QChartExtend strip;
};

void BM_StripPaint(benchmark::State& state) {
    StripScene scene;
    QImage image(1200, 20, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        scene.strip.paint(&painter);
    }
}
BENCHMARK(BM_StripPaint)->Unit(benchmark::kMicrosecond);

void BM_StripPointerMoves(benchmark::State& state) {
    StripScene scene;
    const int y = int(scene.strip.y()) + 10;
    for (auto _ : state) {
        for (int x = 60; x < 1140; x += 9)
            benchmark::DoNotOptimize(scene.strip.mouseMove(x, y));
    }
    state.SetItemsProcessed(state.iterations() * 120);
}
BENCHMARK(BM_StripPointerMoves)->Unit(benchmark::kMicrosecond);

void BM_IntervalStatistics(benchmark::State& state) {
    std::unique_ptr<QChart> chart = dailyChart();
    for (auto _ : state)
        chart->setISStartEndIndex(kBars - 120, kBars - 1);
}
BENCHMARK(BM_IntervalStatistics)->Unit(benchmark::kMillisecond);

void BM_IntervalByDates(benchmark::State& state) {
    std::unique_ptr<QChart> chart = dailyChart();
    const QString start = QStringLiteral("2031-01-01"), end = QStringLiteral("2032-05-17");
    for (auto _ : state)
        chart->setISStartEnd(start, end);
}
BENCHMARK(BM_IntervalByDates)->Unit(benchmark::kMillisecond);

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
