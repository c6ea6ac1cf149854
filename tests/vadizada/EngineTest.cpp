// The engine loop: first replies, the code table of the universe, prompt
// shut-down, configuration errors.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>

#include "EngineHarness.h"

namespace {

// The fixed seed makes the generated universe repeatable across runs.
const char* kSmall = "sim://local?seed=7&clock=manual&start=2025-06-03T10:00&stocks=200";

// The fixed-width char fields need not be terminated, so strnlen caps the read at the field size.
std::string text(const char* p, size_t cap) { return std::string(p, strnlen(p, cap)); }

TEST(Engine, FirstRepliesAreServerStateThenCodeTable) {
    // The engine must report the state of the configured server before it sends the code table.
    // The table comes with a null context because no subscription asked for it.
    EngineHarness h(kSmall, "模拟行情");
    h.start();
    ASSERT_TRUE(h.waitFor([](const std::vector<Captured>& r) { return r.size() >= 2; }));
    auto replies = h.snapshot();
    ASSERT_EQ(replies[0].type, QUOTE_REPLY_SERVER_STATE);
    EXPECT_EQ(replies[0].serverState, 1);
    EXPECT_EQ(replies[0].serverName, "模拟行情");
    ASSERT_EQ(replies[1].type, QUOTE_REPLY_CODES);
    EXPECT_EQ(replies[1].ctx, nullptr);
    h.stop();
    EXPECT_EQ(h.runResult(), QUOTE_OK);
}

TEST(Engine, CodeTableHoldsTheWholeUniverse) {
    EngineHarness h("sim://local?seed=1&clock=manual");
    h.start();
    ASSERT_TRUE(h.waitFor([](const std::vector<Captured>& r) { return r.size() >= 2; }));
    // Index 1 is the code table, by the reply order that the first test checks.
    const auto codes = h.snapshot()[1].codes;
    h.stop();

    std::map<std::string, QuoteCodeInfo> byKey;
    std::map<int, int> types;
    int aShares = 0, chinext = 0, star = 0;
    for (const auto& c : codes) {
        const std::string code = text(c.code, 16);
        // Each entry is keyed as code/market, so a duplicate collapses into one map entry and the
        // size check after the loop fails.
        byKey[code + "/" + std::to_string(c.market)] = c;
        types[c.type]++;
        EXPECT_TRUE(c.market == 1 || c.market == 2) << code;
        EXPECT_GT(strnlen(c.name, 64), 0u) << code;
        EXPECT_GT(strnlen(c.pinyin, 7), 0u) << code;
        if (c.type == QUOTE_SECURITY_STOCK && (code[0] == '6' || code[0] == '0' || code[0] == '3')) ++aShares;
        if (code.rfind("30", 0) == 0 && c.market == 2) ++chinext;
        if (code.rfind("688", 0) == 0) ++star;
    }
    EXPECT_EQ(byKey.size(), codes.size()) << "keys are unique";
    EXPECT_GE(aShares, 4000);
    EXPECT_GT(chinext, 500);
    EXPECT_GT(star, 200);
    EXPECT_GT(types[QUOTE_SECURITY_INDEX], 100);
    EXPECT_GT(types[QUOTE_SECURITY_FUND], 50);
    EXPECT_GT(types[QUOTE_SECURITY_BOND], 50);

    struct Known {
        const char* key;
        const char* name;
        int type;
    };
    const Known known[] = {
        {"1A0001/1", "上证指数", 1}, {"399001/2", "深证成指", 1}, {"399006/2", "创业板指", 1},
        {"399005/2", "中小板指", 1}, {"1A0004/1", "沪深300", 1},  {"600519/1", "贵州茅台", 2},
        {"000001/2", "平安银行", 2}, {"300750/2", "宁德时代", 2},  {"688981/1", "中芯国际", 2},
    };
    for (const auto& k : known) {
        auto it = byKey.find(k.key);
        ASSERT_NE(it, byKey.end()) << k.key;
        EXPECT_EQ(text(it->second.name, 64), k.name);
        EXPECT_EQ(it->second.type, k.type);
    }
    EXPECT_EQ(text(byKey["600519/1"].pinyin, 7), "GZMT");
    EXPECT_EQ(byKey["600519/1"].decimal, 2);
}

TEST(Engine, SameSeedSameUniverseOtherSeedOther) {
    // Each universe is serialised as code plus name per entry, so two runs can be compared as
    // plain strings.
    auto table = [](const char* url) {
        EngineHarness h(url);
        h.start();
        EXPECT_TRUE(h.waitFor([](const std::vector<Captured>& r) { return r.size() >= 2; }));
        auto codes = h.snapshot()[1].codes;
        h.stop();
        std::string all;
        for (const auto& c : codes) all += text(c.code, 16) + text(c.name, 64) + ";";
        return all;
    };
    const std::string a = table("sim://local?seed=3&clock=manual&stocks=300");
    EXPECT_EQ(a, table("sim://local?seed=3&clock=manual&stocks=300"));
    EXPECT_NE(a, table("sim://local?seed=4&clock=manual&stocks=300"));
}

TEST(Engine, ShutdownIsPromptAndNoCallbackFollows) {
    EngineHarness h("sim://local?seed=1&clock=demo&interval=20&stocks=200");
    h.start();
    ASSERT_TRUE(h.waitFor([](const std::vector<Captured>& r) { return r.size() >= 2; }));
    quote_ctx_t* board = quote_ctx_create();
    quote_ctx_set_block(board, QUOTE_BLOCK_ALL_A, 0);
    quote_ctx_set_option(board, QUOTE_OPTION_BLOCK);
    quote_ctx_subscribe(board);
    // This waits until the board subscription has delivered once, so that shutdown happens while
    // the engine is busy with updates.
    ASSERT_TRUE(h.waitFor([&](const std::vector<Captured>& r) {
        for (const auto& c : r)
            if (c.ctx == board) return true;
        return false;
    }));
    const auto took = h.stop();
    // kTimeScale widens the limit under ThreadSanitizer, which slows everything down.
    EXPECT_LT(took.count(), 500 * kTimeScale);
    const size_t after = h.snapshot().size();
    // The 100 ms pause gives any late callback time to show up. The recorded count must stay where
    // stop left it.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(h.snapshot().size(), after);
    // The context is released only after stop, so no callback can still be using it.
    quote_ctx_release(board);
}

TEST(Engine, ShutdownDuringALongStartIsPrompt) {
    // After the close the whole day is traded before the first reply: a
    // shutdown in the middle of it must not wait for the rest.
    EngineHarness h("sim://local?seed=1&clock=manual&start=2025-06-03T16:00");
    h.start();
    // The pause lets the engine get into its catch-up before shutdown is requested.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto took = h.stop();
    EXPECT_LT(took.count(), 500 * kTimeScale);
    EXPECT_EQ(h.runResult(), QUOTE_OK);
}

TEST(Engine, ShutdownFromInsideACallback) {
    EngineHarness h(kSmall);
    // The hook runs on the engine thread, so a shutdown requested from inside a callback must not
    // deadlock the loop.
    h.onReply = [](const QuoteReply& r) {
        if (r.type == QUOTE_REPLY_SERVER_STATE) quote_engine_shutdown();
    };
    h.start();
    // stop requests shutdown a second time and then joins; the earlier request made from the
    // callback must not make this one hang.
    const auto took = h.stop();
    EXPECT_LT(took.count(), 2000 * kTimeScale);
    // The code table was not started after the shutdown.
    for (const auto& c : h.snapshot()) EXPECT_NE(c.type, QUOTE_REPLY_CODES);
}

TEST(Engine, BadConfigurationsAreRefused) {
    // Every call below fails at once without starting a loop, so a do-nothing callback is enough.
    auto noop = [](void*, QuoteReply*) {};
    QuoteServerDesc desc{"sim://local?seed=x", "n", "sim"};
    QuoteEngineConfig cfg{0, "", &desc, 0};
    EXPECT_EQ(quote_engine_run(&cfg, noop), QUOTE_E_CONFIG);
    desc.url = "sim://local?clock=sometimes";
    EXPECT_EQ(quote_engine_run(&cfg, noop), QUOTE_E_CONFIG);
    desc.url = "tcp://quotes.example:7709";
    desc.type = "tcp";
    EXPECT_EQ(quote_engine_run(&cfg, noop), QUOTE_E_CONFIG);
    // The config is still invalid here, yet the result is QUOTE_E_ARGUMENT, so the null callback
    // is checked before the configuration.
    EXPECT_EQ(quote_engine_run(&cfg, nullptr), QUOTE_E_ARGUMENT);
}

TEST(Engine, SecondRunWhileRunningIsRefused) {
    EngineHarness h(kSmall);
    h.start();
    // A single reply is enough to know the first loop is running.
    ASSERT_TRUE(h.waitFor([](const std::vector<Captured>& r) { return r.size() >= 1; }));
    QuoteServerDesc desc{"sim://local", "n", "sim"};
    QuoteEngineConfig cfg{0, "", &desc, 0};
    // This second run is refused while h's loop is active, and it returns instead of blocking.
    EXPECT_EQ(quote_engine_run(&cfg, [](void*, QuoteReply*) {}), QUOTE_E_STATE);
    h.stop();
}

TEST(Engine, VersionCheck) {
    // The check is nonzero for versions older than 1.20.0 and zero from 1.20.0 on, including a
    // newer major version.
    EXPECT_NE(__quote_version_check(1, 19, 0), 0);
    EXPECT_NE(__quote_version_check(1, 0, 7), 0);
    EXPECT_EQ(__quote_version_check(1, 20, 0), 0);
    EXPECT_EQ(__quote_version_check(2, 0, 0), 0);
}

}  // namespace
