// Real-time boards: what a record carries, which securities a board holds,
// sorting and paging.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <unistd.h>

#include "EngineHarness.h"

namespace {

// A fixed seed and a manual clock give every run the same simulated data.
const char* kUrl = "sim://local?seed=5&clock=manual&start=2025-06-03T10:00&stocks=300";

class Board : public ::testing::Test {
protected:
    // Each test starts its engine and waits for two captured replies; the second one's code list
    // is read later as the full code table.
    void SetUp() override {
        h.start();
        ASSERT_TRUE(h.waitFor([](const std::vector<Captured>& r) { return r.size() >= 2; }));
    }
    void TearDown() override { h.stop(); }
    // Uses EXPECT, not ASSERT, so on timeout an empty Captured comes back and the caller's size
    // checks report the failure.
    Captured requestOnce(quote_ctx_t* c) {
        quote_ctx_request(c);
        Captured out;
        EXPECT_TRUE(h.waitReply(c, QUOTE_REPLY_REALTIME, 0, out));
        return out;
    }
    EngineHarness h{kUrl};
};

TEST_F(Board, WholeUniverseRecordsCarryTextsAndCapital) {
    quote_ctx_t* c = makeContext(QUOTE_TYPE_MARKET, QUOTE_PERIOD_REALTIME, {});
    quote_ctx_set_block(c, QUOTE_BLOCK_ALL, 0);
    quote_ctx_set_option(c, QUOTE_OPTION_BLOCK);
    const Captured r = requestOnce(c);
    // Relies on the second reply captured during SetUp being the code table, so the whole-universe
    // board must hold one record per known code.
    const size_t codes = h.snapshot()[1].codes.size();
    EXPECT_EQ(r.records.size(), codes);
    bool sawMaotai = false;
    for (size_t i = 0; i < r.records.size(); ++i) {
        const auto& rec = r.records[i];
        if (std::string(rec.info.code) == "600519") {
            sawMaotai = true;
            // industry, region and concept are parallel to records, indexed the same way.
            EXPECT_EQ(r.industry[i], "食品饮料");
            EXPECT_EQ(r.region[i], "贵州板块");
            EXPECT_FALSE(r.concept[i].empty());
            EXPECT_EQ(rec.total_shares, 1256000000);
            EXPECT_GT(rec.float_shares, 0);
            EXPECT_NEAR(rec.eps, 59.49, 1e-9);
            EXPECT_GT(rec.ps_net_asset, 0);
            EXPECT_GT(rec.pre_close, 0);
        }
        // Every stock must carry positive total shares; securities of other types are not checked.
        if (rec.info.type == QUOTE_SECURITY_STOCK) EXPECT_GT(rec.total_shares, 0);
    }
    EXPECT_TRUE(sawMaotai);
    quote_ctx_release(c);
}

// Four keys, one of them unknown (999999 on market 1), must give three records, in the order the
// keys were set.
TEST_F(Board, ListKeepsSubscribedOrderAndSkipsUnknownKeys) {
    const std::vector<QuoteCodeKey> keys = {EngineHarness::key("600519", 1), EngineHarness::key("999999", 1),
                                            EngineHarness::key("000001", 2), EngineHarness::key("1A0001", 1)};
    quote_ctx_t* c = makeContext(QUOTE_TYPE_MARKET, QUOTE_PERIOD_REALTIME, keys);
    quote_ctx_set_option(c, QUOTE_OPTION_LIST);
    const Captured r = requestOnce(c);
    ASSERT_EQ(r.records.size(), 3u);
    EXPECT_STREQ(r.records[0].info.code, "600519");
    EXPECT_STREQ(r.records[1].info.code, "000001");
    EXPECT_STREQ(r.records[2].info.code, "1A0001");
    quote_ctx_release(c);
}

// Asking only fields 4 and 23 fills pre_close and total_shares here, leaves float_shares and eps
// at zero, still sends the name, and sends no industry text.
TEST_F(Board, OnlyAskedFieldsAreFilled) {
    quote_ctx_t* c = makeContext(QUOTE_TYPE_MARKET, QUOTE_PERIOD_REALTIME, {EngineHarness::key("600000", 1)});
    const uint16_t fields[] = {4, 23};
    quote_ctx_set_market_field(c, fields, 2);
    const Captured r = requestOnce(c);
    ASSERT_EQ(r.records.size(), 1u);
    EXPECT_GT(r.records[0].pre_close, 0);
    EXPECT_GT(r.records[0].total_shares, 0);
    EXPECT_EQ(r.records[0].float_shares, 0);
    EXPECT_EQ(r.records[0].eps, 0);
    EXPECT_STREQ(r.records[0].info.name, "浦发银行");
    EXPECT_EQ(r.industry[0], "");  // texts not asked for
    quote_ctx_release(c);
}

// Concept boards come back as index securities whose block_id divided by 1000 is the category
// (1016061 / 1000 = 1016), and each index code maps back to the same block id.
TEST_F(Board, ConceptSectorsAndBlocksOfAStock) {
    quote_ctx_t* concepts = makeContext(QUOTE_TYPE_MARKET, QUOTE_PERIOD_REALTIME, {});
    quote_ctx_set_option(concepts, QUOTE_OPTION_BLOCK);
    quote_ctx_set_category(concepts, QUOTE_CATEGORY_CONCEPT);
    quote_ctx_set_page(concepts, 0, 200);
    const Captured all = requestOnce(concepts);
    // At least 60, since blocks loaded by another test in the same process may add more.
    EXPECT_GE(all.records.size(), 60u);  // loaded blocks may add more
    for (const auto& rec : all.records) {
        EXPECT_EQ(rec.info.type, QUOTE_SECURITY_INDEX);
        EXPECT_EQ(rec.block_id / 1000, QUOTE_CATEGORY_CONCEPT);
        const QuoteCodeKey k = EngineHarness::key(rec.info.code, rec.info.market);
        EXPECT_EQ(quote_block_index_block_id1(&k), rec.block_id);
    }

    // The owner-blocks option lists the boards holding the subscribed stock; one stock must fall
    // in an industry, a region and a concept board.
    quote_ctx_t* owner = makeContext(QUOTE_TYPE_MARKET, QUOTE_PERIOD_REALTIME, {EngineHarness::key("600519", 1)});
    quote_ctx_set_option(owner, QUOTE_OPTION_OWNER_BLOCKS);
    const Captured blocks = requestOnce(owner);
    std::set<int64_t> categories;
    for (const auto& rec : blocks.records) categories.insert(rec.block_id / 1000);
    EXPECT_TRUE(categories.count(QUOTE_CATEGORY_INDUSTRY));
    EXPECT_TRUE(categories.count(QUOTE_CATEGORY_REGION));
    EXPECT_TRUE(categories.count(QUOTE_CATEGORY_CONCEPT));
    quote_ctx_release(concepts);
    quote_ctx_release(owner);
}

TEST_F(Board, MarketIndicesMapToTheirBlocks) {
    struct Row {
        const char* code;
        int market;
        int64_t block;
    };
    // Each market index maps to its board; an ordinary stock maps to 0, meaning none.
    const Row rows[] = {{"1A0001", 1, 1102}, {"399001", 2, 1103}, {"399006", 2, 1106},
                        {"399005", 2, 1105}, {"1A0004", 1, 1101}, {"600000", 1, 0}};
    for (const auto& row : rows) {
        const QuoteCodeKey k = EngineHarness::key(row.code, row.market);
        EXPECT_EQ(quote_block_index_block_id1(&k), row.block) << row.code;
    }
}

}  // namespace

