// Ticks of one security on the live day: the latest page (or from a tick
// number), then every new tick as a continuation of that list.
#pragma once

#include <vector>

#include "Subscription.h"

namespace vadizada {

class DetailSubscription : public Subscription {
public:
    using Subscription::Subscription;
    void start() override;
    void refresh() override;

private:
    void deliver(size_t from, size_t to, uint32_t firstNo);

    int security_ = -1;
    uint32_t dayNumber_ = 0;
    size_t listStart_ = 0;  // tick number of the list's first point
    size_t known_ = 0;      // ticks of the day already handled
    uint32_t delivered_ = 0;
    std::vector<QuoteDetailPoint> ticks_;
};

}  // namespace vadizada
