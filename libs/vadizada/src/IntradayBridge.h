// Minute bars of a past trading day drawn inside its daily bar: a Brownian
// bridge from the open to the close, stretched to touch the day's high and
// low, with the U-shaped volume profile of a trading day. The day's open,
// high, low, close, volume and amount are kept exactly.
#pragma once

#include <vector>

#include "HistoryTypes.h"
#include "Security.h"

namespace vadizada {

class IntradayBridge {
public:
    static void build(const Security& s, const DayBar& day, int dayIndex, std::vector<MinuteBar>& out);
};

}  // namespace vadizada
