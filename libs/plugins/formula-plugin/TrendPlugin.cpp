// Slot-1 plug-in: trend and band functions.
//   1: an adaptive trend line of the price A, with the highs B and lows C
//      measuring how much the path wanders: it hugs the price in a clean
//      trend and flattens in a choppy market
//   2: a band signal of the close A against the upper band B and lower band
//      C: 1 on the bar that closes back inside from below the lower band
//      (buy), -1 on the bar that closes back inside from above the upper band
//      (sell), else 0
#include <cmath>

#include "voridedeze_plugin.h"

namespace {

constexpr int32_t kEfficiencyBars = 10;
constexpr float kFastFactor = 2.0f / (2.0f + 1.0f);
constexpr float kSlowFactor = 2.0f / (30.0f + 1.0f);

bool valid(const FmlPluginCall* call, int32_t i) {
    return call->args[0][i] != call->invalid && call->args[1][i] != call->invalid &&
           call->args[2][i] != call->invalid;
}

// Kaufman-style adaptive average; the path length is the sum of true ranges,
// so gaps and wide bars count as wandering.
int adaptiveTrend(const FmlPluginCall* call) {
    const float* price = call->args[0];
    const float* high = call->args[1];
    const float* low = call->args[2];
    int32_t seen = 0;      // bars with a value so far
    float trend = 0.0f;
    float window[kEfficiencyBars + 1];
    float ranges[kEfficiencyBars + 1];
    float pathSum = 0.0f;
    float prevClose = 0.0f;
    for (int32_t i = 0; i < call->bars; ++i) {
        if (!valid(call, i)) continue;
        const float range = seen == 0 ? high[i] - low[i]
                                      : std::fmax(high[i], prevClose) - std::fmin(low[i], prevClose);
        const int32_t slot = seen % (kEfficiencyBars + 1);
        if (seen > kEfficiencyBars) pathSum -= ranges[slot];
        ranges[slot] = range;
        window[slot] = price[i];
        pathSum += range;
        prevClose = price[i];
        ++seen;
        if (seen == 1) trend = price[i];
        if (seen <= kEfficiencyBars) continue;
        const float oldest = window[seen % (kEfficiencyBars + 1)];
        const float efficiency = pathSum > 0.0f ? std::fabs(price[i] - oldest) / pathSum : 0.0f;
        const float factor = efficiency * (kFastFactor - kSlowFactor) + kSlowFactor;
        trend += factor * factor * (price[i] - trend);
        call->result[i] = trend;
    }
    return 1;
}

int bandSignal(const FmlPluginCall* call) {
    const float* close = call->args[0];
    const float* upper = call->args[1];
    const float* lower = call->args[2];
    int32_t prev = -1;
    for (int32_t i = 0; i < call->bars; ++i) {
        if (!valid(call, i)) continue;
        float signal = 0.0f;
        if (prev >= 0) {
            if (close[prev] < lower[prev] && close[i] >= lower[i]) signal = 1.0f;
            if (close[prev] > upper[prev] && close[i] <= upper[i]) signal = -1.0f;
        }
        call->result[i] = signal;
        prev = i;
    }
    return 1;
}

const FmlPluginFunction kFunctions[] = {adaptiveTrend, bandSignal};
const FmlPluginTable kTable = {FML_PLUGIN_ABI_VERSION, 2, kFunctions};

}  // namespace

extern "C" __attribute__((visibility("default"))) const FmlPluginTable* fml_plugin_entry(void) { return &kTable; }
