// The state of the simulated exchange that subscriptions read: the
// universe, the live quotes of the current trading day and the clock.
#pragma once

#include <memory>
#include <vector>

#include "LiveQuote.h"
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

    // Applies loaded reference data (blocks, margin list, ratings) that this
    // market has not seen yet; true when securities were added.
    bool applyReferenceData();
    // Publishes margin eligibility and index blocks for other threads.
    void publishCatalogue() const;

private:
    void applyBlock(const struct BlockOverlay& overlay);
    void resizeQuotes();

    SimOptions options_;
    SimClock clock_;
    Universe universe_;
    std::vector<LiveQuote> quotes_;
    size_t appliedBlocks_ = 0;
    uint64_t appliedVersion_ = 0;
};

}  // namespace vadizada
