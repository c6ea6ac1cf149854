// Login, heartbeat, sessions, user actions and formula rights over HTTP.
#include "TestServer.h"

#include "ActionStore.h"
#include "FormulaCatalogue.h"
#include "SqliteDatabase.h"
#include "SqliteStatement.h"
#include "UserStore.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

namespace backoffice::test {
namespace {

TEST(LoginTest, DemoAccountLogsInWithEverythingTheTerminalReads) {
    TestServer server;
    Reply reply = server.login("demo", "demo123");
    ASSERT_EQ(reply.status, 200);
    const auto& j = reply.json;
    EXPECT_EQ(j["result"], "true");
    // Start-up reads "user.sessionId", the base service "sessionId": both
    // must carry the session.
    ASSERT_TRUE(j["sessionId"].is_string());
    EXPECT_EQ(j["sessionId"].get<std::string>().size(), 64u);
    EXPECT_EQ(j["user"]["sessionId"], j["sessionId"]);
    EXPECT_EQ(j["user"]["sid"], j["sessionId"]);
    // The user id and the session id are different tokens. Watch-list and formula calls take the
    // user id. Heartbeat, logout and action uploads take the session id.
    EXPECT_EQ(j["user"]["id"].get<std::string>().size(), 32u);
    EXPECT_NE(j["user"]["id"], j["user"]["sid"]);
    EXPECT_EQ(j["user"]["endDate"], "2099-12-31");
    ASSERT_TRUE(j["menus"].is_array());
    EXPECT_FALSE(j["menus"].empty());
    EXPECT_NE(j["menus"][0]["flag"].get<std::string>().find("app://"), std::string::npos);

    std::set<std::string> granted;
    for (const auto& p : j["permission"]) {
        EXPECT_EQ(p["end_date"], "2099-12-31");
        granted.insert(p["function_id"].get<std::string>());
    }
    // Streaming the id after a failed check names the missing formula in the test output.
    for (const auto& f : FormulaCatalogue::formulas()) EXPECT_TRUE(granted.count(f.functionId)) << f.functionId;
    EXPECT_TRUE(granted.count("PNT-HJHJ"));
}

// A login's slow password hash holds no pooled database connection: with a
// pool of one, a heartbeat is answered while a login waits inside its check.
TEST(LoginTest, HashingHoldsNoPooledConnection) {
    // With a single pooled connection, a login that held it through the password check would
    // starve the heartbeat below. The test would then hang rather than fail.
    TestServer server([](ServerConfig& c) { c.databaseConnections = 1; });
    const Login first = server.loginOk("demo", "demo123");

    std::mutex mutex;
    std::condition_variable changed;
    bool inside = false, release = false;
    // The observer runs inside the hasher's check. It flags that a check has started, then parks
    // that login there until release is set.
    server.server().passwordHasher().setCheckObserver([&] {
        std::unique_lock<std::mutex> lock(mutex);
        inside = true;
        changed.notify_all();
        changed.wait(lock, [&] { return release; });
    });
    std::thread login([&] {
        httplib::Client client("127.0.0.1", server.port());
        // A long read timeout keeps this client from giving up while its login sits parked in the
        // observer.
        client.set_read_timeout(60, 0);
        // The test relies on the check running even for an unknown name, since the main thread
        // waits for the observer to fire.
        client.Post("/api/login", "username=nobody&password=wrong1&pcid=CPU-TEST&menu=v2",
                    "application/x-www-form-urlencoded");
    });
    {
        std::unique_lock<std::mutex> lock(mutex);
        // Waiting on the flag makes sure the heartbeat is sent while the login is inside the
        // hasher, not before it gets there.
        changed.wait(lock, [&] { return inside; });
    }
    Reply beat = server.get("/api/heartbeat", {{"user_id", first.sessionId}, {"pcid", "CPU-TEST"}});
    {
        // Release is set under the mutex so the parked observer cannot miss it between testing its
        // predicate and starting to wait.
        std::lock_guard<std::mutex> lock(mutex);
        release = true;
    }
    changed.notify_all();
    login.join();
    // The observer captures this test's locals by reference, so it is cleared before they go out
    // of scope.
    server.server().passwordHasher().setCheckObserver({});
    EXPECT_EQ(beat.status, 200);
    EXPECT_EQ(beat.json.value("result", ""), "true") << beat.body;
}

// Every refusal is still HTTP 200, with result "false", a message for the user and no session id.
// An unknown name gets the same message as a wrong password, and the name match is case-sensitive,
// as the uppercase DEMO case shows.
TEST(LoginTest, FailuresAnswerFalseWithATextForTheUser) {
    TestServer server;
    // The test clock stands on lastday's end date, so "expired" ended the day before and "lastday"
    // ends today.
    server.addUser("expired", "secret1", "2024-03-14");
    server.addUser("lastday", "secret1", "2024-03-15");
    server.addUser("closed", "secret1");
    ASSERT_EQ(server.admin({"user-disable", "closed"}), 0);
    struct Case {
        const char* name;
        const char* password;
        const char* info;
    };
    const Case cases[] = {
        {"demo", "wrong", "用户名或密码错误"},
        {"nobody", "demo123", "用户名或密码错误"},
        {"", "demo123", "用户名和密码不能为空"},
        {"demo", "", "用户名和密码不能为空"},
        {"expired", "secret1", "账号已于 2024-03-14 到期，请联系客服续费"},
        {"closed", "secret1", "账号已停用，请联系客服"},
        {"DEMO", "demo123", "用户名或密码错误"},
    };
    for (const Case& c : cases) {
        Reply reply = server.login(c.name, c.password);
        EXPECT_EQ(reply.status, 200) << c.name;
        EXPECT_EQ(reply.json.value("result", ""), "false") << c.name;
        EXPECT_EQ(reply.json.value("info", ""), c.info) << c.name;
        EXPECT_FALSE(reply.json.contains("sessionId")) << c.name;
    }
    // An account is valid through its end date.
    server.loginOk("lastday", "secret1");
}

// Three failures with lockAfterFailures at 3 lock the account. The right password is then refused
// with a message naming 5 minutes, which is the 300 lock seconds divided by 60.
TEST(LoginTest, RepeatedFailuresLockTheAccountForAWhile) {
    TestServer server([](ServerConfig& c) {
        c.lockAfterFailures = 3;
        c.lockSeconds = 300;
    });
    for (int i = 0; i < 3; ++i) server.login("demo", "guess" + std::to_string(i));
    Reply locked = server.login("demo", "demo123");
    EXPECT_EQ(locked.json.value("result", ""), "false");
    EXPECT_EQ(locked.json.value("info", ""), "登录失败次数过多，请 5 分钟后再试");
    // 301 seconds takes the clock one second past the 300-second lock.
    server.clock().advance(301);
    server.loginOk("demo", "demo123");
    // A success clears the count: two more failures do not lock.
    server.login("demo", "x");
    server.login("demo", "y");
    server.loginOk("demo", "demo123");
}

TEST(LoginTest, FormFieldsAreDecodedAndJsonBodiesAccepted) {
    TestServer server;
    // The name is not ASCII, and the password holds &, =, + and %, which form encoding treats as a
    // separator, a space or an escape. A match shows the fields are decoded exactly once.
    server.addUser("张三", "p&ss=w+rd%");
    server.loginOk("张三", "p&ss=w+rd%");
    // The same route reads a JSON body. A body cut off mid-object is refused with 400 and code
    // 1002, rather than being read as empty fields.
    Reply json = server.postJson("/api/login", {}, R"({"username":"demo","password":"demo123","menu":"v2"})");
    EXPECT_EQ(json.json.value("result", ""), "true");
    Reply malformed = server.postJson("/api/login", {}, R"({"username":"demo",)");
    EXPECT_EQ(malformed.status, 400);
    EXPECT_EQ(malformed.json.value("code", ""), "1002");
}

TEST(HeartbeatTest, LiveSessionAnswersTrue) {
    TestServer server;
    Login login = server.loginOk("demo", "demo123");
    Reply beat = server.get("/api/heartbeat", {{"user_id", login.sessionId}, {"pcid", "CPU-TEST"}});
    EXPECT_EQ(beat.status, 200);
    EXPECT_EQ(beat.json["result"], "true");
}

TEST(HeartbeatTest, EndedSessionsAnswerFalseWithTheReason) {
    TestServer server;
    Login first = server.loginOk("demo", "demo123");
    // A second login to the same account replaces the first session. The first then answers
    // "false" with the replaced-session message, while the second stays live.
    Login second = server.loginOk("demo", "demo123");
    Reply replaced = server.get("/api/heartbeat", {{"user_id", first.sessionId}});
    EXPECT_EQ(replaced.status, 200);
    EXPECT_EQ(replaced.json["result"], "false");
    EXPECT_EQ(replaced.json["msg"], "您的账号已在其他地方登录，点击确定退出！");
    EXPECT_EQ(server.get("/api/heartbeat", {{"user_id", second.sessionId}}).json["result"], "true");

    // Ending by user name ends the surviving session, and its heartbeat then reports that an
    // administrator ended it.
    ASSERT_EQ(server.admin({"session-end", "--user", "demo"}), 0);
    Reply ended = server.get("/api/heartbeat", {{"user_id", second.sessionId}});
    EXPECT_EQ(ended.json["result"], "false");
    EXPECT_EQ(ended.json["msg"], "您的登录已被管理员终止，点击确定退出！");
}

TEST(HeartbeatTest, IdleSessionsExpireAndHeartbeatsKeepThemAlive) {
    // With a 120-second idle limit, each 100-second step stays inside the limit. The six steps
    // cover 600 seconds, so only the heartbeats keep the session alive.
    TestServer server([](ServerConfig& c) { c.sessionIdleSeconds = 120; });
    Login login = server.loginOk("demo", "demo123");
    for (int i = 0; i < 6; ++i) {
        server.clock().advance(100);
        ASSERT_EQ(server.get("/api/heartbeat", {{"user_id", login.sessionId}}).json["result"], "true") << i;
    }
    // Buffered times reach the database and still count after the flush.
    server.server().flushActivity();
    // These 100 seconds are measured from the last heartbeat time, which now comes from the
    // database, so the session is still live.
    server.clock().advance(100);
    EXPECT_EQ(server.get("/api/heartbeat", {{"user_id", login.sessionId}}).json["result"], "true");
    // 121 seconds without a heartbeat is one second past the 120-second limit.
    server.clock().advance(121);
    Reply expired = server.get("/api/heartbeat", {{"user_id", login.sessionId}});
    EXPECT_EQ(expired.json["result"], "false");
    EXPECT_EQ(expired.json["msg"], "登录已超时，请重新登录！");
}

TEST(HeartbeatTest, AccountClosedWhileLoggedInEndsTheSession) {
    TestServer server;
    Login login = server.loginOk("demo", "demo123");
    // Setting the end date to the test clock's own day leaves the session valid for the rest of
    // that day. Advancing 86400 seconds moves into the next day, past the end date.
    ASSERT_EQ(server.admin({"user-end-date", "demo", "2024-03-15"}), 0);
    EXPECT_EQ(server.get("/api/heartbeat", {{"user_id", login.sessionId}}).json["result"], "true");
    server.clock().advance(86400);
    Reply reply = server.get("/api/heartbeat", {{"user_id", login.sessionId}});
    EXPECT_EQ(reply.json["result"], "false");
    EXPECT_EQ(reply.json["msg"], "账号已停用或已到期，点击确定退出！");
}

TEST(HeartbeatTest, TokensThatAreNotLiveSessionsAnswerFalse) {
    TestServer server;
    Login login = server.loginOk("demo", "demo123");
    // Each token is refused the same way: a session-length run of zeros, the user id (which is not
    // a session id), a one-character string, text that would change a query if pasted into SQL,
    // and the real session id with its last character replaced.
    for (std::string token : {std::string(64, '0'), login.userId, std::string("1"), std::string("' OR 1=1 --"),
                              login.sessionId.substr(0, 63) + "g"}) {
        Reply reply = server.get("/api/heartbeat", {{"user_id", token}});
        EXPECT_EQ(reply.status, 200) << token;
        EXPECT_EQ(reply.json["result"], "false") << token;
        EXPECT_EQ(reply.json["msg"], "登录信息无效，请重新登录！") << token;
    }
    // Leaving out user_id is a malformed request, answered with 400 and code 1001. An unknown
    // token, by contrast, gets a normal 200 answer.
    Reply missing = server.get("/api/heartbeat");
    EXPECT_EQ(missing.status, 400);
    EXPECT_EQ(missing.json["code"], "1001");
}

TEST(LogoutTest, EndsOnlyTheCallersSession) {
    TestServer server;
    Login login = server.loginOk("demo", "demo123");
    // Logout takes the session id and answers code "0000". That session's heartbeat then reports
    // the logout.
    EXPECT_EQ(server.postForm("/api/logout", {{"user_id", login.sessionId}}).json["code"], "0000");
    Reply reply = server.get("/api/heartbeat", {{"user_id", login.sessionId}});
    EXPECT_EQ(reply.json["msg"], "您已退出登录，点击确定退出！");
}

// Routes keyed by the user id accept it only while a live session of that user exists. After
// logout, idle expiry or a password change, they answer 403 with code 1003.
TEST(UserIdTest, ActsOnlyWhileTheUserHasALiveSession) {
    TestServer server;
    auto watchList = [&](const std::string& userId) {
        return server.get("/api/mystock", {{"user_id", userId}, {"cmd", "get"}});
    };
    auto formula = [&](const std::string& userId) { return server.get("/api/formula", {{"user_id", userId}}); };

    Login first = server.loginOk("demo", "demo123");
    EXPECT_EQ(watchList(first.userId).status, 200);
    EXPECT_EQ(formula(first.userId).status, 200);
    server.postForm("/api/logout", {{"user_id", first.sessionId}});
    for (const Reply& reply : {watchList(first.userId), formula(first.userId)}) {
        EXPECT_EQ(reply.status, 403);
        EXPECT_EQ(reply.json["code"], "1003");
    }

    // Idle past the limit, a session no longer vouches for the id.
    Login second = server.loginOk("demo", "demo123");
    EXPECT_EQ(watchList(second.userId).status, 200);
    // 1801 seconds with no heartbeat passes the server's default idle limit, so the session lapses
    // and the id is refused.
    server.clock().advance(1801);
    EXPECT_EQ(watchList(second.userId).status, 403);

    // A password change ends the live sessions, and with them the id.
    Login third = server.loginOk("demo", "demo123");
    EXPECT_EQ(watchList(third.userId).status, 200);
    // The password change ends the live session, and the heartbeat names the change as the reason.
    // A fresh login with the new password makes the id usable again.
    ASSERT_EQ(server.admin({"passwd", "demo", "--password", "changed1"}), 0);
    EXPECT_EQ(server.get("/api/heartbeat", {{"user_id", third.sessionId}}).json["msg"], "密码已修改，请重新登录！");
    EXPECT_EQ(watchList(third.userId).status, 403);
    EXPECT_EQ(watchList(server.loginOk("demo", "changed1").userId).status, 200);
}

TEST(UserActionTest, UploadedActionsAreStoredForTheSessionsUser) {
    TestServer server;
    Login login = server.loginOk("demo", "demo123");
    // A batch is a JSON array of objects, each with do_action, remark and create_time.
    std::string body = R"([{"do_action":"LOGIN","remark":"tavik_winpc_tax1_1.000006","create_time":"2024-03-15 09:59:58"},
                           {"do_action":"CND","remark":"TS-001|33|a","create_time":"2024-03-15 10:00:01"}])";
    Reply reply = server.postJson("/api/user_action", {{"user_id", login.sessionId}}, body);
    ASSERT_EQ(reply.status, 200) << reply.body;
    EXPECT_EQ(reply.json["result"]["accepted"], 2);

