/*
 * Stores securities and blocks in vectors numbered by insertion, with hash maps from code key and
 * from block id to those numbers, a reverse index from security to blocks, and a pool of interned
 * texts. Nothing is ever removed, so callers hold numbers rather than references.
 * rebuildMemberships() has to run after block members change, to refresh blocksOf() and the texts
 * taken from block names.
 */
#include "Universe.h"

#include <algorithm>
#include <cstring>

namespace vadizada {

std::string Universe::keyOf(const char* code, int market) {
    // The key is 17 bytes: the code zero-padded to 16 bytes, then the market byte. For example,
    // 600000 with market 1 gives six digits, ten zero bytes and byte 1. strnlen stops at 16, so a
    // code without a terminating zero still works.
    std::string key(17, '\0');
    if (code) {
        const size_t n = strnlen(code, 16);
        std::memcpy(&key[0], code, n);
    }
    key[16] = static_cast<char>(market);
    return key;
}

std::string Universe::keyOf(const QuoteCodeKey& key) {
    char code[17] = {0};
    // The 16 code bytes go into a 17-byte zeroed buffer, so the copy is always terminated.
    std::memcpy(code, key.code, 16);
    return keyOf(code, key.market);
}

int Universe::find(const char* code, int market) const {
    auto it = byKey_.find(keyOf(code, market));
    return it == byKey_.end() ? -1 : it->second;
}

int Universe::find(const QuoteCodeKey& key) const {
    auto it = byKey_.find(keyOf(key));
    return it == byKey_.end() ? -1 : it->second;
}

int Universe::addSecurity(const Security& s) {
    char code[17] = {0};
    std::memcpy(code, s.info.code, 16);
    const std::string key = keyOf(code, s.info.market);
    auto it = byKey_.find(key);
    // For a duplicate code and market nothing is added and -1 is returned.
    if (it != byKey_.end()) return -1;
    securities_.push_back(s);
    const int n = static_cast<int>(securities_.size()) - 1;
    byKey_.emplace(key, n);
    // Keeps blocksOf_ the same length as securities_.
    blocksOf_.emplace_back();
    return n;
}

const char* Universe::intern(const std::string& text) {
    auto it = interned_.find(text);
    if (it != interned_.end()) return it->second;
    // A deque does not move existing elements on push_back, so pointers handed out earlier stay
    // valid.
    textPool_.push_back(text);
    const char* p = textPool_.back().c_str();
    interned_.emplace(text, p);
    return p;
}

int Universe::findBlock(int64_t id) const {
    auto it = blockById_.find(id);
    return it == blockById_.end() ? -1 : it->second;
}

int Universe::addBlock(const Block& b) {
    if (blockById_.count(b.id)) return -1;
    blocks_.push_back(b);
    const int n = static_cast<int>(blocks_.size()) - 1;
    blockById_.emplace(b.id, n);
    return n;
}

const std::vector<int>& Universe::blocksOf(int security) const {
    if (security < 0 || security >= static_cast<int>(blocksOf_.size())) return empty_;
    return blocksOf_[static_cast<size_t>(security)];
}

void Universe::rebuildMemberships() {
    blocksOf_.assign(securities_.size(), {});
    for (size_t b = 0; b < blocks_.size(); ++b) {
        auto& members = blocks_[b].members;
        // Members are sorted and deduplicated in place. Because b ascends, each blocksOf_ list
        // comes out in block order.
        std::sort(members.begin(), members.end());
        members.erase(std::unique(members.begin(), members.end()), members.end());
        for (int m : members) blocksOf_[static_cast<size_t>(m)].push_back(static_cast<int>(b));
    }
    for (auto& s : securities_) {
        auto nameOf = [this](int64_t id) -> const char* {
            const int b = findBlock(id);
            // An id with no block gives an empty text.
            return b < 0 ? "" : blocks_[static_cast<size_t>(b)].name;
        };
        s.texts.industry = nameOf(s.industryBlock);
        s.texts.region = nameOf(s.regionBlock);
        // Only the first concept slot supplies the concept text.
        s.texts.concept = nameOf(s.conceptBlocks[0]);
    }
}

const std::vector<int>& Universe::constituents(int security) const {
    if (security < 0 || security >= size()) return empty_;
    const Security& s = at(security);
    if (s.board == Board::BlockIndex) {
        const int b = findBlock(s.blockId);
        return b < 0 ? empty_ : blocks_[static_cast<size_t>(b)].members;
    }
    if (s.constituentSet < 0) return empty_;
    return constituentSets_[static_cast<size_t>(s.constituentSet)];
}

int Universe::addConstituentSet(std::vector<int> members) {
    constituentSets_.push_back(std::move(members));
    return static_cast<int>(constituentSets_.size()) - 1;
}

std::vector<QuoteCodeInfo> Universe::codeTable() const {
    std::vector<QuoteCodeInfo> out;
    out.reserve(securities_.size());
    for (const auto& s : securities_) out.push_back(s.info);
    return out;
}

}  // namespace vadizada
