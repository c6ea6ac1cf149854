#pragma once

#include "Universe.h"

#include <memory>

namespace backoffice {

struct ServerConfig;

// Chooses the universe the server runs with (see README, "Universe").
class UniverseFactory {
public:
    static std::shared_ptr<Universe> create(const ServerConfig& config);
};

}  // namespace backoffice
