// Wrong passwords slow down the address that sends them, not the account.
#include "RawClient.h"
#include "TestServer.h"

#include <gtest/gtest.h>

namespace backoffice::test {

namespace {

// Logs in over a connection from `source` (a loopback address) and returns
// the reply's JSON.
nlohmann::json loginFrom(int port, const char* source, const std::string& name, const std::string& password) {
    RawClient client(port, source);
    std::string body = "username=" + name + "&password=" + password;
    client.send("POST /api/login HTTP/1.1\r\nHost: x\r\nConnection: close\r\nContent-Type: "
                "application/x-www-form-urlencoded\r\nContent-Length: " +
                std::to_string(body.size()) + "\r\n\r\n" + body);
    std::string reply = client.readUntilClosed();
    size_t bodyStart = reply.find("\r\n\r\n");
    if (bodyStart == std::string::npos) return nlohmann::json();
    return nlohmann::json::parse(reply.substr(bodyStart + 4), nullptr, false);
}

constexpr const char* kAttacker = "127.0.0.2";
constexpr const char* kOwner = "127.0.0.3";
const std::string kThrottled = "登录失败次数过多，请 5 分钟后再试";
const std::string kWrong = "用户名或密码错误";

}  // namespace

TEST(LoginThrottleTest, GuessingSlowsTheGuesserButNeverLocksOutTheOwner) {
    TestServer server([](ServerConfig& c) {
        c.lockAfterFailures = 3;
        c.lockSeconds = 300;
    });
    for (const char* name : {"demo", "nobody"}) {
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(loginFrom(server.port(), kAttacker, name, "guess" + std::to_string(i)).value("info", ""), kWrong);
        }
        // Existing or not, the name gets the same answer, and the guesser
        // cannot test even the right password for a while.
        EXPECT_EQ(loginFrom(server.port(), kAttacker, name, "demo123").value("info", ""), kThrottled) << name;
    }
    // The owner, from elsewhere, logs in with the right password at once.
    EXPECT_EQ(loginFrom(server.port(), kOwner, "demo", "demo123").value("result", ""), "true");

    // After the wait, one more wrong password does not block again: the
    // guesser has a fresh count, and the right password is then accepted.
    server.clock().advance(301);
    EXPECT_EQ(loginFrom(server.port(), kAttacker, "demo", "wrong").value("info", ""), kWrong);
    EXPECT_EQ(loginFrom(server.port(), kAttacker, "demo", "demo123").value("result", ""), "true");
}

}  // namespace backoffice::test
