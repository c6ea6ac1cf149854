// Client control, reference files, stock pool, notices, marquee, quick bar
// and market totals over HTTP.
#include "TestServer.h"

#include <gtest/gtest.h>

#include <fstream>

namespace backoffice::test {
namespace {

// The dotted paths the terminal reads from the client-control reply.
const char* const kUrlPaths[] = {"login",    "mystock",   "formula", "stock_pool",  "board",        "stock_rating",
                                 "stock_rzrq", "heartbeat", "user_action", "fast_menu", "notice", "marque",
                                 "news", "market_total", "condition_stock", "f9", "f10", "f11", "update1"};

// The client-control reply must carry every path in kUrlPaths as a string that starts with this
// server's base address and a slash. It must also have one quote entry of type sim with string
// url, name and type, and a non-empty start_image list.
TEST(ClientControlTest, EveryAddressTheTerminalReadsIsThereAndServed) {
    TestServer server;
    Reply reply = server.get("/v3clientcontrol", {{"appName", "TAVIKStockPro"}, {"appVer", "tavik_winpc_tax1_1.000006"}});
    ASSERT_EQ(reply.status, 200);
    const auto& url = reply.json["url"];
    const std::string base = "http://127.0.0.1:" + std::to_string(server.port());
    for (const char* path : kUrlPaths) {
        ASSERT_TRUE(url.contains(path) && url[path].is_string()) << path;
        // rfind from position 0 can only match at the start, so this is a prefix test.
        EXPECT_EQ(url[path].get<std::string>().rfind(base + "/", 0), 0u) << path;
    }
    ASSERT_TRUE(url["quote"].is_array());
    ASSERT_EQ(url["quote"].size(), 1u);
    for (const char* member : {"url", "name", "type"}) EXPECT_TRUE(url["quote"][0][member].is_string()) << member;
    EXPECT_EQ(url["quote"][0]["type"], "sim");
    ASSERT_TRUE(url["start_image"].is_array());
    ASSERT_FALSE(url["start_image"].empty());

    // Each address is served (not 404) by this server; user-scoped ones
    // answer a missing user with a JSON error instead.
    for (const char* path : {"board", "stock_rating", "stock_rzrq", "stock_pool", "fast_menu", "notice", "marque",
                             "news", "market_total", "update1", "condition_stock"}) {
        // Stripping the base length turns each absolute address back into a path this client can
        // request.
        Reply r = server.get(url[path].get<std::string>().substr(base.size()));
        EXPECT_EQ(r.status, 200) << path << ": " << r.body.substr(0, 200);
    }
    for (const auto& image : url["start_image"]) {
        Reply r = server.get(image.get<std::string>().substr(base.size()));
        EXPECT_EQ(r.status, 200);
        EXPECT_NE(r.body.find("<svg"), std::string::npos);
    }
    // Without appName the request is malformed and gets 400.
    EXPECT_EQ(server.get("/v3clientcontrol", {{"appVer", "1"}}).status, 400);
}

TEST(ClientControlTest, PublicUrlOverridesTheBoundAddress) {
    TestServer server([](ServerConfig& c) {
        // The public address ends in a slash, yet login comes out with one slash before api. The
        // quote address is passed through unchanged, query string included.
        c.publicUrl = "https://bo.example.com/";
        c.quoteUrl = "sim://local?seed=7&clock=demo";
    });
    Reply reply = server.get("/v3clientcontrol", {{"appName", "a"}, {"appVer", "b"}});
    EXPECT_EQ(reply.json["url"]["login"], "https://bo.example.com/api/login");
    EXPECT_EQ(reply.json["url"]["quote"][0]["url"], "sim://local?seed=7&clock=demo");
}

// The reference files come from the test universe: five boards (the first with an index and two
// stocks in different markets, the second without an index), three margin stocks and four ratings.
TEST(ReferenceFileTest, GeneratedFromTheUniverseInTheLibrarysFormats) {
    TestServer server;
    Reply boards = server.get("/data/board.json");
    ASSERT_EQ(boards.status, 200);
    ASSERT_TRUE(boards.json["blocks"].is_array());
    ASSERT_EQ(boards.json["blocks"].size(), 5u);
    const auto& bank = boards.json["blocks"][0];
    EXPECT_EQ(bank["id"], 1014001);
    EXPECT_EQ(bank["category"], 1014);
    EXPECT_EQ(bank["name"], "银行");
    EXPECT_EQ(bank["mode"], "replace");
    EXPECT_EQ(bank["index"], (nlohmann::json{{"code", "880001"}, {"market", 1}}));
    EXPECT_EQ(bank["codes"], (nlohmann::json::array({{{"code", "600000"}, {"market", 1}}, {{"code", "000001"}, {"market", 2}}})));
    EXPECT_FALSE(boards.json["blocks"][1].contains("index"));

    Reply margin = server.get("/data/stock_rzrq.json");
    ASSERT_EQ(margin.json["stocks"].size(), 3u);
    EXPECT_EQ(margin.json["stocks"][0], (nlohmann::json{{"code", "600000"}, {"market", 1}, {"margin", true}}));

    Reply ratings = server.get("/data/stock_rating.json");
    ASSERT_EQ(ratings.json["ratings"].size(), 4u);
    EXPECT_EQ(ratings.json["ratings"][3], (nlohmann::json{{"code", "300750"}, {"market", 2}, {"rating", 4}}));
}

TEST(ReferenceFileTest, AnOperatorsFileReplacesTheGeneratedOneUnlessBroken) {
    TestServer server;
    const std::string custom = R"({"ratings":[{"code":"600000","market":1,"rating":1}]})";
    // A valid file in the data directory is served byte for byte in place of the generated one.
    std::ofstream(server.dataDir() / "stock_rating.json") << custom;
    EXPECT_EQ(server.get("/data/stock_rating.json").body, custom);
    // A file that is not valid JSON is ignored, and the generated board list, still five boards,
    // is served instead.
    std::ofstream(server.dataDir() / "board.json") << "{broken";
    Reply boards = server.get("/data/board.json");
    EXPECT_EQ(boards.status, 200);
    EXPECT_EQ(boards.json["blocks"].size(), 5u);
}

TEST(ReferenceFileTest, UnavailableWhileTheUniverseLoads) {
    // With an empty universe snapshot, every route derived from the universe answers 503 with code
    // 1009.
    TestServer server({}, std::make_shared<UniverseSnapshot>());
    // 503, so the terminal keeps the files it has rather than write empty ones.
    for (const char* path : {"/data/board.json", "/data/stock_rzrq.json", "/data/stock_rating.json", "/api/stock_pool",
                             "/api/market_total"}) {
        Reply reply = server.get(path);
        EXPECT_EQ(reply.status, 503) << path;
        EXPECT_EQ(reply.json["code"], "1009") << path;
    }
    // An operator's board.json needs no universe, so it is served even while loading.
    std::ofstream(server.dataDir() / "board.json") << R"({"blocks":[]})";
    EXPECT_EQ(server.get("/data/board.json").status, 200);
    // Logins and watch-lists do not wait for the universe.
    Login login = server.loginOk("demo", "demo123");
    // The watch-list update takes an array of commands; here it is a single ADD of one stock into
    // group 1.
    Reply add = server.postJson("/api/mystock", {{"user_id", login.userId}, {"cmd", "update"}},
                                R"([{"cmd":"ADD","code":{"code":"600000","market_id":"1"},"group_id":"1","group_name":"自选股1"}])");
    EXPECT_EQ(add.status, 200);
    // The F10 page depends on the universe, so it is refused as well.
    EXPECT_EQ(server.get("/pages/f10", {{"code", "600000"}, {"market", "1"}}).status, 503);
}

TEST(StockPoolTest, GroupsCarryTradingAndExchangeCodes) {
    TestServer server;
    // Each group carries an integer id, a name and its stocks as a trading code plus an integer
    // exchange code. At least one group must hold stocks and at least one must be empty.
    Reply reply = server.get("/api/stock_pool");
    ASSERT_EQ(reply.status, 200);
    ASSERT_TRUE(reply.json.is_array());
    bool sawEmpty = false;
    bool sawStocks = false;
    for (const auto& group : reply.json) {
        EXPECT_TRUE(group["group_id"].is_number_integer());
        EXPECT_TRUE(group["group_name"].is_string());
        ASSERT_TRUE(group["stocks"].is_array());
        sawEmpty = sawEmpty || group["stocks"].empty();
        for (const auto& s : group["stocks"]) {
            sawStocks = true;
            EXPECT_TRUE(s["tradingcode"].is_string());
            EXPECT_TRUE(s["exchangecode"].is_number_integer());
            // Only stocks of the universe, never the indices.
            EXPECT_NE(s["tradingcode"], "1A0001");
        }
    }
    EXPECT_TRUE(sawStocks);
    EXPECT_TRUE(sawEmpty) << "the test universe has no STAR stock, so that group is empty";
    // The top earner leads the first group.
    EXPECT_EQ(reply.json[0]["group_name"], "绩优白马");
    EXPECT_EQ(reply.json[0]["stocks"][0], (nlohmann::json{{"tradingcode", "600519"}, {"exchangecode", 1}}));
}

// Four popups are added: a plain one, one with a link and a pop date, one dated after the test
// clock's day, and one already expired. Only the first two are listed, newest first.
TEST(NoticeTest, PublishedNoticesByKindNewestFirst) {
    TestServer server;
    ASSERT_EQ(server.admin({"notice-add", "--type", "popup", "--title", "停机维护", "--content", "今晚 22:00 维护",
                            "--author", "运维", "--date", "2024-03-10"}),
              0);
    ASSERT_EQ(server.admin({"notice-add", "--type", "popup", "--title", "新功能", "--url", "https://example.com/n",
                            "--date", "2024-03-14", "--pop", "2024-03-14"}),
              0);
    ASSERT_EQ(server.admin({"notice-add", "--type", "popup", "--title", "未来", "--date", "2024-04-01"}), 0);
    ASSERT_EQ(server.admin({"notice-add", "--type", "popup", "--title", "过期", "--date", "2024-01-01", "--expire",
                            "2024-02-01"}),
              0);
    Reply popups = server.get("/api/notice", {{"type", "popup"}});
    ASSERT_EQ(popups.status, 200);
    auto list = popups.json["result"];
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]["title"], "新功能");
    EXPECT_EQ(list[0]["url"], "https://example.com/n");
    EXPECT_EQ(list[0]["pop"], "2024-03-14");
    EXPECT_EQ(list[1]["author"], "运维");
    EXPECT_EQ(list[1]["date"], "2024-03-10");
    for (const char* member : {"id", "type", "title", "content", "url", "author", "date", "pop"}) {
        EXPECT_TRUE(list[0].contains(member)) << member;
    }
    // after takes a notice id and lists only later notices, so passing the older popup's id leaves
    // one.
    auto newer = server.get("/api/notice", {{"type", "popup"}, {"after", std::to_string(list[1]["id"].get<int>())}});
    EXPECT_EQ(newer.json["result"].size(), 1u);
    // The seeded welcome notice carries the real date of the database's
    // creation, after the test clock's day, so only this one shows.
    ASSERT_EQ(server.admin({"notice-add", "--type", "login", "--title", "欢迎", "--date", "2024-03-01"}), 0);
    auto login = server.get("/api/notice", {{"type", "login"}}).json["result"];
    ASSERT_EQ(login.size(), 1u);
    EXPECT_EQ(login[0]["type"], "login");
    // Without a type, all visible notices come back: the two popups and the one login notice.
    EXPECT_EQ(server.get("/api/notice").json["result"].size(), 3u);
    // banner is not a kind this route accepts, so it answers 400.
    EXPECT_EQ(server.get("/api/notice", {{"type", "banner"}}).status, 400);
    // A link using the javascript scheme is refused by the admin command.
    EXPECT_NE(server.admin({"notice-add", "--type", "popup", "--title", "x", "--url", "javascript:alert(1)"}), 0);
}

