// The administration commands against a real database.
#include "TestServer.h"

#include "AdminCommands.h"

#include <gtest/gtest.h>

#include <sstream>

#include <sys/wait.h>
#include <unistd.h>

namespace backoffice::test {
namespace {

// Admin calls return an exit status, 0 on success, and fill out with the command's output when a
// string is given. After passwd the old password fails. Granting the same right again replaces its
// end date, so permissions lists a single tab-separated line.
TEST(AdminCommandsTest, CreateUserSetPasswordAndGrant) {
    TestServer server;
    std::string out;
    ASSERT_EQ(server.admin({"user-add", "trader", "--password", "first-pw", "--end-date", "2025-06-30"}, &out), 0) << out;
    server.loginOk("trader", "first-pw");
    ASSERT_EQ(server.admin({"passwd", "trader", "--password", "second-pw"}), 0);
    EXPECT_EQ(server.login("trader", "first-pw").json["result"], "false");
    Login login = server.loginOk("trader", "second-pw");
    EXPECT_EQ(login.reply["user"]["endDate"], "2025-06-30");
    EXPECT_TRUE(login.reply["permission"].empty());

    ASSERT_EQ(server.admin({"grant", "trader", "FML-LC", "2024-12-31"}), 0);
    ASSERT_EQ(server.admin({"grant", "trader", "FML-LC", "2025-12-31"}), 0);  // re-dates
    ASSERT_EQ(server.admin({"permissions", "trader"}, &out), 0);
    EXPECT_EQ(out, "FML-LC\t2025-12-31\n");
    ASSERT_EQ(server.admin({"user-list"}, &out), 0);
    // user-list shows each account as its name, a tab, then "until" and its end date.
    EXPECT_NE(out.find("trader\tuntil 2025-06-30"), std::string::npos);
}

TEST(AdminCommandsTest, AnotherProcessAddsUsersWhileTheServerRuns) {
    // The program's administration commands run as their own process beside
    // a serving back office; both must keep seeing one database (the WAL
    // file of a database in use by the server must survive the other
    // process).
    TestServer server([](ServerConfig& c) { c.databaseConnections = 4; });
    server.loginOk("demo", "demo123");
    for (const char* name : {"zhang", "li"}) {
        // The child runs the built program rather than this test's code, with a low PBKDF2
        // iteration count to keep hashing short. If execl fails, _exit(127) ends the child without
        // running the test framework's exit handlers.
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::execl(BACKOFFICE_PATH, BACKOFFICE_PATH, "user-add", name, "--password", "secret1", "--database",
                    server.databasePath().c_str(), "--pbkdf2-iterations", "1000", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int status = -1;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // Only a normal exit with status 0 counts. The login that follows shows the running server
        // sees the user the other process wrote.
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << name;
        server.loginOk(name, "secret1");
    }
}

// session-list prints one line per live session, starting with its id and a tab. Ending an already
// ended session returns 1, and with no live sessions the listing is empty.
TEST(AdminCommandsTest, SessionsCanBeListedAndEndedOneByOne) {
    TestServer server;
    Login login = server.loginOk("demo", "demo123");
    std::string out;
    ASSERT_EQ(server.admin({"session-list", "demo"}, &out), 0);
    std::string id = out.substr(0, out.find('\t'));
    ASSERT_FALSE(id.empty());
    ASSERT_EQ(server.admin({"session-end", "--id", id}), 0);
    EXPECT_EQ(server.get("/api/heartbeat", {{"user_id", login.sessionId}}).json["result"], "false");
    EXPECT_EQ(server.admin({"session-end", "--id", id}), 1);  // already ended
    ASSERT_EQ(server.admin({"session-list"}, &out), 0);
    EXPECT_EQ(out, "");
}

TEST(AdminCommandsTest, DisablingEndsSessionsAndRefusesLogin) {
    TestServer server;
    Login login = server.loginOk("demo", "demo123");
    ASSERT_EQ(server.admin({"user-disable", "demo"}), 0);
    EXPECT_EQ(server.get("/api/heartbeat", {{"user_id", login.sessionId}}).json["msg"], "账号已停用或已到期，点击确定退出！");
    EXPECT_EQ(server.login("demo", "demo123").json["info"], "账号已停用，请联系客服");
    ASSERT_EQ(server.admin({"user-enable", "demo"}), 0);
    server.loginOk("demo", "demo123");
}

// Status 1 marks a refused value and 2 a malformed command line, and every case must print
// something. Afterwards user-list has a single line, the seeded demo account, so none of the
// user-add attempts created a user.
TEST(AdminCommandsTest, MistakesAreReportedWithoutChangingAnything) {
    TestServer server;
    struct Case {
        std::vector<std::string> args;
        int status;
    };
    const Case cases[] = {
        {{"user-add", "demo", "--password", "x"}, 1},          // exists
        {{"user-add", "new", "--password", "x", "--end-date", "2024-02-30"}, 1},
        {{"user-add", "a\tb", "--password", "x"}, 1},
        {{"grant", "nobody", "FML-LC", "2025-01-01"}, 1},
        {{"grant", "demo", "FML LC", "2025-01-01"}, 1},
        {{"grant", "demo", "FML-LC"}, 2},
        {{"revoke", "demo", "NOT-HELD"}, 1},
        {{"session-end"}, 2},
        {{"session-end", "--id", "abc"}, 2},
        {{"notice-add", "--type", "banner", "--title", "x"}, 1},
        {{"notice-add", "--type", "popup"}, 1},
        {{"user-add"}, 2},
        {{"frobnicate"}, 2},
        {{"user-list", "--port"}, 2},
    };
    for (const Case& c : cases) {
        std::string out;
        EXPECT_EQ(server.admin(c.args, &out), c.status) << c.args[0] << ": " << out;
        EXPECT_FALSE(out.empty()) << c.args[0];
    }
    std::string users;
    server.admin({"user-list"}, &users);
    EXPECT_EQ(std::count(users.begin(), users.end(), '\n'), 1) << users;
}

TEST(AdminCommandsTest, PasswordFromStandardInput) {
    TestServer server;
    std::istringstream in("piped-pw\n");
    std::ostringstream out, err;
    // AdminCommands is built directly on string streams. The login with piped-pw shows that the
    // trailing newline of the piped input is not part of the password.
    AdminCommands commands(in, out, err);
    ASSERT_EQ(commands.run({"user-add", "piped", "--password-stdin", "--database", server.databasePath(),
                            "--pbkdf2-iterations", "1000"}),
              0)
        << err.str();
    server.loginOk("piped", "piped-pw");
}

}  // namespace
}  // namespace backoffice::test
