#pragma once

#include <nlohmann/json.hpp>

namespace backoffice {

class UniverseSnapshot;

// Market totals of the latest prices: per market (1 Shanghai, 2 Shenzhen,
// 0 both) the A-share counts up, flat, down and suspended, limit moves,
// volume, turnover and market values; then the main indices.
class MarketSummary {
public:
    static nlohmann::json build(const UniverseSnapshot& universe);
};

}  // namespace backoffice
