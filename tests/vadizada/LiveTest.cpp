// The live session under a controllable clock: boards that re-sort as prices
// move, paging, list subscriptions, tick continuation, minute increments,
// current bars, indices that follow their constituents, tips, quiet hours.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <map>
#include <set>
#include <string>
#include <thread>

#include "EngineHarness.h"

namespace {

// Tuesday 2025-06-03, 10:00 China time.
const int64_t kTen = 1748916000;
// Configures the simulator with a fixed seed, a manual clock that moves only through
// quote_sim_advance and quote_sim_jump, and 300 stocks, so every LiveSession test starts from the
// same market; SetUp checks that the clock starts at kTen.
const char* kUrl = "sim://local?seed=21&clock=manual&start=2025-06-03T10:00&stocks=300";

// Starts one engine per test and hands out contexts through track so that TearDown can release
// them. It also provides helpers that move the manual clock and build sorted, paged board
// contexts.
class LiveSession : public ::testing::Test {
protected:
    void SetUp() override {
        h.start();
        // At least two captured messages must arrive before a test proceeds. The clock must then
        // read kTen so that each test's time arithmetic holds, for example kTen + 5340 being
        // 11:29.
        ASSERT_TRUE(h.waitFor([](const std::vector<Captured>& r) { return r.size() >= 2; }));
        ASSERT_EQ(quote_sim_now(), kTen);
    }
    void TearDown() override {
        // Contexts are released before the harness stops, while the engine that serves them is
        // still running.
        for (auto* c : contexts) quote_ctx_release(c);
        h.stop();
    }
    // Returns its argument so it can wrap makeContext inline. Everything passed here is released
    // in TearDown, so callers must not release it themselves.
    quote_ctx_t* track(quote_ctx_t* c) {
        contexts.push_back(c);
        return c;
    }
    // Waits for the n-th reply of this type on the context, counting from 0. On timeout it records
    // a non-fatal failure and returns an empty Captured, so later checks on it fail instead of
    // hanging.
    Captured reply(quote_ctx_t* c, int type, size_t n) {
        Captured out;
        EXPECT_TRUE(h.waitReply(c, type, n, out)) << "reply " << n << " of type " << type;
        return out;
    }
    // Moves the clock and waits until the engine has caught up with it.
    void advance(int64_t seconds) {
        // The target is read before advancing; reading quote_sim_now afterwards would already
        // include the step.
        const int64_t target = quote_sim_now() + seconds;
        ASSERT_EQ(quote_sim_advance(seconds), QUOTE_OK);
        // Advancing only moves the clock. Without syncTo, a test could count replies before the
        // engine has produced those due up to the new time.
        syncTo(target);
    }
    // Sets the clock to an absolute time, for example kTen + 86400 for the same hour one day
    // later, then waits the same way advance does.
    void jump(int64_t time) {
        ASSERT_EQ(quote_sim_jump(time), QUOTE_OK);
        syncTo(time);
    }
    void syncTo(int64_t time) {
        // A one-shot request is answered after every command queued before it.
        quote_ctx_t* probe = makeContext(QUOTE_TYPE_MARKET, QUOTE_PERIOD_REALTIME, {EngineHarness::key("600000", 1)});
        quote_ctx_request(probe);
        Captured out;
        EXPECT_TRUE(h.waitReply(probe, QUOTE_REPLY_REALTIME, 0, out));
        quote_ctx_release(probe);
        // After the probe's reply the clock must read exactly the requested time, which catches a
        // jump or advance that did not land where asked.
        EXPECT_EQ(quote_sim_now(), time);
    }
    // Builds a board context over a whole block, sorted on field in the given order and paged from
    // first for count rows, but does not start it; the caller picks subscribe or request. A count
    // of 0 yields the whole board, which the paging test relies on.
    quote_ctx_t* board(int64_t block, int field, int order, int first, int count) {
        quote_ctx_t* c = track(makeContext(QUOTE_TYPE_MARKET, QUOTE_PERIOD_REALTIME, {}));
        quote_ctx_set_block(c, block, 0);
        quote_ctx_set_option(c, QUOTE_OPTION_BLOCK);
        quote_ctx_set_sort(c, field, order);
        quote_ctx_set_page(c, first, count);
        // Only these ten market fields are requested, and fields left out come back as zero, as
        // the first test checks on swap.
        const uint16_t fields[] = {0, 1, 2, 3, 4, 8, 9, 11, 34, 35};
        quote_ctx_set_market_field(c, fields, 10);
        return c;
    }
    EngineHarness h{kUrl};
    std::vector<quote_ctx_t*> contexts;
};

// Returns true when rf_rate never rises from one row to the next. Equal neighbours are allowed,
// and empty or one-row inputs count as sorted.
bool sortedDescending(const std::vector<QuoteRealTimeMarket>& r) {
    for (size_t i = 1; i < r.size(); ++i)
        if (r[i].rf_rate > r[i - 1].rf_rate) return false;
    return true;
}

std::vector<std::string> codesOf(const std::vector<QuoteRealTimeMarket>& r) {
    std::vector<std::string> out;
    for (const auto& x : r) out.emplace_back(x.info.code);
    return out;
}

TEST_F(LiveSession, BoardSortedByChangeRateResortsAsPricesMove) {
    quote_ctx_t* c = board(QUOTE_BLOCK_ALL_A, 34, QUOTE_SORT_DESCENDING, 0, 30);
    quote_ctx_subscribe(c);
    const Captured first = reply(c, QUOTE_REPLY_REALTIME, 0);
    ASSERT_EQ(first.records.size(), 30u);
    EXPECT_TRUE(sortedDescending(first.records));
    EXPECT_GT(first.records.front().rf_rate, first.records.back().rf_rate);
    for (const auto& r : first.records) {
        EXPECT_GT(r.close, 0) << r.info.code;
        // rf_rate must be the fractional change from the previous close: pre_close 10.0 and close
        // 10.5 give 0.05, within 1e-5.
        EXPECT_NEAR(r.rf_rate, (r.close - r.pre_close) / r.pre_close, 1e-5);
        EXPECT_EQ(r.swap, 0) << "not asked for";
    }
    // The same page keeps coming, re-sorted, as the market trades.
    bool orderChanged = false;
    size_t n = 1;
    // Takes up to ten two-minute steps and stops at the first reply whose order differs from the
    // first page; n tracks which pushed reply to wait for next.
    for (int step = 0; step < 10 && !orderChanged; ++step) {
        advance(120);
        const Captured next = reply(c, QUOTE_REPLY_REALTIME, n++);
        ASSERT_EQ(next.records.size(), 30u);
        EXPECT_TRUE(sortedDescending(next.records));
        EXPECT_EQ(next.firstNo, 0);
        orderChanged = codesOf(next.records) != codesOf(first.records);
    }
    EXPECT_TRUE(orderChanged);
    // Ascending order is the mirror image.
    quote_ctx_t* up = board(QUOTE_BLOCK_ALL_A, 34, QUOTE_SORT_ASCENDING, 0, 5);
    quote_ctx_request(up);
    const Captured asc = reply(up, QUOTE_REPLY_REALTIME, 0);
    for (size_t i = 1; i < asc.records.size(); ++i) EXPECT_GE(asc.records[i].rf_rate, asc.records[i - 1].rf_rate);
}

TEST_F(LiveSession, PagingGivesConsecutivePagesAndFirstNumbers) {
    quote_ctx_t* all = board(QUOTE_BLOCK_ALL_A, 34, QUOTE_SORT_DESCENDING, 0, 0);
    quote_ctx_request(all);
    // The whole board is fetched once as the reference order. The clock never moves in this test,
    // so every paged reply below must be a slice of this same order.
    const auto whole = codesOf(reply(all, QUOTE_REPLY_REALTIME, 0).records);
    ASSERT_GT(whole.size(), 40u);

    quote_ctx_t* c = board(QUOTE_BLOCK_ALL_A, 34, QUOTE_SORT_DESCENDING, 0, 10);
    quote_ctx_subscribe(c);
    auto page = [&](size_t n) { return reply(c, QUOTE_REPLY_REALTIME, n); };
    const Captured p0 = page(0);
    EXPECT_EQ(p0.firstNo, 0);
    EXPECT_EQ(codesOf(p0.records), std::vector<std::string>(whole.begin(), whole.begin() + 10));
    // Each page move pushes a new reply on the subscription, so the reply index rises by one per
    // call.
    ASSERT_EQ(quote_ctx_page_down(c), QUOTE_OK);
    const Captured p1 = page(1);
    EXPECT_EQ(p1.firstNo, 10);
    EXPECT_EQ(quote_ctx_get_page_first_no(c), 10);
    EXPECT_EQ(codesOf(p1.records), std::vector<std::string>(whole.begin() + 10, whole.begin() + 20));
    quote_ctx_page_down(c);
    EXPECT_EQ(page(2).firstNo, 20);
    quote_ctx_page_up(c);
    const Captured back = page(3);
    EXPECT_EQ(back.firstNo, 10);
    EXPECT_EQ(codesOf(back.records), codesOf(p1.records));
    quote_ctx_page_up(c);
    // The second page_up on the first page still pushes a reply, which is why the next index
    // waited for is 5 and not 4.
    quote_ctx_page_up(c);  // already on the first page: stays there
    EXPECT_EQ(page(5).firstNo, 0);
    // The last page: page_down does not run past the end.
    quote_ctx_set_page(c, static_cast<int>(whole.size()) - 3, 10);
    quote_ctx_update(c);
    const Captured last = page(6);
    EXPECT_EQ(last.records.size(), 3u);
    quote_ctx_page_down(c);
    // page_down on the last page still pushes a reply, index 7, but it keeps the same first row.
    EXPECT_EQ(page(7).firstNo, static_cast<int>(whole.size()) - 3);
}

TEST_F(LiveSession, ListOfThreeKeysKeepsTheSubscribedOrder) {
    const std::vector<QuoteCodeKey> keys = {EngineHarness::key("000001", 2), EngineHarness::key("600519", 1),
                                            EngineHarness::key("300750", 2)};
    quote_ctx_t* c = track(makeContext(QUOTE_TYPE_MARKET, QUOTE_PERIOD_REALTIME, keys));
    // QUOTE_OPTION_LIST with QUOTE_SORT_NONE keeps rows in the order the keys were given, mixing
    // markets 2, 1 and 2. The order is checked on the first reply and on two updates a minute
    // apart.
    quote_ctx_set_option(c, QUOTE_OPTION_LIST);
    quote_ctx_set_sort(c, 0, QUOTE_SORT_NONE);
    quote_ctx_subscribe(c);
    for (size_t n = 0; n < 3; ++n) {
        if (n) advance(60);
        const Captured r = reply(c, QUOTE_REPLY_REALTIME, n);
        ASSERT_EQ(codesOf(r.records), (std::vector<std::string>{"000001", "600519", "300750"})) << n;
    }
}

TEST_F(LiveSession, TicksContinueWithCorrectFirstNumbers) {
    quote_ctx_t* c = track(makeContext(QUOTE_TYPE_MARKET, QUOTE_PERIOD_DETAIL, {EngineHarness::key("600036", 1)}));
    // A first of -1 asks for the newest 50 ticks. The header's first_no still starts at 0 because
    // it counts rows delivered to this subscription, not tick numbers.
    quote_ctx_set_page(c, -1, 50);
    quote_ctx_subscribe(c);
    const Captured a = reply(c, QUOTE_REPLY_DETAIL, 0);
    EXPECT_EQ(a.detailHeader.first_no, 0u);
    ASSERT_EQ(a.ticks.size(), 50u);
    EXPECT_EQ(a.ticks.back().number + 1, a.detailHeader.total);  // the latest page
    for (size_t i = 1; i < a.ticks.size(); ++i) {
        EXPECT_EQ(a.ticks[i].number, a.ticks[i - 1].number + 1);
        EXPECT_GE(a.ticks[i].time, a.ticks[i - 1].time);
        // second_seq numbers trades within one second: it resets to 0 when the time changes and
        // otherwise rises by one. Times 10:00:01, 10:00:01, 10:00:02 give 0, 1, 0.
        EXPECT_EQ(a.ticks[i].second_seq, a.ticks[i].time == a.ticks[i - 1].time ? a.ticks[i - 1].second_seq + 1 : 0u);
    }
    for (const auto& t : a.ticks) EXPECT_TRUE(t.direction == 'B' || t.direction == 'S');
    uint32_t rows = 50, lastNumber = a.ticks.back().number;
    for (size_t n = 1; n <= 3; ++n) {
        advance(60);
        const Captured b = reply(c, QUOTE_REPLY_DETAIL, n);
        ASSERT_FALSE(b.ticks.empty());
        // Each increment's first_no equals the rows already delivered: 50 after the first reply,
        // then 50 plus the first increment's size, and so on. Tick numbers meanwhile continue
        // without gaps.
        EXPECT_EQ(b.detailHeader.first_no, rows) << n;
        EXPECT_EQ(b.ticks.front().number, lastNumber + 1) << n;
        rows += static_cast<uint32_t>(b.ticks.size());
        lastNumber = b.ticks.back().number;
    }
    // The last tick is the snapshot's latest trade.
    quote_ctx_t* snap = track(makeContext(QUOTE_TYPE_MARKET, QUOTE_PERIOD_REALTIME, {EngineHarness::key("600036", 1)}));
    quote_ctx_request(snap);
    const Captured s = reply(snap, QUOTE_REPLY_REALTIME, 0);
    // Reply 3 is the last increment already captured. No clock move happens between it and the
    // snapshot, so both describe the same latest trade.
    const Captured last = reply(c, QUOTE_REPLY_DETAIL, 3);
    EXPECT_FLOAT_EQ(s.records[0].close, last.ticks.back().price);
    EXPECT_EQ(s.records[0].cur_vol, last.ticks.back().vol);
}

TEST_F(LiveSession, MinuteReplyIsFullFirstThenIncremental) {
    quote_ctx_t* c = track(makeContext(QUOTE_TYPE_MARKET, QUOTE_PERIOD_MINUTE, {EngineHarness::key("600000", 1)}));
    // A first of -1 with count 0 asks for the whole minute line so far. At 10:00 that is 30
    // minutes since the 9:30 open.
    quote_ctx_set_page(c, -1, 0);
    quote_ctx_subscribe(c);
    const Captured full = reply(c, QUOTE_REPLY_MINUTE, 0);
    EXPECT_EQ(full.minHeader.update, 0);
    ASSERT_EQ(full.minutes.size(), 30u);
    advance(150);  // 10:02:30
    const Captured inc = reply(c, QUOTE_REPLY_MINUTE, 1);
    // The increment is marked by a nonzero update and carries at most four minutes. It starts at
    // or before the last minute already held, because that minute may still have changed.
    EXPECT_NE(inc.minHeader.update, 0);
    ASSERT_FALSE(inc.minutes.empty());
    EXPECT_LE(inc.minutes.size(), 4u);
    EXPECT_LE(inc.minutes.front().time, full.minutes.back().time);  // the last minute may have changed
    EXPECT_EQ(inc.minutes.back().minute, 32u);                      // 10:02 - 10:03 is under way
    // The line now holds 33 minutes, indices 0 through 32.
    EXPECT_EQ(inc.minHeader.minutes, 33u);
}

TEST_F(LiveSession, CurrentDailyBarUpdatesInPlaceAndANewDayAddsABar) {
    quote_ctx_t* c = track(makeContext(QUOTE_TYPE_MARKET, QUOTE_PERIOD_DAY, {EngineHarness::key("600519", 1)}));
    // Page 0 with 10 rows returns the ten newest daily bars, oldest first, so back() is the
    // current day's bar.
    quote_ctx_set_page(c, 0, 10);
    quote_ctx_subscribe(c);
    const Captured first = reply(c, QUOTE_REPLY_KLINE, 0);
    ASSERT_EQ(first.bars.size(), 10u);
    const QuoteKPoint today = first.bars.back();
    EXPECT_EQ(today.date, 20250603);
    advance(600);
    const Captured upd = reply(c, QUOTE_REPLY_KLINE, 1);
    ASSERT_FALSE(upd.bars.empty());
    EXPECT_LE(upd.bars.size(), 2u);
    EXPECT_EQ(upd.bars.back().time, today.time);  // same bar, replaced in place
    EXPECT_GT(upd.bars.back().vol, today.vol);
    // Next trading day (Wednesday) at 10:00: a new bar after today's.
    jump(kTen + 86400);
    Captured nd;
    // The jump may push intermediate replies, so replies 2 to 5 are read until one ends with the
    // next day's bar. If none does, nd holds the last one read.
    for (size_t n = 2; n < 6; ++n) {
        nd = reply(c, QUOTE_REPLY_KLINE, n);
        if (!nd.bars.empty() && nd.bars.back().date == 20250604) break;
    }
    ASSERT_FALSE(nd.bars.empty());
    EXPECT_EQ(nd.bars.back().time, today.time + 86400);
    // The new bar's pre_close must equal the close of the bar before it. When the reply holds a
    // single bar there is nothing to compare, and the check passes trivially.
    EXPECT_FLOAT_EQ(nd.bars.back().pre_close, nd.bars.size() > 1 ? nd.bars[nd.bars.size() - 2].close
                                                                   : nd.bars.back().pre_close);
    // The finished day is part of the history a new subscription gets.
    quote_ctx_t* again = track(makeContext(QUOTE_TYPE_MARKET, QUOTE_PERIOD_DAY, {EngineHarness::key("600519", 1)}));
    // Asks for the three newest bars: index 1 is the finished first day and index 2 the new day.
    quote_ctx_set_page(again, 0, 3);
    quote_ctx_request(again);
    const Captured hist = reply(again, QUOTE_REPLY_KLINE, 0);
    ASSERT_EQ(hist.bars.size(), 3u);
    EXPECT_EQ(hist.bars[1].date, 20250603);
    EXPECT_EQ(hist.bars[2].date, 20250604);
}

TEST_F(LiveSession, CurrentBarOfEveryPeriodUpdatesInPlace) {
    struct Row {
        int period;
        int64_t length;  // seconds a bar spans inside a session (0: day and longer)
    };
    const Row rows[] = {{QUOTE_PERIOD_MIN1, 60},   {QUOTE_PERIOD_MIN5, 300}, {QUOTE_PERIOD_MIN15, 900},
                        {QUOTE_PERIOD_MIN30, 1800}, {QUOTE_PERIOD_MIN60, 3600}, {QUOTE_PERIOD_WEEK, 0},
                        {QUOTE_PERIOD_MONTH, 0}};
    // Moving to 10:02:30 before subscribing puts the clock strictly inside every current bar. The
    // 60-second step below then stays inside every bar except the one-minute bar.
    advance(150);  // 10:02:30: inside every period's current bar
    std::vector<quote_ctx_t*> subs;
    std::vector<QuoteKPoint> lasts;
    for (const auto& row : rows) {
        quote_ctx_t* c = track(makeContext(QUOTE_TYPE_MARKET, row.period, {EngineHarness::key("000001", 2)}));
        quote_ctx_set_page(c, 0, 50);
        quote_ctx_subscribe(c);
        lasts.push_back(reply(c, QUOTE_REPLY_KLINE, 0).bars.back());
        subs.push_back(c);
    }
    advance(60);  // 10:03:30
    for (size_t i = 0; i < subs.size(); ++i) {
        const Captured u = reply(subs[i], QUOTE_REPLY_KLINE, 1);
        ASSERT_FALSE(u.bars.empty()) << rows[i].period;
        // The update starts at the receiver's newest bar (replaced in place)
        // or right after it.
        EXPECT_GE(u.bars.front().time, lasts[i].time - rows[i].length) << rows[i].period;
        // The 120 threshold separates the 60-second bar from all the others. From 10:02:30 to
        // 10:03:30 a five-minute bar that began at 10:00 keeps running, while a new one-minute bar
        // starts.
        if (rows[i].length == 0 || rows[i].length > 120) {
            EXPECT_EQ(u.bars.back().time, lasts[i].time) << rows[i].period;
            EXPECT_GT(u.bars.back().vol, lasts[i].vol) << rows[i].period;
        } else {
            EXPECT_GT(u.bars.back().time, lasts[i].time) << rows[i].period;  // new one-minute bars
        }
        for (size_t k = 1; k < u.bars.size(); ++k) EXPECT_GT(u.bars[k].time, u.bars[k - 1].time);
    }
}

TEST_F(LiveSession, BoardDumpBecomesAListOfItsRows) {
    // What the multi-stock view does with a board's description.
    quote_ctx_t* c = board(QUOTE_BLOCK_SH_A, 34, QUOTE_SORT_DESCENDING, 0, 30);
    quote_ctx_subscribe(c);
    const auto rows = codesOf(reply(c, QUOTE_REPLY_REALTIME, 0).records);
    std::string text = quote_ctx_dump(c);
    const std::string from = "\"page_\":{\"length\":30,\"no\":0}";
    // The searched text must match the dump byte for byte; otherwise the test fails and prints the
    // dump.
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << text;
    // Rewrites the page from 30 rows at 0 to 9 rows at 5 before parsing the dump back into a
    // context.
    text.replace(at, from.size(), "\"page_\":{\"length\":9,\"no\":5}");
    quote_ctx_t* list = track(quote_ctx_parse(text.c_str()));
    ASSERT_NE(list, nullptr);
    quote_ctx_set_option(list, QUOTE_OPTION_LIST);
    quote_ctx_request(list);
    const Captured r = reply(list, QUOTE_REPLY_REALTIME, 0);
    // Board rows 5 to 13, nine codes, must come back in board order with first row number 5.
    EXPECT_EQ(codesOf(r.records), std::vector<std::string>(rows.begin() + 5, rows.begin() + 14));
    EXPECT_EQ(r.firstNo, 5);
}

TEST_F(LiveSession, IndexMovesWithItsConstituents) {
    // Half an hour of trading moves most prices away from the previous close, so the index should
    // not equal its own pre_close.
    advance(1800);
    // 1A0002 is the float-cap weighted index of exactly the Shanghai A-shares (block 1102).
    quote_ctx_t* members = track(makeContext(QUOTE_TYPE_MARKET, QUOTE_PERIOD_REALTIME, {}));
    quote_ctx_set_block(members, QUOTE_BLOCK_SH_A, 0);
    quote_ctx_set_option(members, QUOTE_OPTION_BLOCK);
    quote_ctx_request(members);
    const Captured m = reply(members, QUOTE_REPLY_REALTIME, 0);
    double num = 0, den = 0;
    int rise = 0, fall = 0;
    for (const auto& r : m.records) {
        // Each member is weighted by float_shares times pre_close, and num sums weight times price
        // ratio, so num/den is the weighted mean ratio. Weights 100 and 300 with ratios 1.02 and
        // 0.98 give (102 + 294) / 400 = 0.99.
        const double w = static_cast<double>(r.float_shares) * r.pre_close;
        // A member with no trade yet has close 0. It counts at its previous close and adds to
        // neither rise nor fall.
        const double price = r.close > 0 ? r.close : r.pre_close;
        num += w * price / r.pre_close;
        den += w;
        if (r.close > r.pre_close) ++rise;
        else if (r.close > 0 && r.close < r.pre_close) ++fall;
    }
    quote_ctx_t* index = track(makeContext(QUOTE_TYPE_MARKET, QUOTE_PERIOD_REALTIME, {EngineHarness::key("1A0002", 1)}));
    quote_ctx_request(index);
    const QuoteRealTimeMarket ix = reply(index, QUOTE_REPLY_REALTIME, 0).records.at(0);
    // The index close must equal pre_close times that mean ratio, within 0.011.
    EXPECT_NEAR(ix.close, ix.pre_close * num / den, 0.011);
    EXPECT_NE(ix.close, ix.pre_close);
    EXPECT_EQ(ix.all_count, static_cast<int>(m.records.size()));
    EXPECT_EQ(ix.rise_count, rise);
    EXPECT_EQ(ix.fall_count, fall);
    EXPECT_GT(ix.vol, 0);
}

TEST_F(LiveSession, TipsAppearForAForcedLargeTrade) {
    const QuoteCodeKey key = EngineHarness::key("600000", 1);
    quote_ctx_t* tips = track(makeContext(QUOTE_TYPE_STOCK_TIP, QUOTE_PERIOD_REALTIME, {key}));
    quote_ctx_set_page(tips, 0, 50);
    quote_ctx_subscribe(tips);
    // The initial tip reply is read and discarded, so reply 1 is the first one after the forced
    // trade.
    reply(tips, QUOTE_REPLY_STOCK_TIP, 0);
    // Block tips: Shanghai A-shares hear of it, Shenzhen A-shares do not.
    quote_ctx_t* sh = track(makeContext(QUOTE_TYPE_STOCK_TIP, QUOTE_PERIOD_REALTIME, {}));
    quote_ctx_set_block(sh, QUOTE_BLOCK_SH_A, 0);
    quote_ctx_set_page(sh, 0, 50);
    quote_ctx_subscribe(sh);
    quote_ctx_t* sz = track(makeContext(QUOTE_TYPE_STOCK_TIP, QUOTE_PERIOD_REALTIME, {}));
    quote_ctx_set_block(sz, QUOTE_BLOCK_SZ_A, 0);
    quote_ctx_set_page(sz, 0, 50);
    quote_ctx_subscribe(sz);
    for (const auto& t : reply(sh, QUOTE_REPLY_STOCK_TIP, 0).tips) EXPECT_EQ(t.info.market, 1);
    for (const auto& t : reply(sz, QUOTE_REPLY_STOCK_TIP, 0).tips) EXPECT_EQ(t.info.market, 2);
    // The Shenzhen count is taken now so that an equal count later proves no reply reached it.
    const size_t szBefore = h.countFor(sz, QUOTE_REPLY_STOCK_TIP);
    quote_ctx_t* snap = track(makeContext(QUOTE_TYPE_MARKET, QUOTE_PERIOD_REALTIME, {key}));
    quote_ctx_request(snap);
    const QuoteRealTimeMarket before = reply(snap, QUOTE_REPLY_REALTIME, 0).records.at(0);

    // Forces a buy of 5000000 at the current price. The expected tip value carries 50000, one
    // hundredth of that volume, and its time is kTen because the clock has not moved in this test.
    ASSERT_EQ(quote_sim_trade(&key, before.close, 5000000, 'B'), QUOTE_OK);
    const Captured big = reply(tips, QUOTE_REPLY_STOCK_TIP, 1);
    ASSERT_FALSE(big.tips.empty());
    EXPECT_STREQ(big.tips.back().info.code, "600000");
    EXPECT_EQ(big.tipTexts.back(), "大笔买入");
    EXPECT_STREQ(big.tips.back().value, "50000手");
    EXPECT_EQ(big.tips.back().color, 1);
    EXPECT_EQ(big.tips.back().time, kTen);
    const Captured shTips = reply(sh, QUOTE_REPLY_STOCK_TIP, 1);
    EXPECT_STREQ(shTips.tips.back().info.code, "600000");
    EXPECT_EQ(h.countFor(sz, QUOTE_REPLY_STOCK_TIP), szBefore);

    // A trade far above the price is capped at the limit, which seals it.
    ASSERT_EQ(quote_sim_trade(&key, before.rise_limit * 2, 800000, 'B'), QUOTE_OK);
    const Captured limit = reply(tips, QUOTE_REPLY_STOCK_TIP, 2);
    std::set<std::string> texts(limit.tipTexts.begin(), limit.tipTexts.end());
    EXPECT_TRUE(texts.count("封涨停板"));
    quote_ctx_t* after = track(makeContext(QUOTE_TYPE_MARKET, QUOTE_PERIOD_REALTIME, {key}));
    quote_ctx_request(after);
    const QuoteRealTimeMarket sealed = reply(after, QUOTE_REPLY_REALTIME, 0).records.at(0);
    // The close is rise_limit, not the doubled price asked for.
    EXPECT_FLOAT_EQ(sealed.close, before.rise_limit);
    EXPECT_EQ(sealed.limit_state, 1);
    EXPECT_EQ(sealed.sell_price[0], 0.0f);  // nobody sells at the limit

    // A zero price and an unknown code are both rejected with QUOTE_E_ARGUMENT.
    EXPECT_EQ(quote_sim_trade(&key, 0.0f, 100, 'B'), QUOTE_E_ARGUMENT);
    const QuoteCodeKey bad = EngineHarness::key("999999", 1);
    EXPECT_EQ(quote_sim_trade(&bad, 10.0f, 100, 'B'), QUOTE_E_ARGUMENT);
}

TEST_F(LiveSession, CancelStopsUpdatesAndUpdateResumesThem) {
    quote_ctx_t* c = board(QUOTE_BLOCK_SZ_A, 9, QUOTE_SORT_DESCENDING, 0, 10);
    quote_ctx_subscribe(c);
    reply(c, QUOTE_REPLY_REALTIME, 0);
    advance(60);
    reply(c, QUOTE_REPLY_REALTIME, 1);
    quote_ctx_cancel(c);  // the view hides
    advance(60);
    advance(60);
    // With the subscription cancelled, two more minutes add nothing: only the first reply and one
    // update are counted.
    EXPECT_EQ(h.countFor(c, QUOTE_REPLY_REALTIME), 2u);
    quote_ctx_update(c);  // and shows again: a first reply, then updates
    reply(c, QUOTE_REPLY_REALTIME, 2);
    advance(60);
    reply(c, QUOTE_REPLY_REALTIME, 3);
    // A one-shot request stays one shot through update().
    quote_ctx_t* once = board(QUOTE_BLOCK_SZ_A, 9, QUOTE_SORT_DESCENDING, 0, 10);
    quote_ctx_request(once);
    reply(once, QUOTE_REPLY_REALTIME, 0);
    // page_down on a one-shot context produces one more reply, at first row 10. The later clock
    // advance adds none, leaving two.
    quote_ctx_page_down(once);
    EXPECT_EQ(reply(once, QUOTE_REPLY_REALTIME, 1).firstNo, 10);
    advance(60);
    EXPECT_EQ(h.countFor(once, QUOTE_REPLY_REALTIME), 2u);
}

TEST_F(LiveSession, NothingIsDeliveredBetweenSessions) {
    // 5340 seconds after 10:00 is 11:29, one minute before the morning session ends at 11:30.
    jump(kTen + 5340);  // 11:29
    quote_ctx_t* c = board(QUOTE_BLOCK_ALL_A, 34, QUOTE_SORT_DESCENDING, 0, 20);
    quote_ctx_subscribe(c);
    reply(c, QUOTE_REPLY_REALTIME, 0);
    advance(120);  // 11:31: the morning's last minute trades
    // syncTo inside advance has already produced the replies due for the morning's last minute, so
    // this is the total at the lunch break.
    const size_t atLunch = h.countFor(c, QUOTE_REPLY_REALTIME);
    advance(1800);  // 12:01
    advance(3500);  // 12:59:20
    EXPECT_EQ(h.countFor(c, QUOTE_REPLY_REALTIME), atLunch);
    advance(120);  // 13:01:20: trading again
    EXPECT_GT(h.countFor(c, QUOTE_REPLY_REALTIME), atLunch);
    // 5 hours and 60 seconds after 10:00 is 15:01, past the close; the three further hours then
    // push nothing.
    jump(kTen + 5 * 3600 + 60);  // 15:01
    const size_t closed = h.countFor(c, QUOTE_REPLY_REALTIME);
    advance(3 * 3600);
    EXPECT_EQ(h.countFor(c, QUOTE_REPLY_REALTIME), closed);
}

TEST(LiveClock, DemoClockIsAlwaysInASession) {
    // The demo clock runs by itself at speed 600 and keeps the time within a session, so updates
    // arrive whatever the wall-clock hour.
    EngineHarness h("sim://local?seed=3&clock=demo&speed=600&interval=20&stocks=100");
    h.start();
    ASSERT_TRUE(h.waitFor([](const std::vector<Captured>& r) { return r.size() >= 2; }));
    quote_ctx_t* c = makeContext(QUOTE_TYPE_MARKET, QUOTE_PERIOD_REALTIME, {EngineHarness::key("600000", 1)});
    quote_ctx_subscribe(c);
    Captured r;
    ASSERT_TRUE(h.waitReply(c, QUOTE_REPLY_REALTIME, 3, r));  // updates keep coming, at any hour
    const int64_t now = quote_sim_now();
    // Adding 8 hours shifts epoch seconds to UTC+8 before taking the seconds into the day. For
    // example, 9:30 is 34200 and 15:00 is 54000.
    const int s = static_cast<int>((now + 8 * 3600) % 86400);
    EXPECT_TRUE((s >= 9 * 3600 + 1800 && s <= 11 * 3600 + 1800) || (s >= 13 * 3600 && s <= 15 * 3600)) << s;
    // Manual moves are refused with QUOTE_E_STATE when the clock is not manual.
    EXPECT_EQ(quote_sim_advance(10), QUOTE_E_STATE);  // not a manual clock
    quote_ctx_release(c);
    h.stop();
}

TEST(LiveClock, RealClockIsQuietOutsideTradingHours) {
    const int64_t now = static_cast<int64_t>(std::time(nullptr));
    const int s = static_cast<int>((now + 8 * 3600) % 86400);
    // Epoch day 0 was a Thursday, so adding 4 before taking mod 7 makes 0 Sunday and 1 to 5 Monday
    // to Friday.
    const int weekday = static_cast<int>(((now + 8 * 3600) / 86400 + 4) % 7);  // 0 Sunday
    // Each session window is widened by 60 seconds on both sides, so the test also skips just
    // before an open or just after a close.
    const bool trading = weekday >= 1 && weekday <= 5 &&
                         ((s >= 9 * 3600 + 1800 - 60 && s <= 11 * 3600 + 1800 + 60) ||
                          (s >= 13 * 3600 - 60 && s <= 15 * 3600 + 60));
    if (trading) GTEST_SKIP() << "the exchange is open now; the quiet hours cannot be observed";
    EngineHarness h("sim://local?seed=3&clock=real&interval=20&stocks=100");
    h.start();
    ASSERT_TRUE(h.waitFor([](const std::vector<Captured>& r) { return r.size() >= 2; }));
    quote_ctx_t* c = makeContext(QUOTE_TYPE_MARKET, QUOTE_PERIOD_REALTIME, {});
    quote_ctx_set_block(c, QUOTE_BLOCK_ALL, 0);
    quote_ctx_set_option(c, QUOTE_OPTION_BLOCK);
    quote_ctx_subscribe(c);
    Captured first;
    ASSERT_TRUE(h.waitReply(c, QUOTE_REPLY_REALTIME, 0, first));
    // The last session's data are shown, and nothing moves.
    int traded = 0;
    // At least one row with volume shows that the last session's data are served.
    for (const auto& r : first.records) traded += r.vol > 0;
    EXPECT_GT(traded, 0);
    // No further reply may arrive during a 400 ms wait, so the count must stay at the first reply.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_EQ(h.countFor(c, QUOTE_REPLY_REALTIME), 1u);
    quote_ctx_release(c);
    h.stop();
}

}  // namespace
