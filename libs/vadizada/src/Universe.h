// Every security and block of one simulated market. Built once per engine
// run; the engine thread owns it (reference data may add blocks and block
// index securities to it while the engine runs).
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "Block.h"
#include "Security.h"

namespace vadizada {

class Universe {
public:
    static std::string keyOf(const char* code, int market);
    static std::string keyOf(const QuoteCodeKey& key);

    int size() const { return static_cast<int>(securities_.size()); }
    const Security& at(int i) const { return securities_[static_cast<size_t>(i)]; }
    Security& at(int i) { return securities_[static_cast<size_t>(i)]; }
    const std::vector<Security>& securities() const { return securities_; }

    // Security number of a key, -1 when unknown.
    int find(const char* code, int market) const;
    int find(const QuoteCodeKey& key) const;

    int addSecurity(const Security& s);
    const char* intern(const std::string& text);

    int blockCount() const { return static_cast<int>(blocks_.size()); }
    const Block& blockAt(int i) const { return blocks_[static_cast<size_t>(i)]; }
    Block& blockAt(int i) { return blocks_[static_cast<size_t>(i)]; }
    // Block number of a block id, -1 when unknown.
    int findBlock(int64_t id) const;
    int addBlock(const Block& b);
    // Blocks (numbers) a security belongs to, in block order.
    const std::vector<int>& blocksOf(int security) const;
    // Recomputes blocksOf() and the securities' texts after block changes.
    void rebuildMemberships();

    // Constituents of an index security (block members for block indices).
    const std::vector<int>& constituents(int security) const;
    int addConstituentSet(std::vector<int> members);

    // Every identity in security order (the code table).
    std::vector<QuoteCodeInfo> codeTable() const;

private:
    std::vector<Security> securities_;
    std::unordered_map<std::string, int> byKey_;
    std::vector<Block> blocks_;
    std::unordered_map<int64_t, int> blockById_;
    std::vector<std::vector<int>> blocksOf_;
    std::vector<std::vector<int>> constituentSets_;
    std::deque<std::string> textPool_;
    std::unordered_map<std::string, const char*> interned_;
    std::vector<int> empty_;
};

}  // namespace vadizada