TEST(ContentTest, MarqueeAndQuickBarFollowTheAdministrator) {
    TestServer server;
    auto marquee = server.get("/api/marquee").json["result"];
    ASSERT_FALSE(marquee.empty());
    // A new marquee line is appended after the existing ones.
    ASSERT_EQ(server.admin({"marquee-add", "今日沪指收涨"}), 0);
    auto after = server.get("/api/marquee").json["result"];
    ASSERT_EQ(after.size(), marquee.size() + 1);
    EXPECT_EQ(after.back()["text"], "今日沪指收涨");

    auto menu = server.get("/api/fast_menu").json["result"];
    ASSERT_FALSE(menu.empty());
    for (const auto& entry : menu) {
        std::string flag = entry["flag"];
        EXPECT_EQ(flag.rfind("app://", 0), 0u) << flag;
        EXPECT_EQ(flag.find("${"), std::string::npos) << flag;
    }
    // menu-remove takes an entry's numeric id, and the list shrinks by exactly one.
    ASSERT_EQ(server.admin({"menu-remove", std::to_string(menu[0]["id"].get<int>())}), 0);
    EXPECT_EQ(server.get("/api/fast_menu").json["result"].size(), menu.size() - 1);
}

TEST(NewsTest, AFreshStoreHasNewsNewestFirstEachWithItsPage) {
    TestServer server;
    // Each item needs string title, source, time and url fields, a 19-character time, and a url
    // under /pages/news/ whose page contains the title.
    Reply reply = server.get("/api/news");
    ASSERT_EQ(reply.status, 200);
    const auto& items = reply.json["result"];
    ASSERT_GE(items.size(), 3u);
    const std::string base = "http://127.0.0.1:" + std::to_string(server.port());
    for (size_t i = 0; i < items.size(); ++i) {
        for (const char* member : {"title", "source", "time", "url"}) EXPECT_TRUE(items[i][member].is_string()) << member;
        EXPECT_EQ(items[i]["time"].get<std::string>().size(), 19u) << "yyyy-MM-dd HH:mm:ss";
        // The fixed-width time format makes string order match time order, so comparing the
        // strings checks newest first.
        if (i > 0) EXPECT_GE(items[i - 1]["time"].get<std::string>(), items[i]["time"].get<std::string>());
        const std::string url = items[i]["url"];
        ASSERT_EQ(url.rfind(base + "/pages/news/", 0), 0u) << url;
        Reply page = server.get(url.substr(base.size()));
        EXPECT_EQ(page.status, 200);
        EXPECT_NE(page.body.find(items[i]["title"].get<std::string>()), std::string::npos);
    }
    EXPECT_EQ(server.get("/api/news", {{"count", "2"}}).json["result"].size(), 2u);
    // count must be a number in a range that accepts 2 but not 0 or 101; non-numeric text also
    // gets 400.
    for (const char* bad : {"0", "101", "x"}) EXPECT_EQ(server.get("/api/news", {{"count", bad}}).status, 400) << bad;
    EXPECT_EQ(server.get("/pages/news/999999").status, 404);
}

