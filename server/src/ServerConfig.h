#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace backoffice {

// Every setting of the server, with its default. Command-line options use
// the same names with dashes ("--session-idle-seconds 600"); a JSON file
// given with --config uses them with underscores.
struct ServerConfig {
    std::string host = "127.0.0.1";
    int port = 8600;  // 0 picks a free port
    std::string dataDir;       // default: see defaultDataDir()
    std::string databasePath;  // default: <data dir>/backoffice.db
    std::string publicUrl;     // default: http://<host>:<port>

    // The exchange the terminal connects to, handed out as "url.quote" and
    // used by the server itself to learn the universe.
    std::string quoteUrl = "sim://local?seed=1&clock=demo";
    std::string quoteName = "模拟行情";
    std::string quoteType = "sim";
    std::string universe = "engine";  // "engine" or "static"
    int quoteRefreshSeconds = 3;

    int threads = 256;
    int databaseConnections = 8;
    size_t maxBodyBytes = 1024 * 1024;
    size_t maxCommandsPerRequest = 1000;
    int keepAliveMaxCount = 10000;
    int keepAliveTimeoutSeconds = 5;
    int listenBacklog = 1024;
    // Open connections at most; more are closed at once. Waiting connections
    // hold no worker thread, only their buffered bytes.
    int maxConnections = 1000;
    // A request's head and body must have arrived this long after its
    // first byte, or the connection is closed.
    int requestTimeoutSeconds = 10;

    int64_t sessionIdleSeconds = 1800;
    int64_t activityFlushSeconds = 5;
    int64_t endedSessionRetentionDays = 30;
    int pbkdf2Iterations = 120000;
    int lockAfterFailures = 5;
    int64_t lockSeconds = 300;

    bool seedDemo = true;
    bool accessLog = false;

    // Parses "--name value" and "--name=value" pairs (and --config FILE,
    // applied first so that later options win). Throws std::invalid_argument
    // with a readable message on an unknown option or a bad value.
    static ServerConfig fromArguments(const std::vector<std::string>& args);
    // Applies a JSON object of settings. Throws std::invalid_argument.
    void applyJson(const std::string& jsonText);
    // Fills the defaults that depend on other settings.
    void finish();

    static std::string defaultDataDir();
    std::string baseUrl(int boundPort) const;
    static std::string optionHelp();
};

}  // namespace backoffice
