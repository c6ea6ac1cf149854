// Real-time snapshots of a list of securities: given keys, a block, the
// blocks of a category or the blocks of a security; sorted by a market
// field, paged, filled for the asked fields.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "Subscription.h"

namespace vadizada {

class BoardSubscription : public Subscription {
public:
    using Subscription::Subscription;
    void start() override;
    void refresh() override;

private:
    void resolve(std::vector<int>& out) const;
    void sortRows();
    uint64_t signature() const;
    void deliver();

    std::vector<int> rows_;          // security numbers of the whole board, in board order
    std::vector<std::pair<double, int>> keyed_;
    std::vector<QuoteRealTimeMarket> records_;
    std::vector<int64_t> blockIds_;  // per row of rows_: block the row stands for
    uint64_t lastSignature_ = 0;
};

}  // namespace vadizada
