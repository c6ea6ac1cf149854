#pragma once

#include "Universe.h"

#include <memory>

namespace backoffice {

struct ServerConfig;

// Chooses the universe the server runs with (see README, "Universe"). The
// engine universe loads in the background: the server answers at once, and
// what needs the universe answers 503 until it is there.
class UniverseFactory {
public:
    static std::shared_ptr<Universe> create(const ServerConfig& config);
};

}  // namespace backoffice
