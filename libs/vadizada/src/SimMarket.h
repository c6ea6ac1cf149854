// The state of the simulated exchange that subscriptions read: the
// universe, the live quotes of the current trading day and the clock.
#pragma once

#include <memory>
#include <vector>

#include "HistoryStore.h"
#include "LiveMarket.h"
#include "LiveQuote.h"
#include "MarketFactors.h"
#include "SimClock.h"
#include "SimOptions.h"
#include "Universe.h"

namespace vadizada {

class SimMarket {
public:
    explicit SimMarket(const SimOptions& options);

    const SimOptions& options() const { return options_; }
    Universe& universe() { return universe_; }
    const Universe& universe() const { return universe_; }
    std::vector<LiveQuote>& quotes() { return quotes_; }
    const std::vector<LiveQuote>& quotes() const { return quotes_; }
    SimClock& clock() { return clock_; }
    HistoryStore& history() { return *history_; }
    LiveMarket& live() { return *live_; }
    const MarketFactors& factors() const { return *factors_; }
    uint64_t seed() const { return options_.seed; }

    // Opens the live day and trades it up to the clock (the slow part of a
    // start: a whole day after the close).
    void open();
    // Trades the market up to the clock; true when anything changed.
    bool advance();

    // Applies loaded reference data (blocks, margin list, ratings) that this
    // market has not seen yet; true when blocks were loaded (the code table
    // is then sent again).
    bool applyReferenceData();
    // Publishes margin eligibility and index blocks for other threads.
    void publishCatalogue() const;

private:
    void applyBlock(const struct BlockOverlay& overlay);

    SimOptions options_;
    SimClock clock_;
    Universe universe_;
    std::vector<LiveQuote> quotes_;
    std::unique_ptr<MarketFactors> factors_;
    std::unique_ptr<HistoryStore> history_;
    std::unique_ptr<LiveMarket> live_;
    int64_t startMs_ = 0;  // the clock when the history was cut: the live day opens there
    size_t appliedBlocks_ = 0;
    uint64_t appliedVersion_ = 0;
};

}  // namespace vadizada
