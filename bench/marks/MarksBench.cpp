// A daily chart of 9999 bars showing 120: the mark strip painting and
// answering pointer moves with a dividend group and a dense report group
// over the whole history; interval statistics by bar indices and by dates.

#include <benchmark/benchmark.h>

#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>

#include "BenchMain.h"
#include "DailyChart.h"
#include "chart/QChartExtend.h"

using namespace benchsupport;

namespace {

constexpr int kBars = 9999;
// A 1200 x 500 day chart of kBars bars showing the newest 120.
const DailyChartShape kDaily{kBars, 120, 1200, 500, 33};

// One text mark every `every` bars, starting mid-interval: every = 250 gives bars 125, 375, up to
// 9875, which is 40 marks. Each mark's time is that bar's timestamp minus one hour.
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

// daily is declared before strip, so the chart exists before the strip is parented to it and
// outlives it on destruction.
struct StripScene {
    // The strip is a child item spanning the chart's width along its bottom 20 pixels, linked to
    // the chart before both groups are appended.
    StripScene() : daily(kDaily) {
        QChart* chart = daily.chart();
        strip.setParentItem(chart);
        strip.setWidth(chart->width());
        strip.setHeight(20);
        strip.setY(chart->height() - 20);
        strip.setQChart(chart);
        strip.appendExtendData(markGroup("分红", 250, "红利3.5元"));
        strip.appendExtendData(markGroup("研报", 7, "report"));
    }
    DailyChart daily;
    QChartExtend strip;
};

void BM_StripPaint(benchmark::State& state) {
    StripScene scene;
    QImage image(1200, 20, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // Cleared each iteration so every paint starts from a transparent image.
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
        // x runs from 60 to 1131 in steps of 9, which is 120 moves, the count reported as items
        // processed; y is the strip's vertical middle.
        for (int x = 60; x < 1140; x += 9)
            benchmark::DoNotOptimize(scene.strip.mouseMove(x, y));
    }
    state.SetItemsProcessed(state.iterations() * 120);
}
BENCHMARK(BM_StripPointerMoves)->Unit(benchmark::kMicrosecond);

void BM_IntervalStatistics(benchmark::State& state) {
    DailyChart daily(kDaily);
    QChart* chart = daily.chart();
    for (auto _ : state)
        chart->setISStartEndIndex(kBars - 120, kBars - 1);
}
BENCHMARK(BM_IntervalStatistics)->Unit(benchmark::kMillisecond);

void BM_IntervalByDates(benchmark::State& state) {
    DailyChart daily(kDaily);
    QChart* chart = daily.chart();
    // The same interval statistics, chosen by date strings instead of bar indices.
    const QString start = QStringLiteral("2031-01-01"), end = QStringLiteral("2032-05-17");
    for (auto _ : state)
        chart->setISStartEnd(start, end);
}
BENCHMARK(BM_IntervalByDates)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return runChartBenchmarks(argc, argv); }