namespace {

TEST_F(Board, LoadedReferenceDataReachesTheRunningEngine) {
    // The second member gives its market as the string field market_id; the third, 999999, is
    // unknown and must be dropped, leaving two members.
    const char* blocks =
        "{\"blocks\":[{\"id\":1016061,\"name\":\"固态电池\",\"index\":{\"code\":\"885061\",\"market\":1},"
        "\"codes\":[{\"code\":\"600519\",\"market\":1},{\"code\":\"000001\",\"market_id\":\"2\"},"
        "{\"code\":\"999999\",\"market\":1}]}]}";
    // Each loader returns how many entries it took.
    ASSERT_EQ(quote_block_load(blocks, static_cast<int>(std::strlen(blocks))), 1);
    // An entry with no margin field counts as a margin stock, while "margin":0 marks one as not,
    // as the two checks below show.
    ASSERT_EQ(quote_margin_load("{\"stocks\":[{\"code\":\"600000\",\"market\":1,\"margin\":0},"
                                "{\"code\":\"000002\",\"market\":2}]}",
                                -1),
              2);
    ASSERT_EQ(quote_rating_load("[{\"code\":\"600519\",\"market\":1,\"rating\":4}]", -1), 1);
    EXPECT_EQ(quote_margin_is("600000", 1), 0);
    EXPECT_EQ(quote_margin_is("000002", 2), 1);

    quote_ctx_t* members = makeContext(QUOTE_TYPE_MARKET, QUOTE_PERIOD_REALTIME, {});
    quote_ctx_set_block(members, 1016061, 0);
    quote_ctx_set_option(members, QUOTE_OPTION_BLOCK);
    const Captured m = requestOnce(members);
    ASSERT_EQ(m.records.size(), 2u);
    EXPECT_STREQ(m.records[0].info.code, "600519");
    EXPECT_EQ(m.records[0].rating, 4);
    EXPECT_STREQ(m.records[1].info.code, "000001");

    // The new block has its index security, in the code table and mapped back.
    ASSERT_TRUE(h.waitFor([](const std::vector<Captured>& r) {
        // The new index reaches the code table through a later reply, so the wait polls the
        // captured replies instead of checking once.
        for (const auto& c : r)
            if (c.type == QUOTE_REPLY_CODES)
                for (const auto& info : c.codes)
                    if (std::string(info.code) == "885061" && std::string(info.name) == "固态电池") return true;
        return false;
    }));
    const QuoteCodeKey k = EngineHarness::key("885061", 1);
    EXPECT_EQ(quote_block_index_block_id1(&k), 1016061);
    quote_ctx_release(members);
}

}  // namespace

