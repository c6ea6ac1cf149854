#pragma once

#include "Universe.h"

namespace backoffice {

// A universe fixed at construction: used by tests, and by the server when
// the exchange engine cannot be started (see README, "Universe").
class StaticUniverse : public Universe {
public:
    explicit StaticUniverse(std::shared_ptr<UniverseSnapshot> snapshot);
    std::shared_ptr<const UniverseSnapshot> snapshot() const override { return snapshot_; }
    std::string sourceName() const override { return "static"; }

private:
    std::shared_ptr<const UniverseSnapshot> snapshot_;
};

}  // namespace backoffice
