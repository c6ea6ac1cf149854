// Picks the backend of a server description.
#pragma once

#include <memory>

#include "Backend.h"

namespace vadizada {

class BackendFactory {
public:
    // QUOTE_OK and a backend, or QUOTE_E_CONFIG.
    static int create(const QuoteEngineConfig* config, std::unique_ptr<Backend>& out);
};

}  // namespace vadizada
