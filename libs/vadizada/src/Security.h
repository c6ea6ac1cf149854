// One security of the simulated universe: identity, classification and the
// parameters its price and volume processes are drawn from.
#pragma once

#include <cstdint>

#include "vadizada.h"

namespace vadizada {

enum class Board : uint8_t {
    ShMain,
    SzMain,
    Sme,
    ChiNext,
    Star,
    ShB,
    SzB,
    ShFund,
    SzFund,
    ShBond,
    SzBond,
    MarketIndex,
    BlockIndex,
};

struct Security {
    QuoteCodeInfo info{};
    Board board = Board::ShMain;
    bool st = false;
    int8_t rating = 0;
    bool margin = false;
    int industry = -1;          // industry factor number, -1 for none
    int32_t industryBlock = 0;  // block ids, 0 for none
    int32_t regionBlock = 0;
    int32_t conceptBlocks[3] = {0, 0, 0};
    int64_t totalShares = 0;
    int64_t floatShares = 0;
    double eps = 0;
    double netAsset = 0;
    double anchorPrice = 0;  // close of the last day before the engine's first live day
    double volatility = 0;   // daily idiosyncratic volatility
    double beta = 1;
    double turnover = 0;     // typical daily turnover rate of the float
    double activity = 0;     // typical trades per minute
    double tick = 0.01;      // price step
    double limitRate = 0.1;  // daily price limit, 0 for none
    int listDate = 0;        // yyyymmdd
    int64_t blockId = 0;     // index securities: the block they stand for
    int constituentSet = -1; // index securities: Universe::constituents()
    uint64_t seed = 0;
    QuoteSecurityTexts texts{"", "", ""};

    bool isIndex() const { return info.type == QUOTE_SECURITY_INDEX; }
    bool isStock() const { return info.type == QUOTE_SECURITY_STOCK; }
    bool isAShare() const {
        return board == Board::ShMain || board == Board::SzMain || board == Board::Sme || board == Board::ChiNext ||
               board == Board::Star;
    }
};

}  // namespace vadizada
