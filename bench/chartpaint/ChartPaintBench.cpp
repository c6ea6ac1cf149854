// One output-layer render of "KLINE" with "MA" on a 1600 × 900 panel at
// 120 and 2,000 visible bars, and a crosshair-only repaint of the chart.
// A crosshair move repaints the chart item alone (pointer mapping, frame
// and crosshair); its output layers are separate items whose pictures stay
// as they are. The second variant also composes the layer's cached image,
// as a single-surface paint would.
#include <benchmark/benchmark.h>

#include <QPainter>

#include "BenchMain.h"
#include "PanelImages.h"
#include "chart/FChart.h"
#include "chart/QChart.h"

using namespace benchsupport;
using namespace painttest;

namespace {

struct Panel {
    PanelStack stack;
    SimulatedReplies replies;
    QChart* chart = nullptr;
    FChart* layer = nullptr;

    explicit Panel(int visible) {
        replies.load();
        // Repeat the simulated year until there are enough bars.
        std::vector<QuoteKPoint> many;
        while (many.size() < size_t(visible)) {
            for (QuoteKPoint p : replies.days) {
                p.time += uint32_t(many.size() / replies.days.size()) * 365u * 86400u;
                many.push_back(p);
            }
        }
        std::sort(many.begin(), many.end(), [](const QuoteKPoint& a, const QuoteKPoint& b) { return a.time < b.time; });
        replies.days = many;
        replies.dayBody.count = uint32_t(many.size());
        replies.dayBody.points = replies.days.data();
        chart = stack.addPanel(1600, 900);
        chart->setLineType("kline");
        stack.addFormula(chart, "KLINE", "KSCALES", "KCROSSHAIR");
        chart->appendFormula(0, "MA", "NO", "NO", 0);
        chart->setkShowNumber(visible, false);
        chart->onUpdateKLine(&replies.dayBody, 0);
        chart->setkShowNumber(visible, true);
        for (QObject* child : chart->children())
            if ((layer = qobject_cast<FChart*>(child)))
                break;
        QImage image(1600, 900, QImage::Format_ARGB32);
        QPainter painter(&image);
        layer->paint(&painter);  // the first paint enables rendering
    }
};

void BM_LayerRender(benchmark::State& state) {
    Panel panel(int(state.range(0)));
    PaneSet* panes = panel.chart->paneSet(0);
    for (auto _ : state)
        panel.layer->setCTXData(panes);  // renders every output into the cached image
    state.counters["bars"] = panel.chart->getEnd() - panel.chart->getBegin() + 1;
}
BENCHMARK(BM_LayerRender)->Arg(120)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_CrosshairRepaint(benchmark::State& state) {
    const bool withLayer = state.range(0) != 0;
    Panel panel(120);
    panel.chart->setShowCrosshairLine(true);
    QImage image(1600, 900, QImage::Format_ARGB32_Premultiplied);
    const int before = panel.layer->renderCount();
    int x = 100;
    for (auto _ : state) {
        panel.chart->updateMousePoint(panel.chart, x, 400);
        x = x >= 1500 ? 100 : x + 7;
        QPainter painter(&image);
        panel.chart->paint(&painter);
        if (withLayer)
            panel.layer->paint(&painter);
    }
    if (panel.layer->renderCount() != before)
        state.SkipWithError("a crosshair move re-ran the renderers");
}
BENCHMARK(BM_CrosshairRepaint)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return runPanelBenchmarks(argc, argv); }
