/*
 * Turns command-line arguments and an optional JSON file into a ServerConfig. Both sources go
 * through one table that maps each dash-separated option name to a setter, which parses and
 * range-checks its value, so the file and the command line accept the same names and values.
 * fromArguments() separates the --config path from the other flags and applies the file first. It
 * then applies the flags in the order given, and finally finish() fills the settings that derive
 * from others. Any unknown name or bad value ends in std::invalid_argument.
 */
#include "ServerConfig.h"

#include "TextRules.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <stdexcept>

namespace backoffice {

namespace {

using Setter = std::function<void(ServerConfig&, const std::string&)>;

// The bounds are passed to TextRules::parseInt as given. On failure the message names the option
// and its range, e.g. --port expects an integer in [0, 65535], got "x".
long long toInt(const std::string& name, const std::string& value, long long min, long long max) {
    long long out = 0;
    if (!TextRules::parseInt(value, min, max, out)) {
        throw std::invalid_argument("--" + name + " expects an integer in [" + std::to_string(min) + ", " +
                                    std::to_string(max) + "], got \"" + value + "\"");
    }
    return out;
}

// Matching is exact, so "True" or "ON" is refused.
bool toBool(const std::string& name, const std::string& value) {
    if (value == "true" || value == "1" || value == "yes" || value == "on") return true;
    if (value == "false" || value == "0" || value == "no" || value == "off") return false;
    throw std::invalid_argument("--" + name + " expects true or false, got \"" + value + "\"");
}

// The table is a std::map, so optionHelp() lists the names in sorted order. Each setter parses or
// checks before it assigns, so a rejected value leaves the field as it was.
const std::map<std::string, Setter>& setters() {
    static const std::map<std::string, Setter> all = {
        {"host", [](ServerConfig& c, const std::string& v) { c.host = v; }},
        {"port", [](ServerConfig& c, const std::string& v) { c.port = static_cast<int>(toInt("port", v, 0, 65535)); }},
        {"data-dir", [](ServerConfig& c, const std::string& v) { c.dataDir = v; }},
        {"database", [](ServerConfig& c, const std::string& v) { c.databasePath = v; }},
        {"public-url", [](ServerConfig& c, const std::string& v) { c.publicUrl = v; }},
        {"quote-url", [](ServerConfig& c, const std::string& v) { c.quoteUrl = v; }},
        {"quote-name", [](ServerConfig& c, const std::string& v) { c.quoteName = v; }},
        {"quote-type", [](ServerConfig& c, const std::string& v) { c.quoteType = v; }},
        {"universe",
         [](ServerConfig& c, const std::string& v) {
             if (v != "engine" && v != "static") throw std::invalid_argument("--universe expects engine or static");
             c.universe = v;
         }},
        {"quote-refresh-seconds",
         [](ServerConfig& c, const std::string& v) {
             c.quoteRefreshSeconds = static_cast<int>(toInt("quote-refresh-seconds", v, 1, 3600));
         }},
        {"threads", [](ServerConfig& c, const std::string& v) { c.threads = static_cast<int>(toInt("threads", v, 1, 4096)); }},
        {"database-connections",
         [](ServerConfig& c, const std::string& v) {
             c.databaseConnections = static_cast<int>(toInt("database-connections", v, 1, 256));
         }},
        {"max-body-bytes",
         [](ServerConfig& c, const std::string& v) {
             // The range runs from 1 KiB to 1 GiB (1 << 30 bytes).
             c.maxBodyBytes = static_cast<size_t>(toInt("max-body-bytes", v, 1024, 1LL << 30));
         }},
        {"max-commands",
         [](ServerConfig& c, const std::string& v) {
             c.maxCommandsPerRequest = static_cast<size_t>(toInt("max-commands", v, 1, 1000000));
         }},
        {"keep-alive-max-count",
         [](ServerConfig& c, const std::string& v) {
             c.keepAliveMaxCount = static_cast<int>(toInt("keep-alive-max-count", v, 1, 1000000000));
         }},
        {"keep-alive-timeout-seconds",
         [](ServerConfig& c, const std::string& v) {
             c.keepAliveTimeoutSeconds = static_cast<int>(toInt("keep-alive-timeout-seconds", v, 1, 3600));
         }},
        {"listen-backlog",
         [](ServerConfig& c, const std::string& v) {
             c.listenBacklog = static_cast<int>(toInt("listen-backlog", v, 1, 65535));
         }},
        {"max-connections",
         [](ServerConfig& c, const std::string& v) {
             c.maxConnections = static_cast<int>(toInt("max-connections", v, 1, 100000));
         }},
        {"request-timeout-seconds",
         [](ServerConfig& c, const std::string& v) {
             c.requestTimeoutSeconds = static_cast<int>(toInt("request-timeout-seconds", v, 1, 3600));
         }},
        {"session-idle-seconds",
         [](ServerConfig& c, const std::string& v) {
             // At least one minute and at most 365 * 86400 = 31,536,000 seconds.
             c.sessionIdleSeconds = toInt("session-idle-seconds", v, 60, 365LL * 86400);
         }},
        {"activity-flush-seconds",
         [](ServerConfig& c, const std::string& v) {
             c.activityFlushSeconds = toInt("activity-flush-seconds", v, 1, 3600);
         }},
        {"ended-session-retention-days",
         [](ServerConfig& c, const std::string& v) {
             c.endedSessionRetentionDays = toInt("ended-session-retention-days", v, 1, 36500);
         }},
        {"pbkdf2-iterations",
         [](ServerConfig& c, const std::string& v) {
             c.pbkdf2Iterations = static_cast<int>(toInt("pbkdf2-iterations", v, 1000, 10000000));
         }},
        {"lock-after-failures",
         [](ServerConfig& c, const std::string& v) {
             c.lockAfterFailures = static_cast<int>(toInt("lock-after-failures", v, 1, 1000));
         }},
        {"lock-seconds",
         [](ServerConfig& c, const std::string& v) { c.lockSeconds = toInt("lock-seconds", v, 0, 86400 * 30); }},
        {"seed-demo", [](ServerConfig& c, const std::string& v) { c.seedDemo = toBool("seed-demo", v); }},
        {"access-log", [](ServerConfig& c, const std::string& v) { c.accessLog = toBool("access-log", v); }},
    };
    return all;
}

// Both the command line and applyJson end here; a name missing from the table throws before its
// value is looked at.
void apply(ServerConfig& config, const std::string& name, const std::string& value) {
    auto it = setters().find(name);
    if (it == setters().end()) throw std::invalid_argument("unknown option --" + name);
    it->second(config, value);
}

}  // namespace

ServerConfig ServerConfig::fromArguments(const std::vector<std::string>& args) {
    std::vector<std::pair<std::string, std::string>> options;
    std::string configFile;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Every argument must start with "--"; a bare word is only accepted as the value directly
        // after a flag.
        if (arg.rfind("--", 0) != 0) throw std::invalid_argument("unexpected argument \"" + arg + "\"");
        std::string name = arg.substr(2);
        std::string value;
        size_t eq = name.find('=');
        if (eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
        } else if (name == "no-demo") {
            name = "seed-demo";
            value = "false";
        } else {
            if (i + 1 >= args.size()) throw std::invalid_argument("option --" + name + " needs a value");
            value = args[++i];
        }
        // The path is held aside rather than applied, so the file's settings come first even when
        // --config appears last; a repeated --config keeps the last path.
        if (name == "config") {
            configFile = value;
        } else {
            options.emplace_back(name, value);
        }
    }
    ServerConfig config;
    if (!configFile.empty()) {
        std::ifstream in(configFile, std::ios::binary);
        if (!in) throw std::invalid_argument("cannot read configuration file " + configFile);
        std::stringstream text;
        text << in.rdbuf();
        config.applyJson(text.str());
    }
    // Command-line values override the file: a file port of 9000 with --port 9100 ends at 9100.
    for (const auto& [name, value] : options) apply(config, name, value);
    config.finish();
    return config;
}

