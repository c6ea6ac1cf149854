#pragma once

#include "BackOffice.h"
#include "Clock.h"
#include "StaticUniverse.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace backoffice::test {

// A small universe: two indices, five stocks in three industries, one
// security whose name needs HTML escaping.
std::shared_ptr<UniverseSnapshot> makeTestUniverse();

// 2024-03-15 10:00 China time.
constexpr int64_t kTestNow = 1710468000;

struct Reply {
    int status = 0;
    std::string body;
    nlohmann::json json;  // discarded when the body is not JSON
};

struct Login {
    std::string userId;     // "user.id"
    std::string sessionId;  // "user.sid"
    nlohmann::json reply;
};

// A back office on a free loopback port with a fresh database in a private
// temporary directory, the test universe and a manual clock; everything is
// removed when the fixture ends.
class TestServer {
public:
    explicit TestServer(std::function<void(ServerConfig&)> adjust = {},
                        std::shared_ptr<UniverseSnapshot> universe = makeTestUniverse());
    ~TestServer();

    Reply get(const std::string& path, const std::map<std::string, std::string>& query = {});
    Reply postForm(const std::string& path, const std::map<std::string, std::string>& form);
    Reply postJson(const std::string& path, const std::map<std::string, std::string>& query, const std::string& body);

    Reply login(const std::string& name, const std::string& password);
    // Logs in and fails the test unless it succeeds.
    Login loginOk(const std::string& name, const std::string& password);
    // Creates a user directly in the database.
    void addUser(const std::string& name, const std::string& password, const std::string& endDate = "2099-12-31");
    // Runs an admin command against this server's database.
    int admin(std::vector<std::string> args, std::string* out = nullptr);

    std::string databasePath() const { return config_.databasePath; }
    const std::filesystem::path& dataDir() const { return root_; }
    ManualClock& clock() { return *clock_; }
    BackOffice& server() { return *server_; }
    int port() const { return port_; }
    static std::string query(const std::map<std::string, std::string>& params);

private:
    Reply send(httplib::Result result);

    std::filesystem::path root_;
    ServerConfig config_;
    std::shared_ptr<ManualClock> clock_;
    std::unique_ptr<BackOffice> server_;
    std::unique_ptr<httplib::Client> client_;
    int port_ = 0;
};

}  // namespace backoffice::test
