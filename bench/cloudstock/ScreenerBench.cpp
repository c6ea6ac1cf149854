// The picking tool's screening core: a three-condition strategy (MACD.DIF
// crosses above MACD.DEA, KDJ.J < 20, volume ratio > 2) over 5,000
// securities of 500 daily bars, with the formula outputs already computed.
// It measures what the screener adds on top of the history fetch and the
// formula runs; those two are not part of this program.
//
// Figures (2 cores, RelWithDebInfo, 2026-12-13,
// build/bench/cloudstock/cloudstock_screen_bench):
//   BM_EvaluateWholeMarket  1.54 ms wall, 0.73 ms CPU per 5,000 securities
//   (6.8 M securities/s), one thread.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "ConditionEvaluator.h"

namespace screening {
namespace {

constexpr int kSecurities = 5000;
constexpr int kBars = 500;

std::vector<SecurityData> preparedMarket() {
    std::vector<SecurityData> market(kSecurities);
    for (int s = 0; s < kSecurities; ++s) {
        SecurityData& d = market[size_t(s)];
        d.code = std::to_string(600000 + s);
        d.market = 1;
        d.floatShares = 1e8;
        d.totalShares = 2e8;
        std::vector<float> dif, dea, j;
        for (int i = 0; i < kBars; ++i) {
            const float close = 10.0f + float(std::sin((i + s) * 0.05) * 2.0);
            d.bars.push_back(DailyBar{20240101 + i, close, close, close, close,
                                      float(1e6 + ((i * 7919 + s) % 100) * 5e4), 0});
            dif.push_back(float(std::sin((i + s) * 0.11)));
            dea.push_back(float(std::sin((i + s) * 0.11 - 0.2)));
            j.push_back(float(50 + 60 * std::sin((i + s) * 0.3)));
        }
        d.outputs = {{"MACD", "DIF", dif}, {"MACD", "DEA", dea}, {"KDJ", "J", j}};
    }
    return market;
}

Strategy threeConditions() {
    Strategy s;
    s.join = Join::All;
    s.conditions.push_back(Condition{{OperandKind::FormulaOutput, 0, "MACD", "DIF"}, Comparison::CrossesAbove,
                                     {OperandKind::FormulaOutput, 0, "MACD", "DEA"}, {}});
    s.conditions.push_back(Condition{{OperandKind::FormulaOutput, 0, "KDJ", "J"}, Comparison::Less,
                                     {OperandKind::Number, 20, "", ""}, {}});
    s.conditions.push_back(Condition{{OperandKind::VolumeRatio, 0, "", ""}, Comparison::Greater,
                                     {OperandKind::Number, 2, "", ""}, {}});
    return s;
}

void BM_EvaluateWholeMarket(benchmark::State& state) {
    const std::vector<SecurityData> market = preparedMarket();
    const Strategy strategy = threeConditions();
    for (auto _ : state) {
        int matches = 0;
        for (const SecurityData& security : market) matches += ConditionEvaluator::matches(strategy, security);
        benchmark::DoNotOptimize(matches);
    }
    state.SetItemsProcessed(state.iterations() * kSecurities);
}
BENCHMARK(BM_EvaluateWholeMarket)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace screening
BENCHMARK_MAIN();
