// Builds the simulated universe from a seed: the well-known securities of the
// built-in list, generated A-shares across the boards, B-shares, funds and
// bonds, the market indices and the market, industry, region and concept
// blocks with their block index securities.
#pragma once

#include <cstdint>

#include "Universe.h"

namespace vadizada {

class UniverseBuilder {
public:
    static constexpr int kDefaultAShares = 4700;
    static constexpr int kMinAShares = 20;
    static constexpr int kIndustryCount = 30;

    UniverseBuilder(uint64_t seed, int aShares);
    Universe build();

    static const char* industryName(int industry);

private:
    void addBlocks();
    void addWellKnown();
    void addGeneratedAShares();
    void addBShares();
    void addFunds();
    void addBonds();
    void addMarketIndices();
    void addBlockIndices();
    void fillMarketBlocks();

    int addStock(const char* code, int market, const std::string& name, const std::string& pinyin, int industry,
                 int region, int boardValue, double price, double totalShares, double eps, uint64_t salt);
    void assignConcepts(Security& s, uint64_t salt);
    int pickRegion(uint64_t h) const;
    std::vector<int> topByCap(const std::vector<int>& from, size_t n) const;

    uint64_t seed_;
    int aShares_;
    Universe u_;
};

}  // namespace vadizada
