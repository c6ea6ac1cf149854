#pragma once

#include "PasswordHasher.h"

#include <string>

namespace backoffice {

class Clock;
class DatabasePool;
class SessionActivity;
class Universe;
struct ServerConfig;

// What every endpoint group shares; owned by BackOffice, which outlives the
// HTTP server that calls the endpoints.
struct ApiContext {
    const ServerConfig& config;
    DatabasePool& pool;
    const Clock& clock;
    const Universe& universe;
    SessionActivity& activity;
    PasswordHasher hasher;
    std::string baseUrl;

    // Replaces ${base} and ${base_pct} (the public address, plain and
    // percent-encoded) in stored routes and links.
    std::string expandLinks(std::string text) const;
};

}  // namespace backoffice
