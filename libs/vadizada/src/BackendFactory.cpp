/*
 * Turns a server description into the simulated backend, the only kind it builds; any other type,
 * or a URL the simulation options reject, yields QUOTE_E_CONFIG and leaves out unchanged.
 */
#include "BackendFactory.h"

#include <cstring>

#include "SimBackend.h"
#include "SimOptions.h"

namespace vadizada {

int BackendFactory::create(const QuoteEngineConfig* config, std::unique_ptr<Backend>& out) {
    const QuoteServerDesc* server = config ? config->server : nullptr;
    const char* type = server && server->type ? server->type : "";
    if (*type && std::strcmp(type, "sim") != 0) return QUOTE_E_CONFIG;
    SimOptions options;
    if (!SimOptions::parse(server && server->url ? server->url : "", options)) return QUOTE_E_CONFIG;
    out = std::make_unique<SimBackend>(options, server);
    return QUOTE_OK;
}

}  // namespace vadizada