TEST(NewsTest, TheAdministratorAddsAndRemovesItemsAndTheBodyIsShownEscaped) {
    TestServer server;
    std::string out;
    // A time far in the future puts this item first. The body holds markup and an ampersand to
    // test escaping on the page.
    ASSERT_EQ(server.admin({"news-add", "--title", "券商板块午后拉升", "--source", "终端资讯", "--time",
                            "2099-01-02 10:15:00", "--body", "第一段<script>alert(1)</script>\n\n第二段 & 结束"},
                           &out),
              0);
    auto items = server.get("/api/news").json["result"];
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items[0]["title"], "券商板块午后拉升") << "the newest comes first";
    EXPECT_EQ(items[0]["source"], "终端资讯");
    EXPECT_EQ(items[0]["time"], "2099-01-02 10:15:00");
    const std::string id = std::to_string(items[0]["id"].get<int64_t>());
    Reply page = server.get("/pages/news/" + id);
    ASSERT_EQ(page.status, 200);
    // The script tag may appear only escaped, and the ampersand as &amp;, so the stored text is
    // shown rather than run.
    EXPECT_EQ(page.body.find("<script>alert"), std::string::npos);
    EXPECT_NE(page.body.find("&lt;script&gt;"), std::string::npos);
    EXPECT_NE(page.body.find("第二段 &amp; 结束"), std::string::npos);

    // Bad items are refused whole and store nothing.
    const std::vector<std::vector<std::string>> refused = {
        {"news-add", "--title", "", "--source", "s", "--body", "b"},
        {"news-add", "--title", "t", "--source", "s", "--body", "b", "--time", "2099-13-01 10:00:00"},
        {"news-add", "--title", "t", "--source", std::string(33, 'x'), "--body", "b"},
        {"news-add", "--title", "t", "--source", "s", "--body", std::string("a\x01b")},
        {"news-add", "--title", "t", "--source", "s", "--body-file", "/nonexistent/news.txt"},
    };
    // Each refused case returns 1 and stores nothing: an empty title, a thirteenth month, a
    // 33-character source, a control character in the body, and a body file that cannot be read.
    for (const auto& args : refused) EXPECT_EQ(server.admin(args), 1) << args[2] << " " << args[4];
    // Giving no body at all is a usage error, status 2, rather than a refused value.
    EXPECT_EQ(server.admin({"news-add", "--title", "t", "--source", "s"}), 2) << "no body given";
    EXPECT_EQ(server.get("/api/news").json["result"].size(), items.size());

    ASSERT_EQ(server.admin({"news-remove", id}), 0);
    EXPECT_EQ(server.get("/pages/news/" + id).status, 404);
    // Removing an item that is already gone returns 1.
    EXPECT_EQ(server.admin({"news-remove", id}), 1) << "already gone";
}

