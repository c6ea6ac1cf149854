#include "MarketFields.h"

namespace vadizada {
namespace {
// ORDER: ids beyond 46, in bit order after the 47 ids 0..46.
const int kHighIds[] = {49, 50, 58, 350, 351, 1001, 1002, 1003, 1015, 1016};
constexpr int kHighCount = sizeof(kHighIds) / sizeof(kHighIds[0]);
static_assert(47 + kHighCount <= 64, "field bits fit 64");
}  // namespace

int MarketFields::slotOf(int id) {
    if (id >= 0 && id <= 46) return id;
    for (int i = 0; i < kHighCount; ++i)
        if (kHighIds[i] == id) return 47 + i;
    return -1;
}

uint64_t MarketFields::all() { return (uint64_t{1} << (47 + kHighCount)) - 1; }

}  // namespace vadizada
