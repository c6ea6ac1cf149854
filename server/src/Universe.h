#pragma once

#include "UniverseSnapshot.h"

#include <memory>
#include <string>
#include <vector>

namespace backoffice {

// One dividend event, amounts per share (bonus and rights shares per share
// held, cash in yuan before tax).
struct DividendEvent {
    int date = 0;  // ex-date yyyymmdd
    double bonusShares = 0;
    double rightsShares = 0;
    double rightsPrice = 0;
    double cash = 0;
};

// Where the back office learns the exchange's securities, blocks and latest
// prices. Implementations publish immutable snapshots; snapshot() is cheap
// and safe from any thread.
class Universe {
public:
    virtual ~Universe() = default;
    // Never null; empty until the universe has loaded.
    virtual std::shared_ptr<const UniverseSnapshot> snapshot() const = 0;
    // A short name for logs and the health reply ("engine", "static").
    virtual std::string sourceName() const = 0;
    // Dividend events of one security, oldest first; empty when unknown.
    // May wait briefly for the exchange; never longer than a second or two.
    virtual std::vector<DividendEvent> dividends(const std::string& code, int market) const {
        (void)code;
        (void)market;
        return {};
    }
};

}  // namespace backoffice