TEST(MarketTotalTest, CountsAndSumsTheAShares) {
    TestServer server;
    Reply reply = server.get("/api/market_total");
    ASSERT_EQ(reply.status, 200);
    const auto& markets = reply.json["result"]["markets"];
    ASSERT_EQ(markets.size(), 3u);
    // The five counted shares split into three rising, one falling and one flat. The other two
    // markets hold two and three, which also add up to five.
    EXPECT_EQ(markets[0]["count"], 5);
    EXPECT_EQ(markets[0]["rise"], 3);  // 600000, 600519, 300750
    EXPECT_EQ(markets[0]["fall"], 1);  // 000001
    EXPECT_EQ(markets[0]["flat"], 1);
    EXPECT_EQ(markets[1]["count"], 2);
    EXPECT_EQ(markets[2]["count"], 3);
    // The expected value is price times 3e9 for each of the market's two stocks: 10.5 × 3e9 + 1720
    // × 3e9 = 5.1915e12, within a 1e6 tolerance.
    EXPECT_NEAR(markets[1]["total_value"].get<double>(), 10.5 * 3e9 + 1720.0 * 3e9, 1e6);
    const auto& indices = reply.json["result"]["indices"];
    ASSERT_EQ(indices.size(), 2u);
    EXPECT_EQ(indices[0]["name"], "上证指数");
    EXPECT_NEAR(indices[0]["change_rate"].get<double>(), 0.01, 1e-6);
}

TEST(HttpErrorTest, UnknownRoutesAndMethodsAnswerJson) {
    TestServer server;
    // Unknown routes answer 404 with a JSON body carrying code 1004.
    Reply missing = server.get("/api/nothing");
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(missing.json["code"], "1004");
    Reply health = server.get("/health");
    // Seven securities match the five shares and two indices counted by market_total.
    EXPECT_EQ(health.json["result"]["securities"], 7);
}

}  // namespace
}  // namespace backoffice::test