void ServerConfig::applyJson(const std::string& jsonText) {
    // The third argument (false) makes parse return a discarded value instead of throwing on
    // malformed text.
    auto json = nlohmann::json::parse(jsonText, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        throw std::invalid_argument("configuration file is not a JSON object");
    }
    for (auto it = json.begin(); it != json.end(); ++it) {
        std::string name = it.key();
        // The key session_idle_seconds becomes session-idle-seconds, and keys already written with
        // dashes pass unchanged. A "config" key is not in the setter table, so it is rejected.
        for (char& c : name) {
            if (c == '_') c = '-';
        }
        std::string value;
        if (it->is_string()) {
            value = it->get<std::string>();
        } else if (it->is_boolean()) {
            value = it->get<bool>() ? "true" : "false";
        } else if (it->is_number_integer()) {
            value = std::to_string(it->get<long long>());
        } else {
            // Floating-point numbers, null, arrays and objects all end here.
            throw std::invalid_argument("configuration value of \"" + it.key() + "\" must be text, integer or boolean");
        }
        apply(*this, name, value);
    }
}

void ServerConfig::finish() {
    if (dataDir.empty()) dataDir = defaultDataDir();
    if (databasePath.empty()) databasePath = dataDir + "/backoffice.db";
    while (!publicUrl.empty() && publicUrl.back() == '/') publicUrl.pop_back();
}

// An empty environment variable counts as unset; with neither variable set, the directory is
// relative to the working directory.
std::string ServerConfig::defaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg) return std::string(xdg) + "/tavik-backoffice";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::string(home) + "/.local/share/tavik-backoffice";
    return "backoffice-data";
}

std::string ServerConfig::baseUrl(int boundPort) const {
    if (!publicUrl.empty()) return publicUrl;
    std::string h = host;
    if (h == "0.0.0.0" || h.empty()) h = "127.0.0.1";
    if (h == "::") h = "[::1]";
    return "http://" + h + ":" + std::to_string(boundPort);
}

// Lists only the names in the setter table, so --config and --no-demo do not appear.
std::string ServerConfig::optionHelp() {
    std::string out;
    for (const auto& entry : setters()) out += "  --" + entry.first + "\n";
    return out;
}

}  // namespace backoffice
