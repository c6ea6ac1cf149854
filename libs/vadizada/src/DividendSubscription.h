// Dividend events of one security, answered once.
#pragma once

#include <vector>

#include "Subscription.h"

namespace vadizada {

class DividendSubscription : public Subscription {
public:
    using Subscription::Subscription;
    void start() override;

private:
    std::vector<QuoteDividendPoint> points_;
};

}  // namespace vadizada
