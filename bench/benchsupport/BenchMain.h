#pragma once

namespace benchsupport {

// Runs the benchmarks named on the command line headless (offscreen, software
// Qt Quick, China time) inside a QGuiApplication, with the built-in formulas
// registered as the terminal registers them.
int runChartBenchmarks(int argc, char** argv);

// Runs the benchmarks named on the command line offscreen in China time
// inside a QApplication, for benchmarks whose set-up brings its own formulas
// (chart panels of the painting tests).
int runPanelBenchmarks(int argc, char** argv);

}  // namespace benchsupport
