// Options of the simulated exchange, read from its server url
// ("sim://local?seed=1&clock=demo").
#pragma once

#include <cstdint>
#include <string>

namespace vadizada {

struct SimOptions {
    enum class ClockMode { Real, Demo, Manual };

    uint64_t seed = 1;
    ClockMode clock = ClockMode::Real;
    int64_t start = 0;  // 0: the mode's default
    double speed = 1.0;
    int stocks = 4700;
    int intervalMs = 500;
    std::string dataDir;

    // False for a url that is not "sim://..." (an empty url is the default)
    // or an option with a bad value; unknown options are ignored.
    static bool parse(const std::string& url, SimOptions& out);
};

}  // namespace vadizada
