// The whole A-share board in the quote table view while the market trades:
// 4,700 stocks sorted by change rate, 50 rows shown. Offscreen, software Qt
// Quick, the real quote engine on a manual clock.
//
// BM_RepaintVisibleTable: one repaint of the shown table after an update
// (the update itself is not timed).
// BM_UpdateAndRepaint: one market second: the engine trades and re-sorts the
// board, the reply becomes cells, the view follows and repaints. Its rate
// is the number of board updates a second the terminal keeps up with.

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <memory>

#include "app/QmlTypes.h"
#include "models/TableModel.h"
#include "quote/QuoteEngineThread.h"
#include "vadizada.h"

namespace {

constexpr int kRows = 50;
constexpr int kWidth = 1600;
constexpr int kHeight = 28 + kRows * 26 + 12;

const char* const kHost = R"(
import QtQuick 2.15
QTableView {
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    subscriber: function (model, field, order, rows) { model.getQuotePeroidRealTime(1101, field, order, rows) }
}
)";

class BoardScene {
public:
    BoardScene() {
        registerQmlTypes();
        engine_ = std::make_unique<QuoteEngineThread>(QuoteServerDescription{
            QByteArrayLiteral("sim://local?seed=1&clock=manual&start=2026-12-14T10:00&stocks=4700"),
            QByteArrayLiteral("bench"), QByteArrayLiteral("sim")});
        engine_->start();
        window_.resize(kWidth, kHeight);
        window_.show();
        QQmlComponent component(&qml_);
        component.setData(kHost, QUrl(QStringLiteral("qrc:/qml/BoardBenchHost.qml")));
        table_ = qobject_cast<QQuickItem*>(component.create());
        if (!table_) qFatal("board view: %s", qPrintable(component.errorString()));
        table_->setParentItem(window_.contentItem());
        auto* model = qobject_cast<TableModel*>(table_->property("model").value<QObject*>());
        if (!model) qFatal("board view: no table model");
        QObject::connect(model, &TableModel::dataChange, [this] { ++replies_; });
        QMetaObject::invokeMethod(table_, "start", Q_ARG(QVariant, 34), Q_ARG(QVariant, 0));
        waitForReplies(1);
        while (table_->property("rows").toInt() < kRows) waitForReplies(replies_ + 1);
    }

    ~BoardScene() { engine_->stop(); }

    // One market second; answers once the model took the board's new page.
    void tradeOneSecond() {
        const int before = replies_;
        quote_sim_advance(1);
        waitForReplies(before + 1);
    }

    QImage repaint() { return window_.grabWindow(); }

private:
    void waitForReplies(int n) {
        QElapsedTimer timer;
        timer.start();
        while (replies_ < n && timer.elapsed() < 30000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (replies_ < n) qFatal("board view: no board reply");
    }

    QQmlEngine qml_;
    QQuickWindow window_;
    std::unique_ptr<QuoteEngineThread> engine_;
    QQuickItem* table_ = nullptr;
    int replies_ = 0;
};

BoardScene& scene() {
    static BoardScene s;
    return s;
}

void BM_RepaintVisibleTable(benchmark::State& state) {
    BoardScene& s = scene();
    for (auto _ : state) {
        state.PauseTiming();
        s.tradeOneSecond();
        state.ResumeTiming();
        benchmark::DoNotOptimize(s.repaint());
    }
}
BENCHMARK(BM_RepaintVisibleTable)->Unit(benchmark::kMillisecond)->Iterations(60);

void BM_RepaintUnchanged(benchmark::State& state) {
    BoardScene& s = scene();
    for (auto _ : state) benchmark::DoNotOptimize(s.repaint());
}
BENCHMARK(BM_RepaintUnchanged)->Unit(benchmark::kMillisecond)->Iterations(60);

void BM_UpdateAndRepaint(benchmark::State& state) {
    BoardScene& s = scene();
    for (auto _ : state) {
        s.tradeOneSecond();
        benchmark::DoNotOptimize(s.repaint());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UpdateAndRepaint)->Unit(benchmark::kMillisecond)->Iterations(60);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    qputenv("TZ", "Asia/Shanghai");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
