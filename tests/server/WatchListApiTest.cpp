// Watch-list get and update over HTTP: the first-login flow, every command,
// isolation between users, hostile input and all-or-nothing batches.
#include "TestServer.h"

#include <gtest/gtest.h>

#include <optional>

namespace backoffice::test {
namespace {

// Builds the batch a first login sends: ten RENAME commands for groups 1 to 10, named 自选股1 to
// 自选股10. A RENAME of an absent group creates it, so on an empty account this makes ten empty
// groups.
std::string tenGroupsBatch() {
    nlohmann::json batch = nlohmann::json::array();
    for (int n = 1; n <= 10; ++n) {
        // The terminal's first login sends group_id as a number.
        batch.push_back({{"cmd", "RENAME"}, {"group_id", n}, {"group_name", "自选股" + std::to_string(n)}});
    }
    return batch.dump();
}

// Builds one watch-list command. The market is JSON so tests can send it as text or as a number,
// and a missing groupName is sent as an explicit null instead of being left out.
nlohmann::json command(const char* cmd, const char* code, const nlohmann::json& market, const char* groupId,
                       const char* groupName = nullptr) {
    nlohmann::json c = {{"cmd", cmd}, {"code", {{"code", code}, {"market_id", market}}}, {"group_id", groupId}};
    c["group_name"] = groupName ? nlohmann::json(groupName) : nlohmann::json(nullptr);
    return c;
}

// Every test gets a fresh server, so each account starts with no groups.
class WatchListTest : public ::testing::Test {
protected:
    Reply getLists(const std::string& userId) { return server.get("/api/mystock", {{"user_id", userId}, {"cmd", "get"}}); }
    Reply update(const std::string& userId, const std::string& body) {
        return server.postJson("/api/mystock", {{"user_id", userId}, {"cmd", "update"}}, body);
    }
    // Records a non-200 status as a failure but still returns whatever the result field holds.
    nlohmann::json groupsOf(const std::string& userId) {
        Reply r = getLists(userId);
        EXPECT_EQ(r.status, 200) << r.body;
        return r.json["result"];
    }
    // Flattens a group into code/market strings. get<std::string> requires market_id to come back
    // as text, even for commands that sent it as a number.
    std::vector<std::string> codesOf(const nlohmann::json& group) {
        std::vector<std::string> out;
        for (const auto& c : group["codes"]) out.push_back(c["code"].get<std::string>() + "/" + c["market_id"].get<std::string>());
        return out;
    }

