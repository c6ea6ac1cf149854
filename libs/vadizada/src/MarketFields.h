// Market field ids (see the table in vadizada.h): which ids exist and the
// compact bit set a context keeps of the ids it asked for.
#pragma once

#include <cstdint>

namespace vadizada {

class MarketFields {
public:
    // Bit of a known id, -1 for an unknown one.
    static int slotOf(int id);
    static uint64_t all();
    static uint64_t bit(int id) {
        const int s = slotOf(id);
        return s < 0 ? 0 : (uint64_t{1} << s);
    }
    static bool has(uint64_t set, int id) { return (set & bit(id)) != 0; }
};

}  // namespace vadizada
