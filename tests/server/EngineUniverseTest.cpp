// The universe read from the real exchange engine, and the reference files
// built from it loaded back into the quote library.
#include "BackOffice.h"
#include "Clock.h"
#include "EngineUniverse.h"
#include "PasswordHasher.h"
#include "ReferenceFiles.h"

#include <httplib.h>
#include <vadizada.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

namespace backoffice {
namespace {

// The library runs one engine per process: every test shares this one.
class EngineUniverseTest : public ::testing::Test {
protected:
    // Runs once for the whole suite: start must succeed and the first load must finish within 60
    // s, so every test below reads a snapshot that is already loaded.
    static void SetUpTestSuite() {
        EngineUniverse::Options options;
        options.url = "sim://local?seed=3&clock=manual&stocks=40";
        options.name = "测试交易所";
        options.type = "sim";
        options.refreshSeconds = 1;
        universe = new EngineUniverse(options);
        ASSERT_TRUE(universe->start());
        ASSERT_TRUE(universe->waitUntilLoaded(std::chrono::seconds(60)));
    }
    static void TearDownTestSuite() {
        // The suite's universe is deleted here and nowhere else; the server test lends the same
        // object through a shared_ptr that does not own it.
        delete universe;
        universe = nullptr;
    }
    static EngineUniverse* universe;
};

EngineUniverse* EngineUniverseTest::universe = nullptr;

TEST_F(EngineUniverseTest, HoldsTheExchangesSecuritiesAndBlocks) {
    auto u = universe->snapshot();
    ASSERT_FALSE(u->empty());
    // Securities are looked up by code and market together; the test expects 1A0001 in market 1
    // and 399006 in market 2.
    const SecurityProfile* sh = u->find("1A0001", 1);
    ASSERT_NE(sh, nullptr);
    EXPECT_EQ(sh->name, "上证指数");
    EXPECT_EQ(sh->type, kSecurityIndex);
    ASSERT_NE(u->find("399006", 2), nullptr);

    size_t stocks = 0;
    // An index loop rather than a range-for, because block members are stored as positions in
    // securities and the membership check below searches for i, not for the code.
    for (size_t i = 0; i < u->securities.size(); ++i) {
        const SecurityProfile& s = u->securities[i];
        if (s.type != kSecurityStock) continue;
        ++stocks;
        // Every stock needs a positive total share count and a float count that does not exceed
        // it.
        EXPECT_GT(s.totalShares, 0) << s.code;
        EXPECT_LE(s.floatShares, s.totalShares) << s.code;
        EXPECT_FALSE(s.industry.empty()) << s.code;
        // The stock's industry block lists it (the exchange's blocks list
        // A-shares only; B-shares carry the block id without membership).
        bool bShare = s.code.rfind("900", 0) == 0 || s.code.rfind("200", 0) == 0;
        if (bShare) continue;
        const BlockInfo* industry = u->block(s.industryBlock);
        ASSERT_NE(industry, nullptr) << s.code;
        EXPECT_EQ(industry->category, kCategoryIndustry);
        EXPECT_EQ(industry->name, s.industry) << s.code;
        // The industry block's member list must contain this stock's position i.
        EXPECT_NE(std::find(industry->members.begin(), industry->members.end(), i), industry->members.end()) << s.code;
    }
    // At least as many stocks as the stocks=40 in the engine URL; indices and other types are not
    // counted here.
    EXPECT_GE(stocks, 40u);
    int categories[3] = {0, 0, 0};
    for (const BlockInfo& b : u->blocks) {
        ASSERT_GE(b.category, kCategoryIndustry);
        ASSERT_LE(b.category, kCategoryConcept);
        // The two ASSERTs stop the test before an out-of-range category is used as an index; each
        // category's counter sits at its offset from kCategoryIndustry.
        ++categories[b.category - kCategoryIndustry];
        // The thousands of a block id must equal its category: for example, an id of 3017 gives
        // 3017 / 1000 = 3, so that block must be in category 3.
        EXPECT_EQ(b.id / 1000, b.category);
        // The index security of every block must itself be present in the universe.
        EXPECT_NE(u->find(b.indexCode, b.indexMarket), nullptr) << b.name;
    }
    // Each of the three counters must have counted at least one block.
    for (int count : categories) EXPECT_GT(count, 0);
}

TEST_F(EngineUniverseTest, ReferenceFilesLoadBackIntoTheQuoteLibrary) {
    auto u = universe->snapshot();
    // Each reference file is rendered to text and handed to the quote library, whose load
    // functions return how many entries they took; that number must match the size of the array in
    // the same JSON.
    std::string boards = ReferenceFiles::boards(*u).dump();
    std::string margin = ReferenceFiles::margin(*u).dump();
    std::string ratings = ReferenceFiles::ratings(*u).dump();
    EXPECT_EQ(quote_block_load(boards.data(), static_cast<int>(boards.size())),
              static_cast<int>(ReferenceFiles::boards(*u)["blocks"].size()));
    int marginCount = static_cast<int>(ReferenceFiles::margin(*u)["stocks"].size());
    // Checked first so that the equality below cannot pass with zero on both sides.
    EXPECT_GT(marginCount, 0);
    EXPECT_EQ(quote_margin_load(margin.data(), static_cast<int>(margin.size())), marginCount);
    EXPECT_EQ(quote_rating_load(ratings.data(), static_cast<int>(ratings.size())),
              static_cast<int>(ReferenceFiles::ratings(*u)["ratings"].size()));
    // After loading, the library's margin flag must agree with each security's margin field, for
    // every security and not only those listed in the file.
    for (const SecurityProfile& s : u->securities) {
        EXPECT_EQ(quote_margin_is(s.code.c_str(), s.market), s.margin ? 1 : 0) << s.code;
    }
    // Restating the exchange's own blocks changes none of them.
    universe->waitUntilLoaded(std::chrono::seconds(5));
    auto after = universe->snapshot();
    ASSERT_EQ(after->blocks.size(), u->blocks.size());
}

TEST_F(EngineUniverseTest, ServerChecksCodesAgainstTheExchange) {
    std::random_device rd;
    // A random suffix gives each run its own data directory, which is removed after the server is
    // gone.
    auto dir = std::filesystem::temp_directory_path() / ("backoffice-engine-" + std::to_string(rd()));
    ServerConfig config;
    // Port 0 leaves the choice to the server; the client connects to whatever port start()
    // returns.
    config.port = 0;
    config.dataDir = dir.string();
    // The smallest iteration count the hasher accepts keeps each login quick.
    config.pbkdf2Iterations = PasswordHasher::kMinimumIterations;
    config.threads = 4;
    // The no-op deleter lends the suite's universe without handing over ownership:
    // TearDownTestSuite still deletes it, and a deleting deleter here would delete it a second
    // time.
    std::shared_ptr<Universe> shared(universe, [](Universe*) {});
    {
        BackOffice server(config, shared, std::make_shared<SystemClock>());
        int port = server.start();
        httplib::Client client("127.0.0.1", port);
        // The demo account must already exist in a fresh data directory.
        auto login = client.Post("/api/login", "username=demo&password=demo123", "application/x-www-form-urlencoded");
        ASSERT_TRUE(login);
        auto userId = nlohmann::json::parse(login->body)["user"]["id"].get<std::string>();
        std::string path = "/api/mystock?cmd=update&user_id=" + userId;
        auto known = client.Post(path, R"([{"cmd":"ADD","code":{"code":"600000","market_id":"1"},"group_id":"1","group_name":"自选股1"}])",
                                 "application/json");
        EXPECT_EQ(known->status, 200) << known->body;
        // The same code under market 2 is not in the exchange's universe, so the add is refused
        // with 400 and error code 1007.
        auto unknown = client.Post(path, R"([{"cmd":"ADD","code":{"code":"600000","market_id":"2"},"group_id":"1"}])",
                                   "application/json");
        EXPECT_EQ(unknown->status, 400);
        EXPECT_EQ(nlohmann::json::parse(unknown->body)["code"], "1007");
        auto page = client.Get("/pages/f10?code=600000&market=1");
        ASSERT_TRUE(page);
        EXPECT_EQ(page->status, 200);
        // The expected name comes from the live snapshot, so the page must show what the exchange
        // reports.
        EXPECT_NE(page->body.find(universe->snapshot()->find("600000", 1)->name), std::string::npos);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace backoffice
