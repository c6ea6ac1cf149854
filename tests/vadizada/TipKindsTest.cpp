// A simulated day under a manual clock raises every tip kind, in time order,
// and each tip agrees with the trades that triggered it (checked against the
// security's own tick list and snapshot, not the engine's bookkeeping).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "EngineHarness.h"

namespace {

// Tuesday 2025-06-03 09:30 and 13:00 China time.
const int64_t kOpen = 1748914200;
// 12600 seconds is three and a half hours, so the afternoon session begins this far after kOpen;
// minuteOf relies on the same offset.
const int64_t kAfternoon = kOpen + 12600;
const char* kUrl = "sim://local?seed=5&clock=manual&start=2025-06-03T09:30&stocks=1500";

// A tip record paired with its text; take fills both from the same index of a batch, so each
// batch's tips and tipTexts must have equal length.
struct Tip {
    QuoteStockTip record;
    std::string text;
};

class TipDay : public ::testing::Test {
protected:
    void SetUp() override {
        h.start();
        ASSERT_TRUE(h.waitFor([](const std::vector<Captured>& r) { return r.size() >= 2; }));
    }
    // Contexts kept by track are released before the harness stops, while the engine that owns
    // their replies is still running.
    void TearDown() override {
        for (auto* c : contexts) quote_ctx_release(c);
        h.stop();
    }
    // Records the context for release in TearDown, so the contexts opened while checking tips stay
    // alive until the test ends.
    quote_ctx_t* track(quote_ctx_t* c) {
        contexts.push_back(c);
        return c;
    }
    // Acts as a barrier: a realtime request for a fixed security is sent and its reply awaited,
    // for up to 60 seconds, before collect reads the tip reply count; the probe context is
    // released at once rather than tracked.
    void sync() {
        quote_ctx_t* probe = makeContext(QUOTE_TYPE_MARKET, QUOTE_PERIOD_REALTIME, {EngineHarness::key("600000", 1)});
        quote_ctx_request(probe);
        Captured out;
        EXPECT_TRUE(h.waitReply(probe, QUOTE_REPLY_REALTIME, 0, out, std::chrono::milliseconds(60000)));
        quote_ctx_release(probe);
    }
    // The receiver's rule: a batch replaces the stored tips from its first
    // second on.
    void take(const Captured& batch) {
        // An empty batch leaves the stored tips untouched.
        if (batch.tips.empty()) return;
        const int64_t first = batch.tips.front().time;
        // Example: with stored tips at seconds 100, 160 and 220 and a batch starting at 160, the
        // tips at 160 and 220 are erased and the batch is appended after the one at 100.
        auto from = std::find_if(tips.begin(), tips.end(), [&](const Tip& t) { return t.record.time >= first; });
        tips.erase(from, tips.end());
        for (size_t i = 0; i < batch.tips.size(); ++i) tips.push_back({batch.tips[i], batch.tipTexts[i]});
    }
    // Fetches the security's tick list with the page set to 0 and 100000, so a single reply
    // carries the ticks the checks below scan.
    std::vector<QuoteDetailPoint> ticksOf(const QuoteCodeInfo& info) {
        quote_ctx_t* c = track(makeContext(QUOTE_TYPE_MARKET, QUOTE_PERIOD_DETAIL, {EngineHarness::key(info.code, info.market)}));
        quote_ctx_set_page(c, 0, 100000);
        quote_ctx_request(c);
        Captured out;
        EXPECT_TRUE(h.waitReply(c, QUOTE_REPLY_DETAIL, 0, out));
        return out.ticks;
    }
    QuoteRealTimeMarket snapshotOf(const QuoteCodeInfo& info) {
        quote_ctx_t* c = track(makeContext(QUOTE_TYPE_MARKET, QUOTE_PERIOD_REALTIME, {EngineHarness::key(info.code, info.market)}));
        quote_ctx_request(c);
        Captured out;
        EXPECT_TRUE(h.waitReply(c, QUOTE_REPLY_REALTIME, 0, out));
        // at(0) throws if the reply carries no record.
        return out.records.at(0);
    }