    TestServer server;
};

TEST_F(WatchListTest, FirstLoginFindsNothingThenCreatesTenGroups) {
    Login login = server.loginOk("demo", "demo123");
    Reply first = getLists(login.userId);
    ASSERT_EQ(first.status, 200);
    // 0000 is the success code, and an account with no groups gets an empty array, not null.
    EXPECT_EQ(first.json["code"], "0000");
    EXPECT_TRUE(first.json["result"].is_array());
    EXPECT_TRUE(first.json["result"].empty());

    Reply created = update(login.userId, tenGroupsBatch());
    ASSERT_EQ(created.status, 200) << created.body;
    EXPECT_EQ(created.json["code"], "0000");

    auto groups = groupsOf(login.userId);
    ASSERT_EQ(groups.size(), 10u);
    for (int n = 1; n <= 10; ++n) {
        // Ids sent as numbers come back as strings, in the order the groups were created.
        EXPECT_EQ(groups[n - 1]["group_id"], std::to_string(n));
        EXPECT_EQ(groups[n - 1]["group_name"], "自选股" + std::to_string(n));
        EXPECT_TRUE(groups[n - 1]["codes"].empty());
    }
    // Sending the same batch again renames in place: still ten groups.
    ASSERT_EQ(update(login.userId, tenGroupsBatch()).status, 200);
    EXPECT_EQ(groupsOf(login.userId).size(), 10u);
}

TEST_F(WatchListTest, GroupIdsPastTheIntegerRangeAreRefusedNotWrapped) {
    Login login = server.loginOk("demo", "demo123");
    // 2^64 - 1 read as a signed 64-bit integer is -1.
    Reply wrapped = update(login.userId, R"([{"cmd":"RENAME","group_id":18446744073709551615,"group_name":"g"}])");
    // The batch is refused as malformed with 1001 and creates nothing.
    EXPECT_EQ(wrapped.status, 400);
    EXPECT_EQ(wrapped.json["code"], "1001");
    EXPECT_TRUE(groupsOf(login.userId).empty());
    // The largest signed value is an ordinary identifier.
    Reply largest = update(login.userId, R"([{"cmd":"RENAME","group_id":9223372036854775807,"group_name":"g"}])");
    EXPECT_EQ(largest.status, 200);
    ASSERT_EQ(groupsOf(login.userId).size(), 1u);
    // Even the largest id comes back as a string.
    EXPECT_EQ(groupsOf(login.userId)[0]["group_id"], "9223372036854775807");
}

TEST_F(WatchListTest, CommandsAreAppliedInOrderAndReadBack) {
    Login login = server.loginOk("demo", "demo123");
    ASSERT_EQ(update(login.userId, tenGroupsBatch()).status, 200);
    // Traced: group 1 becomes 000001, 600000, since each new security goes to the front. 600000
    // stays where it is when added to group 2. 300750 joins group 1 and 000001 is deleted. MOVE
    // puts 300750 at the front of group 2, ahead of 600519, and 000001 is added back to the front
    // of group 1.
    nlohmann::json batch = nlohmann::json::array({
        command("ADD", "600000", "1", "1", "自选股1"),
        command("ADD", "000001", 2, "1", "自选股1"),    // market as a number
        command("ADD", "600519", "1", "2", "自选股2"),
        command("ADD", "600000", "1", "2", "自选股2"),  // already in group 1: no change
        command("ADD", "300750", "2", "1"),
        command("DEL", "000001", "2", "1", "自选股1"),
        command("MOVE", "300750", "2", "2", "自选股2"),
        command("ADD", "000001", "2", "1"),
    });
    // A RENAME that carries an empty code object, the way the terminal sends it; this command
    // accepts it.
    batch.push_back({{"cmd", "RENAME"}, {"group_id", "2"}, {"group_name", "长线"}, {"code", {{"code", ""}, {"market_id", 0}}}});
    Reply reply = update(login.userId, batch.dump());
    ASSERT_EQ(reply.status, 200) << reply.body;
    // applied counts every command, including the ADD that changed nothing: 9 here.
    EXPECT_EQ(reply.json["applied"], batch.size());

    auto groups = groupsOf(login.userId);
    ASSERT_EQ(groups.size(), 10u);
    EXPECT_EQ(codesOf(groups[0]), (std::vector<std::string>{"000001/2", "600000/1"}));
    EXPECT_EQ(groups[1]["group_name"], "长线");
    EXPECT_EQ(codesOf(groups[1]), (std::vector<std::string>{"300750/2", "600519/1"}));
    // The update reply already carries the new lists.
    EXPECT_EQ(reply.json["result"], groups);
}

// Group "1" holds 600000, 600519, 000001, 300750 in that order; group "2"
// holds 000999. Each case applies one MOVE to that state.
TEST_F(WatchListTest, MovePutsTheSecurityAtItsPlaceInTheTargetGroup) {
    // Position is a zero-based index into the target group after the moved security has left it.
    // Moving 600000 to 2 turns 600519, 000001, 300750 into 600519, 000001, 600000, 300750. No
    // position or a null position means the front, and any index past the end means the end.
    Login login = server.loginOk("demo", "demo123");
    struct Case {
        const char* name;
        nlohmann::json move;
        std::vector<std::string> first;
        std::vector<std::string> second;
    };
    // The optional tells an absent position key apart from an explicit JSON null, which the first
    // two cases need.
    auto move = [](const char* code, const char* market, const char* group, std::optional<nlohmann::json> position) {
        nlohmann::json c = command("MOVE", code, market, group, "组");
        if (position) c["position"] = *position;
        return c;
    };
    // The state every case starts from, and also the expected result of moving a security to its
    // own place.
    const std::vector<std::string> unchanged = {"600000/1", "600519/1", "000001/2", "300750/2"};
    const std::vector<Case> cases = {
        {"no position: the front", move("000001", "2", "1", std::nullopt),
         {"000001/2", "600000/1", "600519/1", "300750/2"}, {"000999/2"}},
        {"null position: the front", move("300750", "2", "1", nlohmann::json(nullptr)),
         {"300750/2", "600000/1", "600519/1", "000001/2"}, {"000999/2"}},
        {"down to the middle", move("600000", "1", "1", 2),
         {"600519/1", "000001/2", "600000/1", "300750/2"}, {"000999/2"}},
        {"to the last place", move("600000", "1", "1", 3),
         {"600519/1", "000001/2", "300750/2", "600000/1"}, {"000999/2"}},
        {"past the end: the end", move("600000", "1", "1", 99),
         {"600519/1", "000001/2", "300750/2", "600000/1"}, {"000999/2"}},
        {"up from the end", move("300750", "2", "1", 1),
         {"600000/1", "300750/2", "600519/1", "000001/2"}, {"000999/2"}},
        {"to its own place", move("600519", "1", "1", 1), unchanged, {"000999/2"}},
        {"position as text", move("000001", "2", "1", "0"),
         {"000001/2", "600000/1", "600519/1", "300750/2"}, {"000999/2"}},
        {"from the other group", move("000999", "2", "1", 1),
         {"600000/1", "000999/2", "600519/1", "000001/2", "300750/2"}, {}},
        {"into the other group's end", move("600519", "1", "2", 5),
         {"600000/1", "000001/2", "300750/2"}, {"000999/2", "600519/1"}},
        {"absent: added at the place", move("399001", "2", "1", 2),
         {"600000/1", "600519/1", "399001/2", "000001/2", "300750/2"}, {"000999/2"}},
    };
    // Rebuilds the state before every case. Deleting both groups does no harm when they do not
    // exist, RENAME makes them again empty, and the ADDs run in reverse because each new security
    // goes to the front.
    for (const Case& c : cases) {
        nlohmann::json batch = nlohmann::json::array(
            {{{"cmd", "DELGROUP"}, {"group_id", "1"}}, {{"cmd", "DELGROUP"}, {"group_id", "2"}},
             {{"cmd", "RENAME"}, {"group_id", "1"}, {"group_name", "组1"}},
             {{"cmd", "RENAME"}, {"group_id", "2"}, {"group_name", "组2"}},
             command("ADD", "300750", "2", "1"), command("ADD", "000001", "2", "1"),
             command("ADD", "600519", "1", "1"), command("ADD", "600000", "1", "1"),
             command("ADD", "000999", "2", "2")});
        ASSERT_EQ(update(login.userId, batch.dump()).status, 200) << c.name;
        // Catches a wrong starting state before the move is blamed for it.
        ASSERT_EQ(codesOf(groupsOf(login.userId)[0]), unchanged) << c.name;

        Reply reply = update(login.userId, nlohmann::json::array({c.move}).dump());
        ASSERT_EQ(reply.status, 200) << c.name << ": " << reply.body;
        auto groups = groupsOf(login.userId);
        // Only groups 1 and 2 exist here, since this test never sends the ten-group batch.
        ASSERT_EQ(groups.size(), 2u) << c.name;
        EXPECT_EQ(codesOf(groups[0]), c.first) << c.name;
        EXPECT_EQ(codesOf(groups[1]), c.second) << c.name;
    }
}

TEST_F(WatchListTest, ReorderingMovesKeepEveryGroupInOrder) {
    Login login = server.loginOk("demo", "demo123");
    ASSERT_EQ(update(login.userId, tenGroupsBatch()).status, 200);
    // Like the move lambda above, but always with a numeric position.
    auto moveTo = [](const char* code, const char* market, const char* group, int position) {
        nlohmann::json c = command("MOVE", code, market, group);
        c["position"] = position;
        return c;
    };
    // Group 1 goes from 600000, 600519, 000001, 300750 to the reverse, one
    // move at a time, while group 2 keeps its order and its newest first.
    nlohmann::json batch = nlohmann::json::array({
        command("ADD", "300750", "2", "1"), command("ADD", "000001", "2", "1"),
        command("ADD", "600519", "1", "1"), command("ADD", "600000", "1", "1"),
        command("ADD", "399001", "2", "2"),
        moveTo("300750", "2", "1", 0), moveTo("000001", "2", "1", 1), moveTo("600519", "1", "1", 2),
        command("ADD", "000999", "2", "2"),
        moveTo("1A0001", "1", "1", 4),
        command("ADD", "1A0001", "1", "2"),  // already in group 1: no change
    });
    // Traced: after the ADDs, group 1 is 600000, 600519, 000001, 300750. Moving 300750 to 0,
    // 000001 to 1 and 600519 to 2 reverses it. 1A0001 is absent and lands at index 4, the end.
    // 000999 goes in front of 399001 in group 2.
    ASSERT_EQ(update(login.userId, batch.dump()).status, 200);
    auto groups = groupsOf(login.userId);
    EXPECT_EQ(codesOf(groups[0]), (std::vector<std::string>{"300750/2", "000001/2", "600519/1", "600000/1", "1A0001/1"}));
    EXPECT_EQ(codesOf(groups[1]), (std::vector<std::string>{"000999/2", "399001/2"}));
}

TEST_F(WatchListTest, DeletingAGroupTakesItsSecuritiesAndMayBeRepeated) {
    Login login = server.loginOk("demo", "demo123");
    ASSERT_EQ(update(login.userId, tenGroupsBatch()).status, 200);
    nlohmann::json fill = nlohmann::json::array(
        {command("ADD", "600000", "1", "3"), command("ADD", "600519", "1", "3"), command("ADD", "000001", "2", "4")});
    // Group 3 now holds 600519 and 600000, and group 4 holds 000001.
    ASSERT_EQ(update(login.userId, fill.dump()).status, 200);

    // As the terminal queues it: an empty code object and the group's name
    // ride along and are ignored. The second deletion finds nothing.
    nlohmann::json deletion = {{"cmd", "delgroup"}, {"group_id", 3}, {"group_name", "自选股3"},
                               {"code", {{"code", ""}, {"market_id", 0}}}};
    // Sends the same deletion twice in one batch, with a lowercase command name and a numeric id.
    Reply reply = update(login.userId, nlohmann::json::array({deletion, deletion}).dump());
    ASSERT_EQ(reply.status, 200) << reply.body;
    // Both count as applied, even though the second found no group.
    EXPECT_EQ(reply.json["applied"], 2);
    // A whole batch sent again after a lost answer does no harm either.
    ASSERT_EQ(update(login.userId, nlohmann::json::array({deletion}).dump()).status, 200);

    auto groups = groupsOf(login.userId);
    std::vector<std::string> ids;
    for (const auto& g : groups) ids.push_back(g["group_id"]);
    // Group 3 is gone and the rest keep their order, so groups[2] is now group 4.
    EXPECT_EQ(ids, (std::vector<std::string>{"1", "2", "4", "5", "6", "7", "8", "9", "10"}));
    EXPECT_EQ(codesOf(groups[2]), std::vector<std::string>{"000001/2"});

    // Its securities are gone, not hidden: they can join another group, and
    // the id can name a new, empty group at the end.
    nlohmann::json after = nlohmann::json::array({command("ADD", "600519", "1", "1"),
                                                  {{"cmd", "RENAME"}, {"group_id", "3"}, {"group_name", "新组"}}});
    // 600519 can now go into group 1; an ADD of a security still held by another group would have
    // left it unchanged. RENAME of id 3 creates a new group that goes last, at index 9.
    ASSERT_EQ(update(login.userId, after.dump()).status, 200);
    groups = groupsOf(login.userId);
    ASSERT_EQ(groups.size(), 10u);
    EXPECT_EQ(codesOf(groups[0]), std::vector<std::string>{"600519/1"});
    EXPECT_EQ(groups[9]["group_id"], "3");
    EXPECT_EQ(groups[9]["group_name"], "新组");
    EXPECT_TRUE(groups[9]["codes"].empty());
}

TEST_F(WatchListTest, CommandNamesAreCaseInsensitiveAndRemoveTakesAnyGroup) {
    Login login = server.loginOk("demo", "demo123");
    ASSERT_EQ(update(login.userId, tenGroupsBatch()).status, 200);
    // Lowercase add puts 600000 into group 3, and Remove names group 9 until its group_id is
    // erased below.
    nlohmann::json batch = {command("add", "600000", "1", "3"), command("Remove", "600000", "1", "9")};
    // With no group_id, the removal finds the security in whichever group holds it.
    batch[1].erase("group_id");
    ASSERT_EQ(update(login.userId, batch.dump()).status, 200);
    EXPECT_TRUE(groupsOf(login.userId)[2]["codes"].empty());
}

TEST_F(WatchListTest, UsersSeeOnlyTheirOwnListsAndGuessedIdsAreRefused) {
    server.addUser("alice", "secret1");
    server.addUser("bob", "secret2");
    Login alice = server.loginOk("alice", "secret1");
    Login bob = server.loginOk("bob", "secret2");
    ASSERT_EQ(update(alice.userId, tenGroupsBatch()).status, 200);
    ASSERT_EQ(update(alice.userId, nlohmann::json::array({command("ADD", "600519", "1", "1")}).dump()).status, 200);

    EXPECT_TRUE(groupsOf(bob.userId).empty());
    // Bob's own update cannot reach Alice's groups.
    ASSERT_EQ(update(bob.userId, nlohmann::json::array({command("DEL", "600519", "1", "1")}).dump()).status, 200);
    EXPECT_EQ(codesOf(groupsOf(alice.userId)[0]), std::vector<std::string>{"600519/1"});

    // The guesses are small numbers, the user name, the session id, 32 zeros, Alice's id cut to 31
    // characters plus an x, and an SQL fragment. Each must be refused with 403 for reading and for
    // writing.
    for (std::string guess : {std::string("1"), std::string("2"), std::string("alice"), alice.sessionId,
                              std::string(32, '0'), alice.userId.substr(0, 31) + "x", std::string("' OR '1'='1")}) {
        Reply read = getLists(guess);
        EXPECT_EQ(read.status, 403) << guess;
        EXPECT_EQ(read.json["code"], "1003") << guess;
        // A refusal carries no result, or only a null one.
        EXPECT_FALSE(read.json.contains("result") && !read.json["result"].is_null()) << guess;
        Reply write = update(guess, nlohmann::json::array({command("DEL", "600519", "1", "1")}).dump());
        EXPECT_EQ(write.status, 403) << guess;
    }
    // None of the refused writes removed Alice's security.
    EXPECT_EQ(codesOf(groupsOf(alice.userId)[0]), std::vector<std::string>{"600519/1"});

    // A new identifier locks the old one out.
    ASSERT_EQ(server.admin({"user-rotate-id", "alice"}), 0);
    EXPECT_EQ(getLists(alice.userId).status, 403);
    Login again = server.loginOk("alice", "secret1");
    EXPECT_NE(again.userId, alice.userId);
    // The lists belong to the account, so the new id sees the same ten groups.
    EXPECT_EQ(groupsOf(again.userId).size(), 10u);
}

TEST_F(WatchListTest, InjectionStringsAreStoredVerbatim) {
    Login login = server.loginOk("demo", "demo123");
    const std::vector<std::string> names = {"'; DROP TABLE users; --", "Robert'); DELETE FROM users;--",
                                            "<script>alert(1)</script>", "\"quoted\" \\ back", "1 OR 1=1", "自选\u00a0股"};
    nlohmann::json batch = nlohmann::json::array();
    for (size_t i = 0; i < names.size(); ++i) {
        // The SQL-like text goes into the group ids too, with i appended so that each id is
        // distinct.
        batch.push_back({{"cmd", "RENAME"}, {"group_id", "g' OR '1'='1" + std::to_string(i)}, {"group_name", names[i]}});
    }
    ASSERT_EQ(update(login.userId, batch.dump()).status, 200);
    auto groups = groupsOf(login.userId);
    ASSERT_EQ(groups.size(), names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        // Names and ids come back byte for byte, in creation order.
        EXPECT_EQ(groups[i]["group_name"], names[i]);
        EXPECT_EQ(groups[i]["group_id"], "g' OR '1'='1" + std::to_string(i));
    }
    // Nothing was executed: the demo account still logs in.
    server.loginOk("demo", "demo123");
}

TEST_F(WatchListTest, BadBatchesChangeNothing) {
    Login login = server.loginOk("demo", "demo123");
    ASSERT_EQ(update(login.userId, tenGroupsBatch()).status, 200);
    ASSERT_EQ(update(login.userId, nlohmann::json::array({command("ADD", "600000", "1", "1")}).dump()).status, 200);
    // The snapshot that every bad case is compared against.
    const nlohmann::json before = groupsOf(login.userId);

    // A valid ADD and a valid DEL come before each bad command. Since the lists must stay as they
    // were, those earlier commands cannot stay applied when a later one fails.
    nlohmann::json goodThenBad = nlohmann::json::array({command("ADD", "600519", "1", "1"), command("DEL", "600000", "1", "1")});
    struct Case {
        std::string body;
        int status;
        const char* code;
    };
    // Bodies that do not parse as a command array get 1002: a truncated array, plain text, a
    // single object and an empty body.
    std::vector<Case> cases = {
        {R"([{"cmd":"ADD","code":{"code":"600519","market_id":"1"},"group_id":"1"},)", 400, "1002"},
        {"not json at all", 400, "1002"},
        {R"({"cmd":"ADD"})", 400, "1002"},
        {"", 400, "1002"},
    };
    auto bad = [&goodThenBad](nlohmann::json last) {
        nlohmann::json b = goodThenBad;
        b.push_back(std::move(last));
        return b.dump();
    };
    // From here on, each body is goodThenBad plus one bad command. An unknown cmd, an ADD without
    // a code, a non-numeric or too large market and a code with a space all get 1001.
    cases.push_back({bad({{"cmd", "FLY"}, {"group_id", "1"}}), 400, "1001"});
    cases.push_back({bad({{"cmd", "ADD"}, {"group_id", "1"}}), 400, "1001"});
    cases.push_back({bad(command("ADD", "600000", "x1", "1")), 400, "1001"});
    cases.push_back({bad(command("ADD", "600000", "256", "1")), 400, "1001"});
    cases.push_back({bad(command("ADD", "60 00", "1", "1")), 400, "1001"});
    // A well-formed code that is not in the universe gets 1007.
    cases.push_back({bad(command("ADD", "123456", "1", "1")), 400, "1007"});
    // Group 77 does not exist, and ADD does not create groups, so this gets 1004.
    cases.push_back({bad(command("ADD", "000001", "2", "77")), 400, "1004"});
    // A group name must not be empty, must not reach 33 characters and must not contain a control
    // character such as a tab.
    cases.push_back({bad({{"cmd", "RENAME"}, {"group_id", "1"}, {"group_name", ""}}), 400, "1001"});
    cases.push_back({bad({{"cmd", "RENAME"}, {"group_id", "1"}, {"group_name", std::string(33, 'x')}}), 400, "1001"});
    cases.push_back({bad({{"cmd", "RENAME"}, {"group_id", "1"}, {"group_name", "tab\there"}}), 400, "1001"});
    // A fractional group id is refused, not truncated.
    cases.push_back({bad({{"cmd", "RENAME"}, {"group_id", 1.5}, {"group_name", "x"}}), 400, "1001"});
    // The raw bytes make the body invalid UTF-8, so it fails to parse and gets 1002.
    cases.push_back({std::string(R"([{"cmd":"RENAME","group_id":"1","group_name":")") + "\xC3\x28" + R"("}])", 400, "1002"});
    // The bad positions are a negative number or negative text, non-numeric or empty text, a
    // fraction, a boolean, an object and a value beyond the signed 64-bit range.
    for (const nlohmann::json& position : {nlohmann::json(-1), nlohmann::json("-3"), nlohmann::json("abc"),
                                           nlohmann::json(""), nlohmann::json(1.5), nlohmann::json(true),
                                           nlohmann::json::object(), nlohmann::json("9999999999999999999")}) {
        nlohmann::json move = command("MOVE", "600000", "1", "1");
        move["position"] = position;
        cases.push_back({bad(move), 400, "1001"});
    }
    // This MOVE carries no group name, and a missing target group gets 1004 as with ADD.
    cases.push_back({bad(command("MOVE", "600519", "1", "77")), 400, "1004"});
    // DELGROUP needs a non-empty group_id; a name alone is not enough.
    cases.push_back({bad({{"cmd", "DELGROUP"}, {"group_name", "自选股1"}}), 400, "1001"});
    cases.push_back({bad({{"cmd", "DELGROUP"}, {"group_id", ""}}), 400, "1001"});
    for (const Case& c : cases) {
        Reply reply = update(login.userId, c.body);
        EXPECT_EQ(reply.status, c.status) << c.body;
        EXPECT_EQ(reply.json.value("code", ""), c.code) << c.body << " -> " << reply.body;
        // Every refusal carries a non-empty message as well as its code.
        EXPECT_FALSE(reply.json.value("msg", "").empty()) << c.body;
        EXPECT_EQ(groupsOf(login.userId), before) << c.body;
    }
}

TEST_F(WatchListTest, LimitsAndSizesAreEnforced) {
    Login login = server.loginOk("demo", "demo123");
    nlohmann::json many = nlohmann::json::array();
    // 65 groups is one more than the limit allows, so the batch gets 1006 and none of the groups
    // that would have fit are created.
    for (int n = 0; n < 65; ++n) many.push_back({{"cmd", "RENAME"}, {"group_id", n}, {"group_name", "g"}});
    Reply tooManyGroups = update(login.userId, many.dump());
    EXPECT_EQ(tooManyGroups.status, 400);
    EXPECT_EQ(tooManyGroups.json["code"], "1006");
    EXPECT_TRUE(groupsOf(login.userId).empty());

    nlohmann::json commands = nlohmann::json::array();
    // 1001 commands exceed the per-batch cap; the limit test below shows that batches of 1000
    // pass.
    for (int n = 0; n < 1001; ++n) commands.push_back({{"cmd", "RENAME"}, {"group_id", "1"}, {"group_name", "g"}});
    Reply tooManyCommands = update(login.userId, commands.dump());
    EXPECT_EQ(tooManyCommands.status, 413);
    EXPECT_EQ(tooManyCommands.json["code"], "1005");

    // A 2 MiB body is refused for its size even though it is valid JSON, an empty array padded
    // with spaces.
    std::string huge = "[" + std::string(2 * 1024 * 1024, ' ') + "]";
    Reply oversized = update(login.userId, huge);
    EXPECT_EQ(oversized.status, 413);
    EXPECT_EQ(oversized.json.value("code", ""), "1005");
    EXPECT_TRUE(groupsOf(login.userId).empty());
}

TEST(WatchListLimitTest, GroupAndSecurityLimitsHoldForMovesAndDeletions) {
    // No universe: codes are not checked, so any code can fill the lists.
    TestServer server({}, std::make_shared<UniverseSnapshot>());
    Login login = server.loginOk("demo", "demo123");
    auto update = [&](const nlohmann::json& batch) {
        return server.postJson("/api/mystock", {{"user_id", login.userId}, {"cmd", "update"}}, batch.dump());
    };
    nlohmann::json groups = nlohmann::json::array();
    for (int n = 1; n <= 64; ++n) groups.push_back({{"cmd", "RENAME"}, {"group_id", n}, {"group_name", "g"}});
    ASSERT_EQ(update(groups).status, 200);
    // Five batches of 1000 ADDs fill group 1 with 5000 securities, codes 100000 to 104999.
    for (int batch = 0; batch < 5; ++batch) {
        nlohmann::json adds = nlohmann::json::array();
        for (int n = 0; n < 1000; ++n) adds.push_back(command("ADD", std::to_string(100000 + batch * 1000 + n).c_str(), "1", "1"));
        ASSERT_EQ(update(adds).status, 200) << batch;
    }

    // Group 2 is empty, so this refusal comes from a limit on securities across all groups, not on
    // one group.
    Reply newSecurity = update(nlohmann::json::array({command("MOVE", "999999", "1", "2")}));
    EXPECT_EQ(newSecurity.status, 400);
    EXPECT_EQ(newSecurity.json["code"], "1006");
    // 64 groups already exist, so a MOVE that would create group 65 is refused.
    Reply newGroup = update(nlohmann::json::array({command("MOVE", "100000", "1", "65", "g65")}));
    EXPECT_EQ(newGroup.status, 400);
    EXPECT_EQ(newGroup.json["code"], "1006");

    // Moving what is there adds nothing; deleting a group makes room.
    nlohmann::json within = command("MOVE", "100000", "1", "2");
    within["position"] = 0;
    EXPECT_EQ(update(nlohmann::json::array({within})).status, 200);
    // In the same batch, deleting group 1 removes one group and its 4999 remaining securities,
    // which makes room for a new group 65 holding 999999.
    nlohmann::json roomy = nlohmann::json::array({{{"cmd", "DELGROUP"}, {"group_id", "1"}},
                                                  command("MOVE", "999999", "1", "65", "g65")});
    Reply reply = update(roomy);
    ASSERT_EQ(reply.status, 200) << reply.body;
    // The result is groups 2 to 65: group 2 holds the moved 100000, and group 65 comes last.
    ASSERT_EQ(reply.json["result"].size(), 64u);
    EXPECT_EQ(reply.json["result"][0]["group_id"], "2");
    EXPECT_EQ(reply.json["result"][0]["codes"].size(), 1u);
    EXPECT_EQ(reply.json["result"][63]["group_id"], "65");
    EXPECT_EQ(reply.json["result"][63]["codes"].size(), 1u);
}

TEST_F(WatchListTest, RequestsNeedAKnownCommandAndPostForUpdates) {
    Login login = server.loginOk("demo", "demo123");
    // A missing cmd and an unknown cmd are 400, an update sent by GET is 405, and a missing
    // user_id gets 1001.
    EXPECT_EQ(server.get("/api/mystock", {{"user_id", login.userId}}).status, 400);
    EXPECT_EQ(server.get("/api/mystock", {{"user_id", login.userId}, {"cmd", "drop"}}).status, 400);
    EXPECT_EQ(server.get("/api/mystock", {{"user_id", login.userId}, {"cmd", "update"}}).status, 405);
    EXPECT_EQ(server.get("/api/mystock", {{"cmd", "get"}}).json["code"], "1001");
}

}  // namespace
}  // namespace backoffice::test
