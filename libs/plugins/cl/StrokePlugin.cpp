// Slot-3 plug-in: the stroke and segment structure of a price path.
//   1: stroke ends of the highs A and lows B: 1 at a top, -1 at a bottom, else 0
//   2: segment ends, coded the same way
#include "PivotScanner.h"
#include "voridedeze_plugin.h"

namespace {

// A stroke spans at least five bars: its two ends and three between them.
constexpr int32_t kMinStrokeBars = 4;

int strokeEnds(const FmlPluginCall* call) {
    const auto strokes = plugins::findStrokes(call->args[0], call->args[1], call->bars, call->invalid, kMinStrokeBars);
    plugins::writePivots(strokes, call->args[0], call->args[1], call->bars, call->invalid, call->result);
    return 1;
}

int segmentEnds(const FmlPluginCall* call) {
    const auto strokes = plugins::findStrokes(call->args[0], call->args[1], call->bars, call->invalid, kMinStrokeBars);
    plugins::writePivots(plugins::findSegments(strokes), call->args[0], call->args[1], call->bars, call->invalid,
                         call->result);
    return 1;
}

const FmlPluginFunction kFunctions[] = {strokeEnds, segmentEnds};
const FmlPluginTable kTable = {FML_PLUGIN_ABI_VERSION, 2, kFunctions};

}  // namespace

extern "C" __attribute__((visibility("default"))) const FmlPluginTable* fml_plugin_entry(void) { return &kTable; }
