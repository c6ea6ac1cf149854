// Contexts: settings and their JSON form, calls with bad arguments or on
// released handles, release while replies are delivered, and contexts
// created and released from another thread while the engine delivers.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <thread>

#include "EngineHarness.h"

namespace {

// Turns the NULL that quote_ctx_dump returns for a bad handle into "", since building a
// std::string from a null pointer is undefined.
std::string dumpOf(quote_ctx_t* c) {
    const char* t = quote_ctx_dump(c);
    return t ? t : "";
}

// Sets every setting, then checks the JSON member names, which end in an underscore, and how page,
// codes, fields and sort are written.
TEST(Context, DumpThenParseGivesAnEquivalentContext) {
    quote_ctx_t* c = quote_ctx_create();
    const QuoteCodeKey keys[] = {EngineHarness::key("600000", 1), EngineHarness::key("399001", 2)};
    const uint16_t fields[] = {0, 1, 2, 3, 4, 8, 11, 34, 35};
    ASSERT_EQ(quote_ctx_set_type(c, QUOTE_TYPE_MARKET), QUOTE_OK);
    ASSERT_EQ(quote_ctx_set_peroid(c, QUOTE_PERIOD_REALTIME), QUOTE_OK);
    ASSERT_EQ(quote_ctx_set_code(c, keys, 2), QUOTE_OK);
    ASSERT_EQ(quote_ctx_set_block(c, 1101, 0), QUOTE_OK);
    ASSERT_EQ(quote_ctx_set_category(c, 1016), QUOTE_OK);
    ASSERT_EQ(quote_ctx_set_page(c, 40, 20), QUOTE_OK);
    ASSERT_EQ(quote_ctx_set_sort(c, 34, QUOTE_SORT_ASCENDING), QUOTE_OK);
    ASSERT_EQ(quote_ctx_set_option(c, QUOTE_OPTION_LIST), QUOTE_OK);
    ASSERT_EQ(quote_ctx_set_time(c, 1748880000, 0, 0, 0), QUOTE_OK);
    ASSERT_EQ(quote_ctx_set_market_field(c, fields, 9), QUOTE_OK);
    ASSERT_EQ(quote_ctx_set_user_data(c, 77), QUOTE_OK);
    const std::string text = dumpOf(c);
    for (const char* needle : {"\"page_\":{\"length\":20,\"no\":40}", "\"codes_\":[{\"code\":\"600000\",\"market\":1}",
                               "\"market_field_\":[0,1,2,3,4,8,11,34,35]", "\"sort_\":{\"field\":34,\"order\":1}"})
        EXPECT_NE(text.find(needle), std::string::npos) << needle << " in " << text;
    // Parsing gives a new handle whose dump matches byte for byte, so members are written in a
    // stable order.
    quote_ctx_t* copy = quote_ctx_parse(text.c_str());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, c);
    EXPECT_EQ(dumpOf(copy), text);
    EXPECT_EQ(quote_ctx_get_user_data(copy), 77);
    EXPECT_EQ(quote_ctx_get_page_first_no(copy), 40);
    quote_ctx_release(c);
    quote_ctx_release(copy);
}

TEST(Context, ParseAcceptsWhatTheViewsWriteAndRefusesTheRest) {
    struct Row {
        const char* text;
        bool ok;
    };
    // Accepted: empty object, market given as string market_id, unknown field ids. Refused:
    // non-objects, truncated text, unknown type or period, negative page, wrong value types, a
    // 17-character code, a non-numeric market_id, sort field 47 and sort order 3.
    const Row rows[] = {
        {"{}", true},
        {"{\"page_\":{\"no\":9,\"length\":9},\"market_field_\":[0,34]}", true},
        {"{\"codes_\":[{\"code\":\"600000\",\"market_id\":\"1\"}]}", true},
        {"{\"market_field_\":[0,-1,9999]}", true},  // unknown ids are dropped
        {"", false},
        {"[]", false},
        {"{\"page_\":", false},
        {"{\"peroid_\":29}", false},
        {"{\"type_\":2}", false},
        {"{\"page_\":{\"no\":-2,\"length\":9}}", false},
        {"{\"page_\":\"nine\"}", false},
        {"{\"codes_\":[{\"code\":\"12345678901234567\",\"market\":1}]}", false},
        {"{\"codes_\":[{\"code\":600000,\"market\":1}]}", false},
        {"{\"codes_\":[{\"code\":\"600000\",\"market_id\":\"x\"}]}", false},
        {"{\"sort_\":{\"field\":47,\"order\":0}}", false},
        {"{\"sort_\":{\"field\":34,\"order\":3}}", false},
    };
    for (const auto& row : rows) {
        quote_ctx_t* c = quote_ctx_parse(row.text);
        EXPECT_EQ(c != nullptr, row.ok) << row.text;
        if (c) quote_ctx_release(c);
    }
    EXPECT_EQ(quote_ctx_parse(nullptr), nullptr);
    // Hostile nesting is refused, not recursed into.
    const std::string deep = "{\"codes_\":" + std::string(200000, '[') + std::string(200000, ']') + "}";
    // The block loader refuses the same nesting.
    EXPECT_EQ(quote_ctx_parse(deep.c_str()), nullptr);
    EXPECT_EQ(quote_block_load(deep.c_str(), static_cast<int>(deep.size())), QUOTE_E_ARGUMENT);
    // -1 and 9999 are dropped, leaving only field 0.
    quote_ctx_t* c = quote_ctx_parse("{\"market_field_\":[0,-1,9999]}");
    EXPECT_NE(dumpOf(c).find("\"market_field_\":[0]"), std::string::npos);
    quote_ctx_release(c);
}

