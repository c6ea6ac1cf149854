#include "Argument.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

float *FmlArgument::writeNumbers(int n)
{
    if (n < 0)
        n = 0;
    const size_t wanted = static_cast<size_t>(n);
    if (storage.size() < wanted)
        storage.resize(wanted);
    for (size_t i = initialized; i < wanted; ++i)
        storage[i] = FMLInvalidValue;
    if (initialized < wanted)
        initialized = wanted;
    content = Content::Numbers;
    count = n;
    view = nullptr;
    verified = false;
    return storage.data();
}

const float *FmlArgument::numbers() const
{
    if (content != Content::Numbers)
        return nullptr;
    return view != nullptr ? view : storage.data();
}

int FmlArgument::firstNonFinite()
{
    shape = -1;
    const float *p = numbers();
    if (p == nullptr)
        return -1;
    // One branch-free pass (it vectorises) for both questions; the position
    // is looked for only when there is something to report.
    int seen = 0, invalid = 0;
    for (int i = 0; i < count; ++i) {
        seen |= std::fabs(p[i]) <= FLT_MAX ? 0 : 1;  // NaN fails the comparison too
        invalid += p[i] == FMLInvalidValue ? 1 : 0;
    }
    if (seen == 0) {
        int lead = 0;
        while (lead < count && p[lead] == FMLInvalidValue)
            ++lead;
        shape = lead == invalid ? lead : -1;
        return -1;
    }
    for (int i = 0; i < count; ++i) {
        if (!(std::fabs(p[i]) <= FLT_MAX))
            return i;
    }
    return -1;
}
