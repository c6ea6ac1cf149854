// The paint board on a 720 x 440 chart panel: a repaint of the chart with
// 10 and 100 figures (frame, crosshair and the drawing layer), and a pointer
// move over the figures (hover picking), which runs on every mouse move
// while drawing mode is on.
#include <benchmark/benchmark.h>

#include <QPainter>

#include "BenchMain.h"
#include "PaintTestSupport.h"
#include "TestFigures.h"
#include "paint/CPaintBoard.h"

using namespace benchsupport;
using namespace painttest;

namespace {

void addFigures(PaintChart& chart, int count) {
    CPaintBoard* board = chart->paintBoard();
    board->setRegistry(&testRegistry());
    board->setPaintBoardActive(true);
    for (int i = 0; i < count; ++i) {
        const int bar = 180 + (i * 7) % 100;
        chart->onMousePaintBoard(0, kLeft + kWidth - 2, kTop + kHeight - 2);
        chart->setPaintBoardQChart("TestBox");
        chart->onLButtonDown(0, chart.xOfBar(bar), kTop + 10 + (i * 13) % 300);
        chart->onMousePaintBoard(1, chart.xOfBar(bar + 5), kTop + 30 + (i * 13) % 300);
        chart->onLButtonUp(0, chart.xOfBar(bar + 5), kTop + 30 + (i * 13) % 300);
    }
}

void BM_RepaintWithFigures(benchmark::State& state) {
    PaintChart chart;
    addFigures(chart, int(state.range(0)));
    QImage image(720, 440, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        chart->paint(&painter);
    }
    state.counters["figures"] = double(chart->paintBoard()->figures().size());
}
BENCHMARK(BM_RepaintWithFigures)->Arg(0)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_HoverOverFigures(benchmark::State& state) {
    PaintChart chart;
    addFigures(chart, int(state.range(0)));
    int x = kLeft;
    for (auto _ : state) {
        benchmark::DoNotOptimize(chart->onMousePaintBoard(0, x, 200));
        x = x >= kLeft + kWidth - 1 ? kLeft : x + 3;
    }
}
BENCHMARK(BM_HoverOverFigures)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return runPanelBenchmarks(argc, argv); }