    SqliteDatabase db(server.databasePath());
    auto user = UserStore(db).findByName("demo");
    // recent returns up to ten of the user's entries, with the later-created CND entry first.
    auto recent = ActionStore(db).recent(user->id, 10);
    ASSERT_EQ(recent.size(), 2u);
    EXPECT_EQ(recent[0]["do_action"], "CND");
    EXPECT_EQ(recent[1]["remark"], "tavik_winpc_tax1_1.000006");
}

TEST(UserActionTest, BadBatchesAndDeadSessionsStoreNothing) {
    TestServer server;
    Login login = server.loginOk("demo", "demo123");
    // The bad bodies are an object instead of an array, an array whose second item has an empty
    // do_action and no remark, a create_time that is not a date, and truncated JSON. Each must get
    // 400 and a non-empty msg.
    const char* bad[] = {
        R"({"do_action":"LOGIN"})",
        R"([{"do_action":"LOGIN","remark":"","create_time":"2024-03-15 09:59:58"},{"do_action":"","create_time":"2024-03-15 09:59:58"}])",
        R"([{"do_action":"LOGIN","remark":"","create_time":"yesterday"}])",
        R"([{"do_action":"LOGIN","remark":"",)",
    };
    for (const char* body : bad) {
        Reply reply = server.postJson("/api/user_action", {{"user_id", login.sessionId}}, body);
        EXPECT_EQ(reply.status, 400) << body;
        EXPECT_NE(reply.json.value("msg", ""), "") << body;
    }
    // The user id is not a session id, so this otherwise valid upload gets 403.
    Reply foreign = server.postJson("/api/user_action", {{"user_id", login.userId}},
                                    R"([{"do_action":"LOGIN","remark":"","create_time":"2024-03-15 09:59:58"}])");
    EXPECT_EQ(foreign.status, 403);
    SqliteDatabase db(server.databasePath());
    // Counting rows straight from the database shows nothing was stored, not even the valid first
    // item of the second bad batch. A batch is therefore taken whole or not at all.
    SqliteStatement count(db, "SELECT COUNT(*) FROM user_actions");
    count.step();
    EXPECT_EQ(count.columnInt(0), 0);
}

