#pragma once

#include <nlohmann/json.hpp>

namespace backoffice {

class UniverseSnapshot;

// The reference files the terminal downloads after login and hands to the
// quote library: "board.json", "stock_rzrq.json" and "stock_rating.json",
// in the formats the library loads (libs/vadizada/README.md). They restate
// the exchange's own blocks, margin list and ratings, so loading them keeps
// the terminal's library in step with what the back office shows; an
// operator changes them by placing a file of the same name in the data
// directory (see README, "Reference files").
class ReferenceFiles {
public:
    // {"blocks": [{"id", "category", "name", "mode": "replace", "index": {"code", "market"},
    //              "codes": [{"code", "market"}]}]} for industry, region and concept blocks.
    static nlohmann::json boards(const UniverseSnapshot& universe);
    // {"stocks": [{"code", "market", "margin": true}]} for every margin-eligible security.
    static nlohmann::json margin(const UniverseSnapshot& universe);
    // {"ratings": [{"code", "market", "rating": 1..5}]} for every rated security.
    static nlohmann::json ratings(const UniverseSnapshot& universe);
};

}  // namespace backoffice
