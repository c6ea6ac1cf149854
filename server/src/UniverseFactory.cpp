#include "UniverseFactory.h"

#include "ServerConfig.h"
#include "StaticUniverse.h"

#include <cstdio>

namespace backoffice {

std::shared_ptr<Universe> UniverseFactory::create(const ServerConfig& config) {
    if (config.universe == "engine") {
        std::fprintf(stderr, "warning: the exchange engine is not available in this build; serving an empty universe\n");
    }
    return std::make_shared<StaticUniverse>(std::make_shared<UniverseSnapshot>());
}

}  // namespace backoffice
