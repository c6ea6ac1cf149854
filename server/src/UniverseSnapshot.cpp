/*
 * Adds lookup tables to a filled snapshot. index() maps code and market to a position, each block
 * id to its block, and each position to the blocks that list it. The lookups read only these
 * tables, so before index() runs they find nothing.
 */
#include "UniverseSnapshot.h"

namespace backoffice {

std::string UniverseSnapshot::key(const std::string& code, int market) {
    std::string k = code;
    // The separator byte keeps code and market apart: ("AB", 12) gives "AB\x1f12" while ("AB1", 2)
    // gives "AB1\x1f2".
    k.push_back('\x1f');
    k += std::to_string(market);
    return k;
}

void UniverseSnapshot::index() {
    // Quotes are padded to one per security so positions line up; any added entries are default
    // quotes with valid false.
    quotes.resize(securities.size());
    byKey_.clear();
    byKey_.reserve(securities.size());
    // emplace keeps the first of two equal keys, so a repeated code and market finds the earlier
    // security.
    for (size_t i = 0; i < securities.size(); ++i) byKey_.emplace(key(securities[i].code, securities[i].market), i);
    blockById_.clear();
    blocksBySecurity_.assign(securities.size(), {});
    for (size_t b = 0; b < blocks.size(); ++b) {
        blockById_.emplace(blocks[b].id, b);
        for (size_t member : blocks[b].members) {
            // Member positions past the end of securities are skipped rather than indexed.
            if (member < securities.size()) blocksBySecurity_[member].push_back(b);
        }
    }
}

const SecurityProfile* UniverseSnapshot::find(const std::string& code, int market) const {
    long p = position(code, market);
    return p < 0 ? nullptr : &securities[static_cast<size_t>(p)];
}

long UniverseSnapshot::position(const std::string& code, int market) const {
    auto it = byKey_.find(key(code, market));
    return it == byKey_.end() ? -1 : static_cast<long>(it->second);
}

const SecurityQuote& UniverseSnapshot::quoteAt(size_t position) const {
    // Every out-of-range position gets the same default quote, whose valid is false.
    static const SecurityQuote none;
    return position < quotes.size() ? quotes[position] : none;
}

const BlockInfo* UniverseSnapshot::block(int64_t id) const {
    auto it = blockById_.find(id);
    return it == blockById_.end() ? nullptr : &blocks[it->second];
}

std::vector<const BlockInfo*> UniverseSnapshot::blocksOf(size_t position) const {
    std::vector<const BlockInfo*> out;
    if (position >= blocksBySecurity_.size()) return out;
    // The pointers point into blocks and stay valid only while the snapshot lives.
    for (size_t b : blocksBySecurity_[position]) out.push_back(&blocks[b]);
    return out;
}

}  // namespace backoffice
