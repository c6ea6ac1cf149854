// EXTDLL1 .. EXTDLL3(N, A, B, C): function N of the plug-in loaded into slot
// 1 .. 3 (voridedeze_plugin.h), given A, B and C as series. An empty slot,
// a function number the plug-in lacks, a failing function or a result that
// is not finite fail the run.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "Builtins.h"
#include "Machine.h"

namespace vdz {

namespace {

bool callPlugin(Call &c, Value *a, Value &r, int slot)
{
    float number;
    if (!c.number(a, 0, number))
        return false;
    const FmlPluginTable *table = c.ctx.vm->plugins[slot - 1].table;
    if (table == nullptr)
        return c.fail("no plug-in is loaded in slot %d", slot);
    if (!isValid(number) || !(number >= 1.0f && number <= static_cast<float>(table->count))
        || number != static_cast<float>(static_cast<uint32_t>(number)))
        return c.fail("the plug-in in slot %d has no function %g", slot, static_cast<double>(number));
    const FmlPluginFunction function = table->functions[static_cast<uint32_t>(number) - 1];
    if (function == nullptr)
        return c.fail("the plug-in in slot %d has no function %g", slot, static_cast<double>(number));
    FmlPluginCall call;
    call.bars = c.bars;
    call.invalid = kInvalid;
    for (int k = 0; k < 3; ++k) {
        if (!c.series(a, k + 1))
            return false;
        call.args[k] = a[k + 1].data;
    }
    float *out = c.newSeries(r);
    std::fill(out, out + c.bars, kInvalid);
    call.result = out;
    if (function(&call) == 0)
        return c.fail("function %g of the plug-in in slot %d failed", static_cast<double>(number), slot);
    for (int i = 0; i < c.bars; ++i) {
        uint32_t bits;
        std::memcpy(&bits, out + i, sizeof bits);
        if ((bits & 0x7F800000u) == 0x7F800000u)
            return c.fail("function %g of the plug-in in slot %d gave a value that is not finite at %d",
                          static_cast<double>(number), slot, i);
    }
    return true;
}

}  // namespace

bool fnExtdll1(Call &c, Value *a, Value &r) { return callPlugin(c, a, r, 1); }
bool fnExtdll2(Call &c, Value *a, Value &r) { return callPlugin(c, a, r, 2); }
bool fnExtdll3(Call &c, Value *a, Value &r) { return callPlugin(c, a, r, 3); }

}  // namespace vdz
