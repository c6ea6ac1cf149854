/*
 * Turns the universe snapshot's blocks, margin flags and ratings into three JSON documents. Every
 * security appears in them as a {code, market} key.
 */
#include "ReferenceFiles.h"

#include "UniverseSnapshot.h"

namespace backoffice {

namespace {

nlohmann::json keyOf(const SecurityProfile& s) { return {{"code", s.code}, {"market", s.market}}; }

}  // namespace

nlohmann::json ReferenceFiles::boards(const UniverseSnapshot& universe) {
    nlohmann::json blocks = nlohmann::json::array();
    for (const BlockInfo& b : universe.blocks) {
        // Only industry, region and concept blocks are written; other categories are skipped.
        if (b.category != kCategoryIndustry && b.category != kCategoryRegion && b.category != kCategoryConcept) continue;
        nlohmann::json codes = nlohmann::json::array();
        for (size_t m : b.members) {
            // Member indexes past the end of securities are dropped without error.
            if (m < universe.securities.size()) codes.push_back(keyOf(universe.securities[m]));
        }
        nlohmann::json entry = {{"id", b.id}, {"category", b.category}, {"name", b.name}, {"mode", "replace"}};
        // The "index" object appears only when the block has an index code.
        if (!b.indexCode.empty()) entry["index"] = {{"code", b.indexCode}, {"market", b.indexMarket}};
        entry["codes"] = std::move(codes);
        blocks.push_back(std::move(entry));
    }
    return {{"blocks", std::move(blocks)}};
}

nlohmann::json ReferenceFiles::margin(const UniverseSnapshot& universe) {
    nlohmann::json stocks = nlohmann::json::array();
    for (const SecurityProfile& s : universe.securities) {
        if (!s.margin) continue;
        nlohmann::json entry = keyOf(s);
        entry["margin"] = true;
        stocks.push_back(std::move(entry));
    }
    return {{"stocks", std::move(stocks)}};
}

nlohmann::json ReferenceFiles::ratings(const UniverseSnapshot& universe) {
    nlohmann::json ratings = nlohmann::json::array();
    for (const SecurityProfile& s : universe.securities) {
        // Ratings outside 1 to 5, such as 0, are left out.
        if (s.rating < 1 || s.rating > 5) continue;
        nlohmann::json entry = keyOf(s);
        entry["rating"] = s.rating;
        ratings.push_back(std::move(entry));
    }
    return {{"ratings", std::move(ratings)}};
}

}  // namespace backoffice
