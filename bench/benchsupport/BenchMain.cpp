/*
 * Sets the Qt platform, Qt Quick backend and time zone through environment variables, builds the
 * Qt application object, then hands the command line to Google Benchmark; only the chart entry
 * point registers the built-in formulas.
 */
#include "BenchMain.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QGuiApplication>

#include "formula/FormulaService.h"
#include "formula/FormulaSetUp.h"

namespace benchsupport {

int runChartBenchmarks(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    qputenv("TZ", "Asia/Shanghai");
    // Qt reads the variables set above while this constructor runs, so they must come first.
    QGuiApplication app(argc, argv);
    formula::registerBuiltinFormulas(formula::FormulaService::instance());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}

int runPanelBenchmarks(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("TZ", "Asia/Shanghai");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}

}  // namespace benchsupport