TEST(Context, BadArgumentsAndReleasedHandlesAnswerClearly) {
    quote_ctx_t* c = quote_ctx_create();
    const uint16_t unknown[] = {8, 47};
    struct Row {
        const char* what;
        int got;
        int want;
    };
    // The calls run in initializer order on one context, so later rows see the effects of earlier
    // ones; the "field 47" row's list {8, 47} is what the dump check below reads.
    const Row rows[] = {
        {"type 2", quote_ctx_set_type(c, 2), QUOTE_E_UNKNOWN},
        {"period 41", quote_ctx_set_peroid(c, 41), QUOTE_E_UNKNOWN},
        {"period 29", quote_ctx_set_peroid(c, 29), QUOTE_E_UNKNOWN},
        {"null keys", quote_ctx_set_code(c, nullptr, 3), QUOTE_E_ARGUMENT},
        {"negative count", quote_ctx_set_code(c, nullptr, -1), QUOTE_E_ARGUMENT},
        {"no keys", quote_ctx_set_code(c, nullptr, 0), QUOTE_OK},
        {"block -1", quote_ctx_set_block(c, -1, 0), QUOTE_E_ARGUMENT},
        {"page -2", quote_ctx_set_page(c, -2, 10), QUOTE_E_ARGUMENT},
        {"page count -1", quote_ctx_set_page(c, 0, -1), QUOTE_E_ARGUMENT},
        {"sort order 3", quote_ctx_set_sort(c, 34, 3), QUOTE_E_ARGUMENT},
        {"sort field 47", quote_ctx_set_sort(c, 47, 0), QUOTE_E_UNKNOWN},
        {"option 3", quote_ctx_set_option(c, 3), QUOTE_E_UNKNOWN},
        {"time -1", quote_ctx_set_time(c, -1, 0, 0, 0), QUOTE_E_ARGUMENT},
        {"fields null", quote_ctx_set_market_field(c, nullptr, 2), QUOTE_E_ARGUMENT},
        {"field 47", quote_ctx_set_market_field(c, unknown, 2), QUOTE_E_UNKNOWN},
        {"load_more 0", quote_ctx_load_more(c, 0), QUOTE_E_ARGUMENT},
        {"null handle", quote_ctx_set_type(nullptr, 0), QUOTE_E_HANDLE},
        {"forged handle", quote_ctx_subscribe(reinterpret_cast<quote_ctx_t*>(0x1234)), QUOTE_E_HANDLE},
    };
    for (const auto& row : rows) EXPECT_EQ(row.got, row.want) << row.what;
    // A known field survives an unknown one beside it.
    EXPECT_NE(dumpOf(c).find("\"market_field_\":[8]"), std::string::npos);
    quote_ctx_release(c);
    // Every call on the released handle, including the getters that return ints, must answer
    // QUOTE_E_HANDLE.
    const Row released[] = {
        {"set_type", quote_ctx_set_type(c, 0), QUOTE_E_HANDLE},
        {"subscribe", quote_ctx_subscribe(c), QUOTE_E_HANDLE},
        {"update", quote_ctx_update(c), QUOTE_E_HANDLE},
        {"request", quote_ctx_request(c), QUOTE_E_HANDLE},
        {"cancel", quote_ctx_cancel(c), QUOTE_E_HANDLE},
        {"load_more", quote_ctx_load_more(c, 5), QUOTE_E_HANDLE},
        {"page_up", quote_ctx_page_up(c), QUOTE_E_HANDLE},
        {"page_down", quote_ctx_page_down(c), QUOTE_E_HANDLE},
        {"first_no", quote_ctx_get_page_first_no(c), QUOTE_E_HANDLE},
    };
    for (const auto& row : released) EXPECT_EQ(row.got, row.want) << row.what;
    EXPECT_EQ(quote_ctx_dump(c), nullptr);
    EXPECT_EQ(quote_ctx_get_user_data(c), 0);
    quote_ctx_release(c);  // twice: nothing happens
    quote_ctx_release(nullptr);
}

