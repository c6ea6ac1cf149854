#include "Argument.h"

#include <cstdint>
#include <cstring>

float *FmlArgument::writeNumbers(int n)
{
    if (n < 0)
        n = 0;
    const size_t old = count > 0 && view == nullptr ? static_cast<size_t>(count) : 0;
    if (storage.size() < static_cast<size_t>(n))
        storage.resize(static_cast<size_t>(n));
    for (size_t i = old; i < static_cast<size_t>(n); ++i)
        storage[i] = FMLInvalidValue;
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

int FmlArgument::firstNonFinite() const
{
    const float *p = numbers();
    if (p == nullptr)
        return -1;
    // A branch-free pass first (it vectorises); the position is looked for
    // only when there is something to report.
    uint32_t seen = 0;
    for (int i = 0; i < count; ++i) {
        uint32_t bits;
        std::memcpy(&bits, p + i, sizeof bits);
        seen |= (bits & 0x7F800000u) == 0x7F800000u ? 1u : 0u;
    }
    if (seen == 0)
        return -1;
    for (int i = 0; i < count; ++i) {
        uint32_t bits;
        std::memcpy(&bits, p + i, sizeof bits);
        if ((bits & 0x7F800000u) == 0x7F800000u)
            return i;
    }
    return -1;
}
