/*
 * Builds the universe the configuration names. "static" gets an empty snapshot; any other value
 * gets an engine universe fed from the quote settings and optional data files. If the engine fails
 * to start, the server still runs, with a warning and an empty universe.
 */
#include "UniverseFactory.h"

#include "EngineUniverse.h"
#include "ServerConfig.h"
#include "StaticUniverse.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace backoffice {

namespace {

std::string readIfPresent(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A missing or unreadable file gives empty text, which is passed to the engine as it is.
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

std::shared_ptr<Universe> UniverseFactory::create(const ServerConfig& config) {
    if (config.universe == "static") return std::make_shared<StaticUniverse>(std::make_shared<UniverseSnapshot>());
    EngineUniverse::Options options;
    options.url = config.quoteUrl;
    options.name = config.quoteName;
    options.type = config.quoteType;
    options.refreshSeconds = config.quoteRefreshSeconds;
    // Files are read whole in binary mode, so their bytes reach the engine unchanged.
    options.boardJson = readIfPresent(config.dataDir + "/board.json");
    options.marginJson = readIfPresent(config.dataDir + "/stock_rzrq.json");
    options.ratingJson = readIfPresent(config.dataDir + "/stock_rating.json");
    auto universe = std::make_shared<EngineUniverse>(std::move(options));
    if (!universe->start()) {
        std::fprintf(stderr, "warning: the exchange engine did not start; serving an empty universe\n");
        return std::make_shared<StaticUniverse>(std::make_shared<UniverseSnapshot>());
    }
    return universe;
}

}  // namespace backoffice
