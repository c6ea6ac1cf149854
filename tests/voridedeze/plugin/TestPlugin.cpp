// A plug-in for the tests: function 1 adds its three series, function 2
// fails, function 3 returns a value that is not finite.
#include <cmath>
#include <limits>

#include "voridedeze_plugin.h"

namespace {

int add(const FmlPluginCall *call)
{
    for (int i = 0; i < call->bars; ++i) {
        const float a = call->args[0][i], b = call->args[1][i], c = call->args[2][i];
        if (a != call->invalid && b != call->invalid && c != call->invalid)
            call->result[i] = a + b + c;
    }
    return 1;
}

int refuse(const FmlPluginCall *) { return 0; }

int notFinite(const FmlPluginCall *call)
{
    if (call->bars > 0)
        call->result[0] = std::numeric_limits<float>::quiet_NaN();
    return 1;
}

const FmlPluginFunction kFunctions[] = {add, refuse, notFinite};
const FmlPluginTable kTable = {FML_PLUGIN_ABI_VERSION, 3, kFunctions};

}  // namespace

extern "C" __attribute__((visibility("default"))) const FmlPluginTable *fml_plugin_entry(void) { return &kTable; }
