// Saved stock-picking strategies over HTTP: a round trip that follows the
// account to a second login, the right each saved strategy carries, edits,
// isolation between users and hostile input.
#include "TestServer.h"

#include <gtest/gtest.h>

namespace backoffice::test {
namespace {

// One path serves all three operations: listing is a GET, while saving and deleting are POSTs told
// apart by the cmd query parameter.
const char* const kPath = "/pages/condition_stock/strategies";

// The shape the picking tool sends: conditions on formula outputs and
// fields, joined with AND.
const char* const kMacdCross = R"({"name": "MACD金叉放量", "definition": {"join": "all", "conditions": [
    {"left": {"formula": "MACD", "output": "DIF"}, "op": "crosses_above", "right": {"formula": "MACD", "output": "DEA"}},
    {"left": {"formula": "KDJ", "output": "J"}, "op": "<", "right": {"number": 20}},
    {"left": {"field": "volume_ratio"}, "op": ">", "right": {"number": 2}}]}})";

// Each test builds its own TestServer and so starts from a fresh database, so strategies saved in
// one test never show up in another.
class StrategyApiTest : public ::testing::Test {
protected:
    Reply list(const std::string& userId) { return server.get(kPath, {{"user_id", userId}}); }
    Reply save(const std::string& userId, const std::string& body) {
        return server.postJson(kPath, {{"user_id", userId}, {"cmd", "save"}}, body);
    }
    // The id travels in the query string and the body stays empty.
    Reply remove(const std::string& userId, const std::string& id) {
        return server.postJson(kPath, {{"user_id", userId}, {"cmd", "delete"}, {"id", id}}, "");
    }
    // Looks only at the permission list carried in that login's reply, so it shows the rights as
    // they were at that login. A right granted or withdrawn later shows up only after logging in
    // again.
    static bool holdsRight(const Login& login, const std::string& functionId) {
        for (const auto& p : login.reply["permission"]) {
            if (p.value("function_id", "") == functionId) return true;
        }
        return false;
    }

    TestServer server;
};

TEST_F(StrategyApiTest, ASavedStrategyFollowsTheAccountToTheNextLogin) {
    Login first = server.loginOk("demo", "demo123");
    Reply saved = save(first.userId, kMacdCross);
    ASSERT_EQ(saved.status, 200) << saved.body;
    const std::string id = saved.json["result"]["id"];
    // rfind from position 0 returns 0 only when the id starts with TS-, so this checks the prefix.
    EXPECT_EQ(id.rfind("TS-", 0), 0u) << id;

    // Listing under the user id from a second login shows that the strategy belongs to the account
    // and not to the login that saved it.
    Login second = server.loginOk("demo", "demo123");  // another machine
    Reply listed = list(second.userId);
    ASSERT_EQ(listed.status, 200) << listed.body;
    ASSERT_EQ(listed.json["result"].size(), 1u);
    EXPECT_EQ(listed.json["result"][0]["id"], id);
    EXPECT_EQ(listed.json["result"][0]["name"], "MACD金叉放量");
    EXPECT_EQ(listed.json["result"][0]["definition"], nlohmann::json::parse(kMacdCross)["definition"]);
    // Each saved strategy brings a right named CND- followed by its id into the permission list of
    // the next login.
    EXPECT_TRUE(holdsRight(second, "CND-" + id)) << second.reply.dump();

    // Saved again under its id: renamed in place.
    Reply renamed = save(second.userId, R"({"id": ")" + id + R"(", "name": "金叉", "definition": {"join": "any"}})");
    ASSERT_EQ(renamed.status, 200) << renamed.body;
    listed = list(second.userId);
    // Still one entry: saving with an existing id replaced the strategy instead of adding a second
    // one.
    ASSERT_EQ(listed.json["result"].size(), 1u);
    EXPECT_EQ(listed.json["result"][0]["name"], "金叉");

    ASSERT_EQ(remove(second.userId, id).status, 200);
    EXPECT_TRUE(list(second.userId).json["result"].empty());
    // A fresh login is needed here because holdsRight reads the permission list of a login reply,
    // and the earlier replies were taken before the deletion.
    EXPECT_FALSE(holdsRight(server.loginOk("demo", "demo123"), "CND-" + id));
}

TEST_F(StrategyApiTest, AnotherUserNeitherSeesNorChangesTheStrategies) {
    server.addUser("lee", "lee-pass-1");
    Login demo = server.loginOk("demo", "demo123");
    Login lee = server.loginOk("lee", "lee-pass-1");
    const std::string id = save(demo.userId, kMacdCross).json["result"]["id"];

    EXPECT_TRUE(list(lee.userId).json["result"].empty());
    // Another user's id is answered 404, the same as an id that does not exist.
    EXPECT_EQ(remove(lee.userId, id).status, 404);
    EXPECT_EQ(save(lee.userId, R"({"id": ")" + id + R"(", "name": "x", "definition": {}})").status, 404);
    EXPECT_EQ(save(lee.userId, kMacdCross).status, 200) << "names are unique per user only";
    EXPECT_EQ(list(demo.userId).json["result"].size(), 1u);
    // An unknown user id is refused outright with 403 and is not given an empty list.
    EXPECT_EQ(list("no-such-user").status, 403);
}

TEST_F(StrategyApiTest, BadRequestsChangeNothing) {
    Login login = server.loginOk("demo", "demo123");
    // This first save takes the name in kMacdCross, which the 409 case below relies on.
    ASSERT_EQ(save(login.userId, kMacdCross).status, 200);
    // A 20000-character string inside the definition pushes it past the size limit that answers
    // 413.
    const std::string big(20000, 'x');
    // Each case pairs a save body with the status it must get and a label printed on failure. They
    // cover malformed JSON, wrong types, name rules, an unknown id, a taken name and an oversized
    // definition.
    const struct {
        const char* what;
        std::string body;
        int status;
    } cases[] = {
        {"not JSON", "{", 400},
        {"an array", "[]", 400},
        {"no name", R"({"definition": {}})", 400},
        {"an empty name", R"({"name": "", "definition": {}})", 400},
        {"a name of 33 characters", R"({"name": "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三", "definition": {}})", 400},
        {"a definition that is no object", R"({"name": "a", "definition": [1]})", 400},
        {"a numeric id", R"({"id": 1, "name": "a", "definition": {}})", 400},
        {"an id of another form", R"({"id": "TS-01", "name": "a", "definition": {}})", 404},
        {"a name taken", kMacdCross, 409},
        {"a definition too large", R"({"name": "big", "definition": {"x": ")" + big + R"("}})", 413},
    };
    for (const auto& c : cases) EXPECT_EQ(save(login.userId, c.body).status, c.status) << c.what;
    // An unknown cmd value gets a 400.
    EXPECT_EQ(server.postJson(kPath, {{"user_id", login.userId}, {"cmd", "drop"}}, "").status, 400);
    EXPECT_EQ(remove(login.userId, "TS-999").status, 404);
    // An id that is not in the TS- form is answered 404 like an unknown id, and is not refused as
    // malformed.
    EXPECT_EQ(remove(login.userId, "7").status, 404);
    // Still exactly one strategy: none of the refused requests added or removed anything.
    EXPECT_EQ(list(login.userId).json["result"].size(), 1u);
}

}  // namespace
}  // namespace backoffice::test
