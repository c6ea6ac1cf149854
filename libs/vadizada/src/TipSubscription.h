// Stock tips of one security, of a block's members or of the whole market:
// the latest page, then new tips as the market raises them.
#pragma once

#include <string>
#include <vector>

#include "Subscription.h"

namespace vadizada {

class TipSubscription : public Subscription {
public:
    using Subscription::Subscription;
    void start() override;
    void refresh() override;

    static const char* tipText(int kind);
    static int tipColor(int kind);

private:
    bool matches(int security) const;
    void deliver(const std::vector<size_t>& tips);

    int security_ = -1;
    std::vector<uint8_t> members_;  // block tips: membership by security
    bool all_ = false;
    uint32_t dayNumber_ = 0;
    size_t seen_ = 0;               // tips of the day already looked at
    std::vector<size_t> sent_;      // tips delivered (indices into the day's tips)
    std::vector<QuoteStockTip> records_;
};

}  // namespace vadizada