// Resident memory of this process in MB.
double residentMegabytes() {
    // The second number in /proc/self/statm is the resident page count; times the page size,
    // divided by 1 MiB. If the file cannot be read, the result is 0.
    long pages = 0, resident = 0;
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (f) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

TEST(Context, ReleasedContextsAreFreedWhileNoEngineRuns) {
    // With no engine running, 300000 create and release cycles must not keep their contexts.
    const double before = residentMegabytes();
    for (int i = 0; i < 300000; ++i) {
        quote_ctx_t* c = quote_ctx_create();
        quote_ctx_set_type(c, QUOTE_TYPE_MARKET);
        quote_ctx_release(c);
    }
    // Each context kept would cost some 400 bytes: over 100 MB in all.
    EXPECT_LT(residentMegabytes() - before, 32.0);
}

// 200 create and release cycles; a repeated address fails the set insert, so a pointer kept after
// release cannot name a later context.
TEST(Context, NewHandlesAreNeverOldOnes) {
    std::set<quote_ctx_t*> seen;
    for (int i = 0; i < 200; ++i) {
        quote_ctx_t* c = quote_ctx_create();
        EXPECT_TRUE(seen.insert(c).second);
        quote_ctx_release(c);
    }
}

TEST(Context, ReferenceTextsChangeNothingWhenMalformed) {
    struct Row {
        const char* text;
        int length;
    };
    // Empty text, a lone brace, blocks that is not an array, a block with no id, a code with no
    // market, and an unknown mode; all three loaders must refuse each.
    const Row bad[] = {{"", 0},
                       {"{", 1},
                       {"{\"blocks\":5}", -1},
                       {"{\"blocks\":[{\"name\":\"没有编号\"}]}", -1},
                       {"{\"blocks\":[{\"id\":1016099,\"codes\":[{\"code\":\"600000\"}]}]}", -1},
                       {"{\"blocks\":[{\"id\":1016099,\"mode\":\"merge\"}]}", -1}};
    for (const auto& row : bad) {
        EXPECT_EQ(quote_block_load(row.text, row.length), QUOTE_E_ARGUMENT) << row.text;
        EXPECT_EQ(quote_margin_load(row.text, row.length), QUOTE_E_ARGUMENT) << row.text;
        EXPECT_EQ(quote_rating_load(row.text, row.length), QUOTE_E_ARGUMENT) << row.text;
    }
    EXPECT_EQ(quote_block_load(nullptr, 10), QUOTE_E_ARGUMENT);
    // A margin flag given as a string, and rating 9, must also be refused.
    EXPECT_EQ(quote_margin_load("{\"stocks\":[{\"code\":\"600000\",\"market\":1,\"margin\":\"yes\"}]}", -1),
              QUOTE_E_ARGUMENT);
    EXPECT_EQ(quote_rating_load("{\"ratings\":[{\"code\":\"600000\",\"market\":1,\"rating\":9}]}", -1),
              QUOTE_E_ARGUMENT);
}

// The demo clock with interval and speed settings keeps the engine producing replies on its own
// thread without test input.
class Live : public ::testing::Test {
protected:
    void SetUp() override {
        h.start();
        ASSERT_TRUE(h.waitFor([](const std::vector<Captured>& r) { return r.size() >= 2; }));
    }
    void TearDown() override { h.stop(); }
    EngineHarness h{"sim://local?seed=2&clock=demo&interval=10&speed=60&stocks=200"};
};

TEST_F(Live, ReleaseDuringDeliveryStopsTheReplies) {
    // Atomics because the callback runs on the engine thread while the test thread reads and
    // writes them.
    std::atomic<quote_ctx_t*> target{nullptr};
    std::atomic<int> releasedAt{-1};
    std::atomic<int> seen{0};
    h.onReply = [&](const QuoteReply& r) {
        quote_ctx_t* t = target.load();
        if (!t || r.ctx != t) return;
        // On the third reply the callback releases its own context; after 300 ms the count must
        // still be three, and the handle must then be refused.
        if (++seen == 3) {
            quote_ctx_release(t);  // from inside the callback, on the engine thread
            releasedAt = seen.load();
        }
    };
    quote_ctx_t* c = makeContext(QUOTE_TYPE_MARKET, QUOTE_PERIOD_REALTIME, {});
    quote_ctx_set_block(c, QUOTE_BLOCK_ALL_A, 0);
    quote_ctx_set_option(c, QUOTE_OPTION_BLOCK);
    // Set before subscribing so no reply for this context arrives before the callback can
    // recognize it.
    target = c;
    quote_ctx_subscribe(c);
    ASSERT_TRUE(h.waitFor([&](const std::vector<Captured>&) { return releasedAt.load() == 3; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(h.countFor(c, QUOTE_REPLY_REALTIME), 3u);
    EXPECT_EQ(quote_ctx_subscribe(c), QUOTE_E_HANDLE);
}

TEST_F(Live, ReleaseFromAnotherThreadWhileDelivering) {
    quote_ctx_t* c = makeContext(QUOTE_TYPE_MARKET, QUOTE_PERIOD_REALTIME, {});
    quote_ctx_set_block(c, QUOTE_BLOCK_ALL, 0);
    quote_ctx_set_option(c, QUOTE_OPTION_BLOCK);
    // The callback dawdles so the release lands while a reply is delivered.
    std::atomic<bool> inside{false};
    // The callback sleeps 20 ms per reply so the release from the test thread lands while a reply
    // is being delivered.
    h.onReply = [&](const QuoteReply& r) {
        if (r.ctx != c) return;
        inside = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    };
    quote_ctx_subscribe(c);
    ASSERT_TRUE(h.waitFor([&](const std::vector<Captured>&) { return inside.load(); }));
    quote_ctx_release(c);
    // Counted after release; only the reply in flight may be added to it.
    const size_t atRelease = h.countFor(c, QUOTE_REPLY_REALTIME);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // At most the reply that was being delivered arrives after the release.
    EXPECT_LE(h.countFor(c, QUOTE_REPLY_REALTIME), atRelease + 1);
}

// Each loop creates a context whose type, period, key and page follow the counter (every 7th a
// stock tip, periods cycling by 5, keys by 3, odd counts with page -1), subscribes it, and
// sometimes loads more or updates. Call results are not checked. Once more than 12 are live, the
// one at index made % size is released, cancelled first on every 5th pass.
TEST_F(Live, StressCreateAndReleaseWhileRepliesFlow) {
    // Several kinds of subscriptions churned from this thread while the
    // engine thread trades and delivers.
    const QuoteCodeKey keys[] = {EngineHarness::key("600000", 1), EngineHarness::key("000001", 2),
                                 EngineHarness::key("1A0001", 1)};
    const int periods[] = {QUOTE_PERIOD_REALTIME, QUOTE_PERIOD_DETAIL, QUOTE_PERIOD_MINUTE, QUOTE_PERIOD_DAY,
                           QUOTE_PERIOD_MIN5};
    std::vector<quote_ctx_t*> live;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    int made = 0;
    while (std::chrono::steady_clock::now() < until) {
        quote_ctx_t* c = quote_ctx_create();
        quote_ctx_set_type(c, made % 7 == 0 ? QUOTE_TYPE_STOCK_TIP : QUOTE_TYPE_MARKET);
        quote_ctx_set_peroid(c, periods[made % 5]);
        quote_ctx_set_code(c, &keys[made % 3], 1);
        quote_ctx_set_page(c, made % 2 ? -1 : 0, 50);
        quote_ctx_subscribe(c);
        if (made % 3 == 0) quote_ctx_load_more(c, 20);
        if (made % 4 == 0) {
            quote_ctx_set_option(c, QUOTE_ADJUST_FORWARD);
            quote_ctx_update(c);
        }
        live.push_back(c);
        if (live.size() > 12) {
            const size_t victim = static_cast<size_t>(made) % live.size();
            if (made % 5 == 0) quote_ctx_cancel(live[victim]);
            quote_ctx_release(live[victim]);
            live.erase(live.begin() + static_cast<long>(victim));
        }
        (void)quote_ctx_dump(c);
        ++made;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    // A last request: once it is answered, the engine has worked through
    // everything queued before it (slow under sanitizers).
    quote_ctx_t* sentinel = makeContext(QUOTE_TYPE_MARKET, QUOTE_PERIOD_REALTIME, {keys[0]});
    quote_ctx_request(sentinel);
    Captured last;
    // Up to 120 seconds for the engine to work through its queue.
    EXPECT_TRUE(h.waitReply(sentinel, QUOTE_REPLY_REALTIME, 0, last, std::chrono::milliseconds(120000)));
    for (auto* c : live) quote_ctx_release(c);
    quote_ctx_release(sentinel);
    // More than 100 contexts must be churned in 1.5 seconds, and more than 20 replies captured.
    EXPECT_GT(made, 100);
    EXPECT_GT(h.snapshot().size(), 20u);
}

}  // namespace
