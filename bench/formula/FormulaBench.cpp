// Building formula instances, running them over ten years of daily bars the
// way a chart does, and the parameter file.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <string>

#include "ChartRunner.h"
#include "DailyBars.h"
#include "formula/FormulaService.h"
#include "formula/FormulaSetUp.h"

namespace {

// A registry local to this program rather than the FormulaService singleton, built on first use;
// it is filled with the built-in formulas only while it holds none.
formula::FormulaService& registry() {
    static formula::FormulaService instance;
    if (instance.formulas().empty()) formula::registerBuiltinFormulas(instance);
    return instance;
}

// Indexed by the benchmark argument, and DenseRange from 0 to size - 1 runs each name once.
const char* const kFormulas[] = {"KLINE", "MA", "MACD", "KDJ", "RSI", "CCI", "BOLL", "BRAR",
                                 "资金动向", "操盘决策", "缠论MACD", "吻", "BS决策"};

void BM_Create(benchmark::State& state) {
    const formula::FormulaFactoryPtr factory = registry().find(kFormulas[state.range(0)]);
    formulatest::ChartRunner chart(false);
    // Only create is timed; each instance returned is discarded.
    for (auto _ : state) benchmark::DoNotOptimize(factory->create(chart.vm()));
    state.SetLabel(factory->name());
}
BENCHMARK(BM_Create)->DenseRange(0, std::size(kFormulas) - 1);

// One recalculation of a pane: clean, length, miss callback, run.
void BM_Run(benchmark::State& state) {
    formulatest::ChartRunner chart(false);
    // 2,500 simulated daily bars, matching the items-processed count below, so the rate reads bars
    // per second.
    chart.setBars(formulatest::simulatedYear(1, 2500));
    const formula::FormulaPtr instance = registry().find(kFormulas[state.range(0)])->create(chart.vm());
    for (auto _ : state) {
        // A failed run stops the benchmark with the formula's error text instead of timing a
        // broken run.
        if (!chart.run(*instance)) state.SkipWithError(chart.error(*instance).c_str());
    }
    state.SetItemsProcessed(state.iterations() * 2500);
    state.SetLabel(instance->name());
}
BENCHMARK(BM_Run)->DenseRange(0, std::size(kFormulas) - 1)->Unit(benchmark::kMicrosecond);

void BM_SaveParams(benchmark::State& state) {
    QTemporaryDir dir;
    // encodeName converts the path to the local 8-bit file-name encoding; the file lives in a
    // temporary directory removed when dir goes out of scope.
    const std::string path = QFile::encodeName(dir.filePath("index.param")).toStdString();
    for (auto _ : state) benchmark::DoNotOptimize(registry().saveParams(path));
}
BENCHMARK(BM_SaveParams)->Unit(benchmark::kMicrosecond);

void BM_LoadParams(benchmark::State& state) {
    QTemporaryDir dir;
    const std::string path = QFile::encodeName(dir.filePath("index.param")).toStdString();
    registry().saveParams(path);
    for (auto _ : state) benchmark::DoNotOptimize(registry().loadParams(path));
}
BENCHMARK(BM_LoadParams)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
