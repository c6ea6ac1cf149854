#pragma once

#include <nlohmann/json.hpp>

namespace backoffice {

class UniverseSnapshot;

// The stock pool: the provider's recommended groups, selected from the
// universe by fixed rules (see README, "Stock pool"). The reply is the list
// the terminal converts: [{"group_id", "group_name", "stocks": [{"tradingcode",
// "exchangecode"}]}]; a group whose rule selects nothing is sent with an
// empty "stocks", as the terminal is built to drop such groups.
class StockPoolBuilder {
public:
    static constexpr size_t kGroupSize = 20;
    static nlohmann::json build(const UniverseSnapshot& universe);
};

}  // namespace backoffice
