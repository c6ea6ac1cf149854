// Time-share data of one security for one day: the whole day first (update
// flag 0), then, for the live day, the minutes that changed (flag 1).
#pragma once

#include <vector>

#include "Subscription.h"

namespace vadizada {

class MinuteSubscription : public Subscription {
public:
    using Subscription::Subscription;
    void start() override;
    void refresh() override;

private:
    void sendDay(bool full);

    int security_ = -1;
    int dayIndex_ = -1;   // the day shown
    bool followsLive_ = false;
    uint32_t dayNumber_ = 0;
    int sentMinutes_ = 0;
    uint32_t sentVersion_ = 0;
    std::vector<QuoteMinPoint> points_;
};

}  // namespace vadizada