namespace {

// A refused load changes nothing: 600001 stays non-margin until the valid load that follows.
TEST(BoardData, MarketsOutOfRangeAreRefusedNotWrapped) {
    // 4294967297 is 2^32 + 1: read into a 32-bit int it would be market 1.
    for (const char* market : {"4294967297", "-1", "128", "18446744073709551615", "1.5"}) {
        std::string margin = std::string("{\"stocks\":[{\"code\":\"600001\",\"market\":") + market + "}]}";
        EXPECT_EQ(quote_margin_load(margin.c_str(), -1), QUOTE_E_ARGUMENT) << market;
    }
    EXPECT_EQ(quote_margin_is("600001", 1), 0);
    EXPECT_EQ(quote_margin_load("{\"stocks\":[{\"code\":\"600001\",\"market\":1}]}", -1), 1);
    EXPECT_EQ(quote_margin_is("600001", 1), 1);
    // 4294967313 is 2^32 + 17: the category too must be refused rather than wrapped.
    EXPECT_EQ(quote_block_load("{\"blocks\":[{\"id\":1016090,\"category\":4294967313,\"codes\":[]}]}", -1),
              QUOTE_E_ARGUMENT);
}

TEST(BoardData, ReferenceFilesOfTheDataDirectoryAreRead) {
    // The data= parameter of the engine URL names this directory; board.json there is read at
    // start, and a broken stock_rating.json must not stop the board from loading.
    char dir[] = "/tmp/vadizada-data-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string board = std::string(dir) + "/board.json";
    std::ofstream(board) << "{\"blocks\":[{\"id\":1016077,\"name\":\"数据目录板块\","
                            "\"codes\":[{\"code\":\"600036\",\"market\":1}]}]}";
    const std::string bad = std::string(dir) + "/stock_rating.json";
    std::ofstream(bad) << "{broken";
    // Its own harness, not the fixture's, so the engine starts with this data directory.
    EngineHarness h(std::string("sim://local?seed=5&clock=manual&stocks=100&data=") + dir);
    h.start();
    ASSERT_TRUE(h.waitFor([](const std::vector<Captured>& r) { return r.size() >= 2; }));
    quote_ctx_t* c = makeContext(QUOTE_TYPE_MARKET, QUOTE_PERIOD_REALTIME, {});
    quote_ctx_set_block(c, 1016077, 0);
    quote_ctx_set_option(c, QUOTE_OPTION_BLOCK);
    quote_ctx_request(c);
    Captured r;
    ASSERT_TRUE(h.waitReply(c, QUOTE_REPLY_REALTIME, 0, r));
    ASSERT_EQ(r.records.size(), 1u);
    EXPECT_STREQ(r.records[0].info.code, "600036");
    quote_ctx_release(c);
    // The engine is stopped before its files are removed; rmdir succeeds only once the directory
    // is empty.
    h.stop();
    std::remove(board.c_str());
    std::remove(bad.c_str());
    rmdir(dir);
}

}  // namespace