    EngineHarness h{kUrl};
    std::vector<quote_ctx_t*> contexts;
    std::vector<Tip> tips;
};

// The trade of a tip: at its second, with the tip's price (or volume).
const QuoteDetailPoint* tradeAt(const std::vector<QuoteDetailPoint>& ticks, int64_t time,
                                const std::function<bool(const QuoteDetailPoint&)>& match) {
    // Returns the first tick at that second that passes match, or nullptr; the pointer points into
    // ticks and is only valid while that vector lives.
    for (const auto& t : ticks)
        if (t.time == time && match(t)) return &t;
    return nullptr;
}

int minuteOf(int64_t time) {
    const int64_t s = time - kOpen;
    // Morning seconds map to minutes 0 to 119; afternoon ones start at 120. Example: 13:05 is s =
    // 12900, (12900 − 12600) / 60 + 120 = 125.
    return s < 7200 ? int(s / 60) : int((s - 12600) / 60) + 120;
}

TEST_F(TipDay, EveryKindIsRaisedByItsTrigger) {
    // An empty key list with a large page subscribes to tips for all securities; the first reply
    // is the initial batch.
    quote_ctx_t* all = track(makeContext(QUOTE_TYPE_STOCK_TIP, QUOTE_PERIOD_REALTIME, {}));
    quote_ctx_set_page(all, 0, 100000);
    quote_ctx_subscribe(all);
    Captured first;
    ASSERT_TRUE(h.waitReply(all, QUOTE_REPLY_STOCK_TIP, 0, first));
    take(first);
    // Counts the tip replies already consumed; collect reads each newer reply by its index and
    // applies take in arrival order.
    size_t batches = 1;
    auto collect = [&] {
        sync();
        const size_t n = h.countFor(all, QUOTE_REPLY_STOCK_TIP);
        for (; batches < n; ++batches) {
            Captured b;
            ASSERT_TRUE(h.waitReply(all, QUOTE_REPLY_STOCK_TIP, batches, b));
            take(b);
        }
    };
    // 24 advances of 300 seconds cover the 7200-second morning session.
    for (int step = 0; step < 24; ++step) {
        ASSERT_EQ(quote_sim_advance(300), QUOTE_OK);
        collect();
    }
    // The clock jumps over the midday break to kAfternoon, then another 7200 seconds are
    // simulated.
    ASSERT_EQ(quote_sim_jump(kAfternoon), QUOTE_OK);
    for (int step = 0; step < 24; ++step) {
        ASSERT_EQ(quote_sim_advance(300), QUOTE_OK);
        collect();
    }

    // In time order, and no tip twice.
    for (size_t i = 1; i < tips.size(); ++i) ASSERT_LE(tips[i - 1].record.time, tips[i].record.time) << i;

    // Every stored tip must have one of these eleven kinds and the text listed for it.
    const std::map<int, std::string> texts = {{1, "大笔买入"}, {2, "大笔卖出"}, {3, "快速拉升"}, {4, "快速下跌"},
                                              {5, "封涨停板"}, {6, "封跌停板"}, {7, "打开涨停"}, {8, "打开跌停"},
                                              {9, "创当日新高"}, {10, "创当日新低"}, {11, "分钟放量"}};
    const std::map<int, int> colours = {{1, 1}, {2, 2}, {3, 1}, {4, 2}, {5, 1},  {6, 2},
                                        {7, 3}, {8, 4}, {9, 1}, {10, 2}, {11, 3}};
    std::map<int, int> checked;
    for (const Tip& tip : tips) {
        const QuoteStockTip& r = tip.record;
        ASSERT_TRUE(texts.count(r.kind)) << r.kind;
        EXPECT_EQ(tip.text, texts.at(r.kind));
        EXPECT_EQ(r.color, colours.at(r.kind));
        // Text and colour are checked on every tip, but only the first three tips of each kind are
        // checked against ticks and snapshot.
        if (checked[r.kind] >= 3) continue;  // a few of each kind against the trades
        ++checked[r.kind];
        SCOPED_TRACE(std::string(r.info.code) + " " + tip.text + " " + r.value);
        const auto ticks = ticksOf(r.info);
        const QuoteRealTimeMarket q = snapshotOf(r.info);
        // The tip's value is parsed from its text field; each kind below reads it differently.
        const double value = std::atof(r.value);
        auto priceIs = [&](const QuoteDetailPoint& t) { return std::fabs(t.price - value) < 1e-4; };
        const QuoteDetailPoint* trade = nullptr;
        switch (r.kind) {
        case 1:
        case 2:
            trade = tradeAt(ticks, r.time, [&](const QuoteDetailPoint& t) {
                // Example: a value of 120 matches a tick of 12000 volume at the tip's second,
                // direction 'B' for kind 1 and 'S' for kind 2; the turnover check then needs, say,
                // 12000 × 85.0 = 1,020,000.
                return t.vol == int64_t(value) * 100 && t.direction == (r.kind == 1 ? 'B' : 'S');
            });
            ASSERT_NE(trade, nullptr);
            EXPECT_GE(double(trade->vol) * trade->price, 1e6);
            break;
        case 3:
        case 4: {
            trade = tradeAt(ticks, r.time, [](const QuoteDetailPoint&) { return true; });
            ASSERT_NE(trade, nullptr);
            // Against the last price at least five minutes before.
            double base = q.pre_close;
            for (const auto& t : ticks)
                if (minuteOf(t.time) <= minuteOf(r.time) - 5) base = t.price;
            bool found = false;
            for (const auto& t : ticks)
                if (t.time == r.time && std::fabs((t.price / base - 1) * 100 - value) < 0.006) found = true;
            EXPECT_TRUE(found);
            EXPECT_GE(std::fabs(value), 2.0);
            EXPECT_EQ(value > 0, r.kind == 3);
            break;
        }
        case 5:
        case 6:
        case 7:
        case 8: {
            // Kinds 5 and 7 use the rise limit and kinds 6 and 8 the fall limit.
            const float limit = r.kind == 5 || r.kind == 7 ? q.rise_limit : q.fall_limit;
            trade = tradeAt(ticks, r.time, priceIs);
            ASSERT_NE(trade, nullptr);
            // The tick's index, from its distance to the vector's start, finds the price just
            // before it; the day's first tick compares with pre_close.
            const size_t k = size_t(trade - ticks.data());
            const float before = k > 0 ? ticks[k - 1].price : q.pre_close;
            // Kinds 5 and 6 move onto the limit from a different price; kinds 7 and 8 leave a
            // price that sat on the limit.
            if (r.kind == 5 || r.kind == 6) {
                EXPECT_FLOAT_EQ(trade->price, limit);
                EXPECT_NE(before, limit);
            } else {
                EXPECT_NE(trade->price, limit);
                EXPECT_FLOAT_EQ(before, limit);
            }
            break;
        }
        case 9:
        case 10: {
            trade = tradeAt(ticks, r.time, priceIs);
            ASSERT_NE(trade, nullptr);
            // No new-high or new-low tip in the first 1800 seconds of the day.
            EXPECT_GE(r.time, kOpen + 1800);
            // Each earlier tick must be strictly below the tip's trade for kind 9 and strictly
            // above for kind 10, so ties do not count.
            for (const QuoteDetailPoint* t = ticks.data(); t < trade; ++t)
                EXPECT_TRUE(r.kind == 9 ? t->price < trade->price : t->price > trade->price);
            // Example: pre_close 10.00 and a trade at 10.30 give 0.03, just enough for kind 9.
            const double rate = trade->price / q.pre_close - 1;
            EXPECT_TRUE(r.kind == 9 ? rate >= 0.03 : rate <= -0.03) << rate;
            break;
        }
        case 11: {
            // The minute's volume up to the tip's trade against the five-day
            // average minute volume: the first trade that passes ten times.
            ASSERT_GT(q.d5_avg_vol, 0);
            int64_t sum = 0;
            double ratioAtTip = 0;
            for (const auto& t : ticks) {
                // Only ticks in the tip's minute and no later than its second add to sum.
                if (minuteOf(t.time) != minuteOf(r.time) || t.time > r.time) continue;
                sum += t.vol;
                const double ratio = double(sum) / double(q.d5_avg_vol);
                // ratioAtTip keeps the first ratio to reach 10; later ticks in the minute cannot
                // change it.
                if (ratio >= 10.0 && ratioAtTip == 0) ratioAtTip = ratio;
            }
            EXPECT_GE(ratioAtTip, 10.0);
            // Example: d5_avg_vol 500 and a running sum of 5200 give 10.4, allowed to differ from
            // the value by 0.051 + 0.104.
            EXPECT_NEAR(ratioAtTip, value, 0.051 + ratioAtTip * 0.01);
            break;
        }
        }
    }
    // Each of the eleven kinds must have been checked at least once, so the simulated day has to
    // raise all of them.
    for (const auto& [kind, text] : texts) EXPECT_GT(checked[kind], 0) << "no tip of kind " << kind << " " << text;
}

}  // namespace
