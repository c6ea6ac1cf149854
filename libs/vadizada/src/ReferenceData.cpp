/*
 * Parses the three JSON reference lists and stores them in one process-wide instance guarded by
 * one mutex. Each load parses every entry before taking the lock and returns QUOTE_E_ARGUMENT on
 * the first bad one, so a load stores all its entries or none. Blocks are appended in load order,
 * while margins and ratings overwrite earlier values of the same key. Each successful load
 * increments version_ so readers can notice new data, and blocksSince hands out only the overlays
 * appended after a count a reader has already applied.
 */
#include "ReferenceData.h"

#include <cstdint>
#include <cstring>
#include <limits>

#include <nlohmann/json.hpp>

#include "Universe.h"

namespace vadizada {
namespace {

using nlohmann::json;

// A negative length means the text ends at its first zero byte; empty text is refused, and parsing
// without exceptions marks bad JSON as discarded.
bool parseText(const char* text, int length, json& out) {
    if (!text) return false;
    const size_t n = length < 0 ? std::strlen(text) : static_cast<size_t>(length);
    if (n == 0) return false;
    out = json::parse(text, text + n, nullptr, false);
    return !out.is_discarded();
}

// A JSON integer within [lo, hi]; anything else, an integer past the range
// of int included (which a narrowing read would wrap), is refused.
bool intWithin(const json& value, int64_t lo, int64_t hi, int& out) {
    if (!value.is_number_integer()) return false;
    // Large positive JSON integers are held unsigned and are compared as uint64_t, so 4294967296
    // against hi = INT_MAX is refused instead of wrapping.
    if (value.is_number_unsigned() ? value.get<uint64_t>() > static_cast<uint64_t>(hi)
                                   : value.get<int64_t>() < lo || value.get<int64_t>() > hi) {
        return false;
    }
    out = static_cast<int>(value.get<int64_t>());
    return true;
}

// A market number given as a JSON number or a decimal text.
bool readMarket(const json& entry, int& market) {
    const json* m = nullptr;
    // "market" is used when both "market" and "market_id" are present.
    if (entry.contains("market")) m = &entry["market"];
    else if (entry.contains("market_id")) m = &entry["market_id"];
    if (!m) return false;
    if (m->is_number_integer()) {
        if (!intWithin(*m, 0, 127, market)) return false;
    } else if (m->is_string()) {
        const std::string s = m->get<std::string>();
        // Text markets are one to three digits, so stoi cannot throw; "128" passes here and fails
        // the final range check.
        if (s.empty() || s.size() > 3 || s.find_first_not_of("0123456789") != std::string::npos) return false;
        market = std::stoi(s);
    } else {
        return false;
    }
    return market >= 0 && market <= 127;
}

bool readKey(const json& entry, std::string& key) {
    if (!entry.is_object() || !entry.contains("code") || !entry["code"].is_string()) return false;
    const std::string code = entry["code"].get<std::string>();
    int market = 0;
    // Codes must be 1 to 16 characters and carry a market in 0..127.
    if (code.empty() || code.size() > 16 || !readMarket(entry, market)) return false;
    key = Universe::keyOf(code.c_str(), market);
    return true;
}

// The list under `member`, or the document itself when it is an array.
const json* listOf(const json& doc, const char* member) {
    // A bare array is accepted whatever kind of list is expected.
    if (doc.is_array()) return &doc;
    if (doc.is_object() && doc.contains(member) && doc[member].is_array()) return &doc[member];
    return nullptr;
}

bool readBlock(const json& e, BlockOverlay& b) {
    if (!e.is_object() || !e.contains("id") || !e["id"].is_number_integer()) return false;
    b.id = e["id"].get<int64_t>();
    if (b.id <= 0) return false;
    if (e.contains("category")) {
        if (!intWithin(e["category"], 0, std::numeric_limits<int>::max(), b.category)) return false;
    } else if (b.id / 1000 >= QUOTE_CATEGORY_INDUSTRY && b.id / 1000 <= QUOTE_CATEGORY_CONCEPT) {
        b.category = static_cast<int>(b.id / 1000);
    }
    if (e.contains("name")) {
        if (!e["name"].is_string()) return false;
        b.name = e["name"].get<std::string>();
        if (b.name.size() > 63) return false;
    }
    if (e.contains("index")) {
        const json& ix = e["index"];
        std::string key;
        if (!readKey(ix, key)) return false;
        b.indexCode = ix["code"].get<std::string>();
        // The market is read back from byte 16 of the key that readKey built.
        b.indexMarket = static_cast<unsigned char>(key[16]);
    }
    if (e.contains("mode")) {
        if (!e["mode"].is_string()) return false;
        const std::string m = e["mode"].get<std::string>();
        if (m == "replace") b.mode = BlockOverlay::Mode::Replace;
        else if (m == "add") b.mode = BlockOverlay::Mode::Add;
        else if (m == "remove") b.mode = BlockOverlay::Mode::Remove;
        else return false;
    }
    if (e.contains("codes")) {
        if (!e["codes"].is_array()) return false;
        // Set even for an empty array, so "codes": [] is told apart from an entry that gives no
        // codes.
        b.hasCodes = true;
        for (const auto& c : e["codes"]) {
            std::string key;
            // One bad code refuses the block and, with it, the whole load.
            if (!readKey(c, key)) return false;
            b.keys.push_back(key);
        }
    }
    return true;
}

}  // namespace

ReferenceData& ReferenceData::instance() {
    static ReferenceData data;
    return data;
}

int ReferenceData::loadBlocks(const char* text, int length) {
    json doc;
    if (!parseText(text, length, doc)) return QUOTE_E_ARGUMENT;
    const json* list = listOf(doc, "blocks");
    if (!list) return QUOTE_E_ARGUMENT;
    std::vector<BlockOverlay> parsed;
    for (const auto& e : *list) {
        BlockOverlay b;
        // A bad entry returns before the lock is taken; parsed is dropped and nothing is stored.
        if (!readBlock(e, b)) return QUOTE_E_ARGUMENT;
        parsed.push_back(std::move(b));
    }
    std::lock_guard<std::mutex> lock(mutex_);
    // Earlier overlays stay, so a reader replays every block in load order.
    blocks_.insert(blocks_.end(), parsed.begin(), parsed.end());
    ++version_;
    return static_cast<int>(parsed.size());
}

int ReferenceData::loadMargin(const char* text, int length) {
    json doc;
    if (!parseText(text, length, doc)) return QUOTE_E_ARGUMENT;
    const json* list = listOf(doc, "stocks");
    if (!list) return QUOTE_E_ARGUMENT;
    std::vector<std::pair<std::string, int>> parsed;
    for (const auto& e : *list) {
        std::string key;
        if (!readKey(e, key)) return QUOTE_E_ARGUMENT;
        // An entry without "margin" marks the stock as marginable; any non-zero integer counts as
        // 1.
        int margin = 1;
        if (e.contains("margin")) {
            if (e["margin"].is_boolean()) margin = e["margin"].get<bool>() ? 1 : 0;
            else if (e["margin"].is_number_integer()) margin = e["margin"].get<int>() != 0 ? 1 : 0;
            else return QUOTE_E_ARGUMENT;
        }
        parsed.emplace_back(key, margin);
    }
    std::lock_guard<std::mutex> lock(mutex_);
    // A later load overrides the value an earlier one gave the same key.
    for (auto& p : parsed) margin_[p.first] = p.second;
    ++version_;
    return static_cast<int>(parsed.size());
}

int ReferenceData::loadRatings(const char* text, int length) {
    json doc;
    if (!parseText(text, length, doc)) return QUOTE_E_ARGUMENT;
    const json* list = listOf(doc, "ratings");
    if (!list) return QUOTE_E_ARGUMENT;
    std::vector<std::pair<std::string, int>> parsed;
    for (const auto& e : *list) {
        std::string key;
        if (!readKey(e, key) || !e.contains("rating") || !e["rating"].is_number_integer()) return QUOTE_E_ARGUMENT;
        const int r = e["rating"].get<int>();
        // Ratings outside 0..5 refuse the whole load.
        if (r < 0 || r > 5) return QUOTE_E_ARGUMENT;
        parsed.emplace_back(key, r);
    }
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& p : parsed) ratings_[p.first] = p.second;
    ++version_;
    return static_cast<int>(parsed.size());
}

uint64_t ReferenceData::version() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return version_;
}

std::vector<BlockOverlay> ReferenceData::blocksSince(size_t from) const {
    std::lock_guard<std::mutex> lock(mutex_);
    // A position at or past the end gives an empty list.
    if (from >= blocks_.size()) return {};
    return std::vector<BlockOverlay>(blocks_.begin() + static_cast<long>(from), blocks_.end());
}

size_t ReferenceData::blockCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return blocks_.size();
}

int ReferenceData::marginOverride(const std::string& key) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = margin_.find(key);
    return it == margin_.end() ? -1 : it->second;
}

int ReferenceData::rating(const std::string& key) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = ratings_.find(key);
    return it == ratings_.end() ? -1 : it->second;
}

std::unordered_map<std::string, int> ReferenceData::ratings() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // The map is copied while the lock is held, so the caller can read it without the lock.
    return ratings_;
}

std::unordered_map<std::string, int> ReferenceData::margins() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return margin_;
}

}  // namespace vadizada
