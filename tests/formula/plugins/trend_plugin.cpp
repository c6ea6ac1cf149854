// Test stand-in for the slot-1 plug-in: function 1 is an adaptive trend
// line of the price A (efficiency-ratio smoothing between 2 and 30 bars),
// function 2 a band signal from the close A and the bands B (upper) and C
// (lower): 1 where the close comes back above the lower band, -1 where it
// falls back under the upper band, else 0.
#include <cmath>

#include "voridedeze_plugin.h"

namespace {

bool valid(const FmlPluginCall* call, int k, int i) { return call->args[k][i] != call->invalid; }

int trendLine(const FmlPluginCall* call) {
    const int window = 10;
    const float* price = call->args[0];
    const double fast = 2.0 / 3.0, slow = 2.0 / 31.0;
    double line = 0.0;
    int run = 0;  // consecutive valid prices up to i
    for (int i = 0; i < call->bars; ++i) {
        if (!valid(call, 0, i)) {
            run = 0;
            continue;
        }
        ++run;
        if (run <= window) {
            line = price[i];
            continue;
        }
        double noise = 0.0;
        for (int k = i - window + 1; k <= i; ++k) noise += std::fabs(double(price[k]) - price[k - 1]);
        const double efficiency = noise > 0.0 ? std::fabs(double(price[i]) - price[i - window]) / noise : 0.0;
        const double alpha = std::pow(efficiency * (fast - slow) + slow, 2.0);
        line += alpha * (price[i] - line);
        call->result[i] = static_cast<float>(line);
    }
    return 1;
}

int bandSignal(const FmlPluginCall* call) {
    for (int i = 1; i < call->bars; ++i) {
        bool complete = true;
        for (int k = 0; k < 3; ++k) complete = complete && valid(call, k, i) && valid(call, k, i - 1);
        if (!complete) continue;
        const float* c = call->args[0];
        const float* upper = call->args[1];
        const float* lower = call->args[2];
        float signal = 0.0f;
        if (c[i - 1] < lower[i - 1] && c[i] >= lower[i]) signal = 1.0f;
        if (c[i - 1] > upper[i - 1] && c[i] <= upper[i]) signal = -1.0f;
        call->result[i] = signal;
    }
    return 1;
}

const FmlPluginFunction kFunctions[] = {trendLine, bandSignal};
const FmlPluginTable kTable = {FML_PLUGIN_ABI_VERSION, 2, kFunctions};

}  // namespace

extern "C" __attribute__((visibility("default"))) const FmlPluginTable* fml_plugin_entry(void) { return &kTable; }