TEST(FormulaTest, ListsEveryBuiltInFormulaWithTheUsersRight) {
    TestServer server;
    server.addUser("basic", "secret1");
    // FML-ZEQ runs until after the test clock's day, while FML-LC ended the day before it. So only
    // FML-ZEQ counts as granted, though FML-LC still reports its end date.
    ASSERT_EQ(server.admin({"grant", "basic", "FML-ZEQ", "2024-12-31"}), 0);
    ASSERT_EQ(server.admin({"grant", "basic", "FML-LC", "2024-03-14"}), 0);
    Login login = server.loginOk("basic", "secret1");
    Reply reply = server.get("/api/formula", {{"user_id", login.userId}});
    ASSERT_EQ(reply.status, 200);
    // Every catalogue formula is listed, held or not, each with a granted flag.
    ASSERT_EQ(reply.json["result"].size(), FormulaCatalogue::formulas().size());
    for (const auto& f : reply.json["result"]) {
        std::string id = f["function_id"];
        bool expected = id == "FML-ZEQ";
        EXPECT_EQ(f["granted"].get<bool>(), expected) << f["name"];
        if (id == "FML-LC") EXPECT_EQ(f["end_date"], "2024-03-14");
    }
    // The formula route takes the user id, so the session id is refused here.
    EXPECT_EQ(server.get("/api/formula", {{"user_id", login.sessionId}}).status, 403);
}

TEST(PermissionTest, RevokedRightsAreSentAsExpiredAtTheNextLogin) {
    TestServer server;
    // A plain revoke keeps the right but dates it to yesterday, while --delete removes it
    // entirely. So PNT-HJHJ is absent, and FML-ZEQ is sent with a past end date.
    ASSERT_EQ(server.admin({"revoke", "demo", "FML-ZEQ"}), 0);
    ASSERT_EQ(server.admin({"revoke", "demo", "PNT-HJHJ", "--delete"}), 0);
    Login login = server.loginOk("demo", "demo123");
    bool sawZeq = false;
    for (const auto& p : login.reply["permission"]) {
        EXPECT_NE(p["function_id"], "PNT-HJHJ");
        if (p["function_id"] == "FML-ZEQ") {
            sawZeq = true;
            // The admin tool works on the wall clock, not the test clock.
            EXPECT_EQ(p["end_date"], Clock::formatDate(SystemClock().now() - 86400));
        }
    }
    // The loop alone would pass if FML-ZEQ were missing; this check requires it to be sent.
    EXPECT_TRUE(sawZeq);
}

}  // namespace
}  // namespace backoffice::test
