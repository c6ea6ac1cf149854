#include "Argument.h"

#include "Simd.h"
#include "Value.h"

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
    scanned = false;
    return storage.data();
}

const float *FmlArgument::numbers() const
{
    if (content != Content::Numbers)
        return nullptr;
    return view != nullptr ? view : storage.data();
}

namespace {

// One branch-free pass (it vectorises) for both questions: whether any
// value is NaN or infinite, and how many have no value.
inline int scanValues(const float *p, int count, int &invalid)
{
    int seen = 0, bad = 0;
    for (int i = 0; i < count; ++i) {
        seen |= std::fabs(p[i]) <= FLT_MAX ? 0 : 1;  // NaN fails the comparison too
        bad += p[i] == vdz::kInvalid ? 1 : 0;
    }
    invalid = bad;
    return seen;
}

#if VDZ_AVX2
VDZ_TARGET_AVX2 int scanValuesAvx2(const float *p, int count, int &invalid) { return scanValues(p, count, invalid); }
#endif

}  // namespace

int FmlArgument::firstNonFinite()
{
    shape = -1;
    const float *p = numbers();
    if (p == nullptr)
        return -1;
    // The position is looked for only when there is something to report.
    int invalid = 0;
#if VDZ_AVX2
    const int seen = vdz::hasAvx2() ? scanValuesAvx2(p, count, invalid) : scanValues(p, count, invalid);
#else
    const int seen = scanValues(p, count, invalid);
#endif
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

void FmlArgument::scanAhead()
{
    scannedBad = firstNonFinite();
    scanned = true;
}
