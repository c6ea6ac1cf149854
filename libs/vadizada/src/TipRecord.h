// A stock tip raised by the live market.
#pragma once

#include <cstdint>

namespace vadizada {

struct TipRecord {
    int security = 0;
    int64_t timeMs = 0;  // UTC ms
    int16_t kind = 0;    // QUOTE_TIP_*
    float value = 0;     // rate (fraction), price or hands, by kind
};

}  // namespace vadizada
