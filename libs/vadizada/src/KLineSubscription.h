// K-line bars of one security: the newest page first, older bars on
// load_more(), then the live period's bars as they change.
#pragma once

#include <vector>

#include "Subscription.h"

namespace vadizada {

class KLineSubscription : public Subscription {
public:
    using Subscription::Subscription;
    void start() override;
    void refresh() override;
    void loadMore(int count) override;
    int extent() const override { return static_cast<int>(delivered_); }
    void setExtent(int bars) override { extentHint_ = bars; }

private:
    int adjust() const;
    void build();
    void deliver(const QuoteKPoint* points, size_t count);

    int security_ = -1;
    std::vector<QuoteKPoint> series_;   // every bar built so far, oldest first
    size_t lo_ = 0;                     // oldest delivered bar in series_
    size_t delivered_ = 0;              // bars delivered so far
    int firstDay_ = 0;                  // minute periods: oldest day in series_
    int extentHint_ = 0;
    uint32_t lastDay_ = 0;
    int64_t lastSentTime_ = 0;          // newest bar time the receiver holds
    std::vector<QuoteKPoint> liveBars_;
    std::vector<QuoteKPoint> out_;
};

}  // namespace vadizada
