#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace backoffice {

// Security types as the exchange numbers them.
enum SecurityType { kSecurityIndex = 1, kSecurityStock = 2, kSecurityFund = 3, kSecurityBond = 4 };

// Block categories as the exchange numbers them (block ids are
// category * 1000 + n for industry, region and concept blocks).
enum BlockCategory { kCategoryMarket = 1011, kCategoryIndustry = 1014, kCategoryRegion = 1015, kCategoryConcept = 1016 };

struct SecurityProfile {
    std::string code;
    int market = 0;
    std::string name;
    std::string pinyin;
    int type = 0;
    int decimals = 2;
    std::string industry;
    std::string region;
    std::string concept;  // the main concept
    int64_t industryBlock = 0;
    int64_t regionBlock = 0;
    int64_t conceptBlock = 0;
    int64_t totalShares = 0;
    int64_t floatShares = 0;
    double eps = 0;
    double netAssetPerShare = 0;
    int rating = 0;  // 0 none, 1 sell .. 5 buy
    bool margin = false;
    int64_t blockId = 0;  // index securities: the block they stand for
};

// The latest trading state of one security; `valid` is false until the
// exchange has reported it.
struct SecurityQuote {
    bool valid = false;
    int64_t timestamp = 0;
    float preClose = 0, open = 0, high = 0, low = 0, close = 0;
    int64_t volume = 0;
    double amount = 0;
    float changeRate = 0;  // a fraction
    float turnover = 0;    // a fraction
    float amplitude = 0;   // a fraction
    float pe = 0;
    float riseLimit = 0, fallLimit = 0;
    float volumeRatio = 0;  // x 100
    float yearChangeRate = 0;
    float fiveDayChangeRate = 0;
    bool suspended = false;
    int riseCount = 0, flatCount = 0, fallCount = 0, allCount = 0;
};

struct BlockInfo {
    int64_t id = 0;
    int category = 0;
    std::string name;
    std::string indexCode;  // the block index security, when the exchange lists one
    int indexMarket = 0;
    std::vector<size_t> members;  // positions in UniverseSnapshot::securities
};

// An immutable picture of the exchange's universe. Readers hold it through a
// shared pointer, so the universe can publish a newer one at any time.
class UniverseSnapshot {
public:
    std::vector<SecurityProfile> securities;
    std::vector<SecurityQuote> quotes;  // same positions as securities
    std::vector<BlockInfo> blocks;
    int64_t quoteTime = 0;

    // Rebuilds the lookup tables; call after filling the vectors.
    void index();

    const SecurityProfile* find(const std::string& code, int market) const;
    // Position in securities, or -1.
    long position(const std::string& code, int market) const;
    const SecurityQuote& quoteAt(size_t position) const;
    const BlockInfo* block(int64_t id) const;
    // Blocks (industry, region, concepts) that list the security.
    std::vector<const BlockInfo*> blocksOf(size_t position) const;
    bool empty() const { return securities.empty(); }

private:
    static std::string key(const std::string& code, int market);

    std::unordered_map<std::string, size_t> byKey_;
    std::unordered_map<int64_t, size_t> blockById_;
    std::vector<std::vector<size_t>> blocksBySecurity_;
};

}  // namespace backoffice
