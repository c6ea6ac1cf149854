// Test stand-in for the slot-3 plug-in: function 1 marks stroke ends and
// function 2 segment ends in the highs A and lows B: 1 at a top, -1 at a
// bottom, 0 elsewhere. A turn is confirmed once the price has moved 5%
// (strokes) or 12% (segments) back from the leg's extreme.
#include "voridedeze_plugin.h"

namespace {

int turns(const FmlPluginCall* call, double reversal) {
    const float* high = call->args[0];
    const float* low = call->args[1];
    int trend = 0, extreme = -1;
    for (int i = 0; i < call->bars; ++i) {
        if (high[i] == call->invalid || low[i] == call->invalid) continue;
        call->result[i] = 0.0f;
        if (extreme < 0) {
            extreme = i;
            continue;
        }
        if (trend >= 0 && high[i] >= high[extreme]) {
            if (trend == 0) trend = 1;
            if (trend == 1) extreme = i;
        } else if (trend <= 0 && low[i] <= low[extreme]) {
            if (trend == 0) trend = -1;
            if (trend == -1) extreme = i;
        }
        if (trend == 1 && low[i] < high[extreme] * (1.0 - reversal)) {
            call->result[extreme] = 1.0f;
            trend = -1;
            extreme = i;
        } else if (trend == -1 && high[i] > low[extreme] * (1.0 + reversal)) {
            call->result[extreme] = -1.0f;
            trend = 1;
            extreme = i;
        }
    }
    return 1;
}

int strokes(const FmlPluginCall* call) { return turns(call, 0.05); }
int segments(const FmlPluginCall* call) { return turns(call, 0.12); }

const FmlPluginFunction kFunctions[] = {strokes, segments};
const FmlPluginTable kTable = {FML_PLUGIN_ABI_VERSION, 2, kFunctions};

}  // namespace

extern "C" __attribute__((visibility("default"))) const FmlPluginTable* fml_plugin_entry(void) { return &kTable; }
