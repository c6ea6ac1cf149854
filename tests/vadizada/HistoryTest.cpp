// History through the public interface: daily bars over ten years, every
// K-line period, paging and load_more, dividend adjustment checked by hand,
// minute data of today and of an earlier day, price limits by board.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <ctime>
#include <map>
#include <string>

#include "EngineHarness.h"

namespace {

// 2025-06-03 is a Tuesday; 10:00 China time is half an hour into the session.
const char* kUrl = "sim://local?seed=11&clock=manual&start=2025-06-03T10:00&stocks=200";
const int64_t kLiveDay = 1748880000;  // 2025-06-03 00:00 China time

int dateOf(int64_t t) {
    // Adding eight hours shifts Unix seconds into China time; gmtime_r then splits them without
    // applying any local time zone, and the result is packed as YYYYMMDD.
    const time_t c = static_cast<time_t>(t + 8 * 3600);
    struct tm tm;
    gmtime_r(&c, &tm);
    return (tm.tm_year + 1900) * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday;
}
// This applies the same eight-hour shift. For example, a bar stamped 15:00 China time gives 54000.
int secondOfDay(int64_t t) { return static_cast<int>((t + 8 * 3600) % 86400); }

class History : public ::testing::Test {
protected:
    void SetUp() override {
        // Every test starts with the server state and the code table already recorded, so
        // snapshot()[1] is the code table.
        h.start();
        ASSERT_TRUE(h.waitFor([](const std::vector<Captured>& r) { return r.size() >= 2; }));
    }
    void TearDown() override {
        // Contexts are released while the engine still runs, and the engine is stopped afterwards.
        for (auto* c : contexts) quote_ctx_release(c);
        h.stop();
    }
    quote_ctx_t* kline(const char* code, int market, int period, int first, int count, int option = 0) {
        quote_ctx_t* c = makeContext(QUOTE_TYPE_MARKET, period, {EngineHarness::key(code, market)});
        // The page is set before subscription. An option of 0 leaves the context's option
        // untouched.
        quote_ctx_set_page(c, first, count);
        if (option) quote_ctx_set_option(c, option);
        contexts.push_back(c);
        return c;
    }
    Captured once(quote_ctx_t* c, int type, size_t n = 0) {
        // Only the first reply subscribes. Later n wait for replies triggered by load_more or
        // update. On timeout the failure is only an EXPECT, and an empty Captured is returned.
        if (n == 0) quote_ctx_subscribe(c);
        Captured out;
        EXPECT_TRUE(h.waitReply(c, type, n, out)) << "reply " << n << " of type " << type;
        return out;
    }
    std::vector<QuoteKPoint> bars(const char* code, int market, int period, int count = 9999, int option = 0) {
        // The default count of 9999 is more than ten years of daily bars, so it asks for the whole
        // history.
        return once(kline(code, market, period, 0, count, option), QUOTE_REPLY_KLINE).bars;
    }
    EngineHarness h{kUrl};
    std::vector<quote_ctx_t*> contexts;
};

TEST_F(History, DailyBarsCoverTenYearsAndAreConsistent) {
    const auto b = bars("600519", 1, QUOTE_PERIOD_DAY);
    // Ten years at roughly 250 trading days a year is about 2500 bars.
    ASSERT_GT(b.size(), 2500u);
    EXPECT_LE(b.front().date, 20150603);
    EXPECT_EQ(b.back().date, 20250603);  // the live day's bar is the newest
    for (size_t i = 0; i < b.size(); ++i) {
        const auto& p = b[i];
        // Daily bars are stamped at the 15:00 close.
        EXPECT_EQ(secondOfDay(p.time), 15 * 3600) << i;
        EXPECT_EQ(dateOf(p.time), p.date) << i;
        EXPECT_LE(p.low, std::min(p.open, p.close)) << p.date;
        EXPECT_GE(p.high, std::max(p.open, p.close)) << p.date;
        EXPECT_GT(p.vol, 0u) << p.date;
        EXPECT_GT(p.turnover, 0.0f) << p.date;
        if (i > 0) {
            EXPECT_GT(p.time, b[i - 1].time);
            // In the raw, unadjusted series, each bar's pre_close must equal the previous bar's
            // close exactly.
            EXPECT_FLOAT_EQ(p.pre_close, b[i - 1].close) << p.date;
        }
    }
}

TEST_F(History, EveryPeriodAnswers) {
    struct Row {
        int period;
        int seconds;  // bar length within a day, 0 for day periods
    };
    const Row rows[] = {{QUOTE_PERIOD_MIN1, 60},   {QUOTE_PERIOD_MIN5, 300}, {QUOTE_PERIOD_MIN15, 900},
                        {QUOTE_PERIOD_MIN30, 1800}, {QUOTE_PERIOD_MIN60, 3600}, {QUOTE_PERIOD_DAY, 0},
                        {QUOTE_PERIOD_WEEK, 0},     {QUOTE_PERIOD_MONTH, 0}};
    for (const auto& row : rows) {
        // A page of 2048 bars is requested, and no period may return more.
        const auto b = bars("000001", 2, row.period, 2048);
        ASSERT_FALSE(b.empty()) << row.period;
        EXPECT_LE(b.size(), 2048u);
        for (size_t i = 1; i < b.size(); ++i) ASSERT_GT(b[i].time, b[i - 1].time) << row.period;
        for (const auto& p : b) {
            const int s = secondOfDay(p.time);
            if (row.seconds == 0) {
                EXPECT_EQ(s, 15 * 3600) << row.period;
            } else {
                // Bars end on their period boundary inside a session.
                const int into = s <= 11 * 3600 + 1800 ? s - (9 * 3600 + 1800) : 7200 + s - 13 * 3600;
                EXPECT_EQ(into % row.seconds, 0) << row.period << " " << s;
                // Bar end times fall inside a session but never on its opening second.
                EXPECT_TRUE((s > 9 * 3600 + 1800 && s <= 11 * 3600 + 1800) || (s > 13 * 3600 && s <= 15 * 3600));
            }
        }
    }
    // A full past day has 4 bars of 60 minutes, ending 10:30, 11:30, 14:00, 15:00.
    const auto h60 = bars("000001", 2, QUOTE_PERIOD_MIN60, 40);
    std::map<int, std::vector<int>> byDay;
    for (const auto& p : h60) byDay[p.date].push_back(secondOfDay(p.time));
    // This is the last completed trading day before the live one.
    const auto& day = byDay[20250530];
    EXPECT_EQ(day, (std::vector<int>{37800, 41400, 50400, 54000}));
}

TEST_F(History, MinuteBarsOfAPastDayAddUpToItsDailyBar) {
    const auto daily = bars("600036", 1, QUOTE_PERIOD_DAY, 10);
    // Each day has 240 trading minutes, which makes 48 five-minute bars, so 144 bars cover three
    // days.
    const auto five = bars("600036", 1, QUOTE_PERIOD_MIN5, 48 * 3);
    ASSERT_GE(daily.size(), 3u);
    // The newest bar is the live day, so the one before it is the last completed day.
    const QuoteKPoint& d = daily[daily.size() - 2];  // the last completed day
    uint64_t vol = 0;
    float hi = 0, lo = 1e9f, open = 0, close = 0;
    int n = 0;
    for (const auto& p : five) {
        if (p.date != d.date) continue;
        if (n++ == 0) open = p.open;
        vol += p.vol;
        hi = std::max(hi, p.high);
        lo = std::min(lo, p.low);
        close = p.close;
    }
    EXPECT_EQ(n, 48);
    EXPECT_EQ(vol, d.vol);
    EXPECT_FLOAT_EQ(open, d.open);
    EXPECT_FLOAT_EQ(close, d.close);
    EXPECT_FLOAT_EQ(hi, d.high);
    EXPECT_FLOAT_EQ(lo, d.low);
}

TEST_F(History, WeeksAndMonthsAggregateDays) {
    const auto daily = bars("600000", 1, QUOTE_PERIOD_DAY);
    const auto weeks = bars("600000", 1, QUOTE_PERIOD_WEEK);
    const auto months = bars("600000", 1, QUOTE_PERIOD_MONTH);
    uint64_t dv = 0, wv = 0, mv = 0;
    for (const auto& p : daily) dv += p.vol;
    for (const auto& p : weeks) wv += p.vol;
    for (const auto& p : months) mv += p.vol;
    EXPECT_EQ(dv, wv);
    EXPECT_EQ(dv, mv);
    // Trading days average about 4.8 per week and about 20.8 per month, which allows for holidays.
    EXPECT_NEAR(static_cast<double>(daily.size()) / weeks.size(), 4.8, 0.4);
    EXPECT_NEAR(static_cast<double>(daily.size()) / months.size(), 20.8, 1.5);
    // The live week's bar ends on its Friday and already holds the live day.
    EXPECT_EQ(weeks.back().date, 20250603);
    EXPECT_EQ(dateOf(weeks.back().time), 20250606);
    // The live week's bar closes with the live day's close.
    EXPECT_FLOAT_EQ(weeks.back().close, daily.back().close);
}

TEST_F(History, PagingAndLoadMore) {
    const auto all = bars("600000", 1, QUOTE_PERIOD_DAY);
    quote_ctx_t* c = kline("600000", 1, QUOTE_PERIOD_DAY, 0, 100);
    const auto page = once(c, QUOTE_REPLY_KLINE).bars;
    ASSERT_EQ(page.size(), 100u);
    EXPECT_EQ(page.back().time, all.back().time);
    ASSERT_EQ(quote_ctx_load_more(c, 50), QUOTE_OK);
    const auto more = once(c, QUOTE_REPLY_KLINE, 1).bars;
    ASSERT_EQ(more.size(), 50u);
    // load_more pages toward older bars. After a 100-bar page, the next 50 are positions size-150
    // to size-101 of the full series, in ascending time.
    for (size_t i = 0; i < 50; ++i) EXPECT_EQ(more[i].time, all[all.size() - 150 + i].time);
    EXPECT_LT(more.back().time, page.front().time);
    // Asking for far more than is left gives the rest, then nothing.
    quote_ctx_load_more(c, 100000);
    const auto rest = once(c, QUOTE_REPLY_KLINE, 2).bars;
    EXPECT_EQ(rest.size(), all.size() - 150);
    quote_ctx_load_more(c, 10);
    EXPECT_EQ(once(c, QUOTE_REPLY_KLINE, 3).bars.size(), 0u);

    // A page that skips the newest 10 bars.
    const auto skipped = once(kline("600000", 1, QUOTE_PERIOD_DAY, 10, 20), QUOTE_REPLY_KLINE).bars;
    ASSERT_EQ(skipped.size(), 20u);
    // With first = 10 the newest 10 bars are skipped, so the page's newest bar is all[size - 11].
    EXPECT_EQ(skipped.back().time, all[all.size() - 11].time);

    // Minute periods load older days on demand.
    quote_ctx_t* m = kline("600000", 1, QUOTE_PERIOD_MIN1, 0, 300);
    const auto mp = once(m, QUOTE_REPLY_KLINE).bars;
    ASSERT_EQ(mp.size(), 300u);
    quote_ctx_load_more(m, 1000);
    // For minute periods, the 1000 older bars reach back before the days already loaded.
    const auto older = once(m, QUOTE_REPLY_KLINE, 1).bars;
    ASSERT_EQ(older.size(), 1000u);
    EXPECT_LT(older.back().time, mp.front().time);
    for (size_t i = 1; i < older.size(); ++i) EXPECT_GT(older[i].time, older[i - 1].time);
}

TEST_F(History, UpdateResendsEveryDeliveredBarWithTheNewAdjustment) {
    quote_ctx_t* c = kline("600519", 1, QUOTE_PERIOD_DAY, 0, 100);
    once(c, QUOTE_REPLY_KLINE);
    quote_ctx_load_more(c, 50);
    once(c, QUOTE_REPLY_KLINE, 1);
    quote_ctx_set_option(c, QUOTE_ADJUST_FORWARD);
    quote_ctx_update(c);
    const Captured again = once(c, QUOTE_REPLY_KLINE, 2);
    // After update, all 150 bars delivered so far arrive again in one reply, carrying the new
    // adjustment.
    EXPECT_EQ(again.bars.size(), 150u);
    EXPECT_EQ(again.kHeader.adjust, QUOTE_ADJUST_FORWARD);
}

TEST_F(History, DividendAdjustmentCheckedByHand) {
    // Find a stock with at least one event: the well-known payers have them.
    const char* codes[] = {"600519", "600036", "601398", "000651", "600900", "000858"};
    const char* code = nullptr;
    std::vector<QuoteDividendPoint> events;
    for (const char* c : codes) {
        // Codes starting with 6 are on market 1 and all others on market 2, matching the known
        // keys in the engine tests.
        const int market = c[0] == '6' ? 1 : 2;
        quote_ctx_t* d = makeContext(QUOTE_TYPE_DIVIDEND, QUOTE_PERIOD_DAY, {EngineHarness::key(c, market)});
        contexts.push_back(d);
        events = once(d, QUOTE_REPLY_DIVIDEND).dividends;
        if (!events.empty()) {
            code = c;
            break;
        }
    }
    ASSERT_NE(code, nullptr);
    const int market = code[0] == '6' ? 1 : 2;
    const QuoteDividendPoint& e = events.back();
    // The ex-right reference price from the event's own terms.
    const double ref = (e.pre_close - e.cash + e.rights_price * e.rights_shares) / (1 + e.bonus_shares + e.rights_shares);
    EXPECT_NEAR(e.ref_price, ref, 1e-9);
    const double factor = e.pre_close / ref;

    const auto raw = bars(code, market, QUOTE_PERIOD_DAY);
    const auto fd = bars(code, market, QUOTE_PERIOD_DAY, 9999, QUOTE_ADJUST_FORWARD);
    const auto bd = bars(code, market, QUOTE_PERIOD_DAY, 9999, QUOTE_ADJUST_BACKWARD);
    ASSERT_EQ(raw.size(), fd.size());
    ASSERT_EQ(raw.size(), bd.size());
    size_t ex = 0;
    while (ex < raw.size() && raw[ex].date < e.date) ++ex;
    ASSERT_GT(ex, 0u);
    ASSERT_EQ(raw[ex].date, e.date);
    // The tolerance of 0.006 allows for prices rounded to the cent.
    EXPECT_NEAR(raw[ex - 1].close, e.pre_close, 0.006);
    // Forward: bars before the last event are scaled down by its factor, the
    // rest stay raw.
    EXPECT_NEAR(fd[ex - 1].close, raw[ex - 1].close / factor, 0.01);
    EXPECT_FLOAT_EQ(fd[ex].close, raw[ex].close);
    EXPECT_FLOAT_EQ(fd.back().close, raw.back().close);
    // Backward: the earliest bars stay raw, the newest carry every factor.
    double all = 1;
    // The backward factor is the product of every event's factor, not just the last one's.
    for (const auto& ev : events) all *= ev.pre_close / ev.ref_price;
    EXPECT_FLOAT_EQ(bd.front().close, raw.front().close);
    // A relative tolerance is used because a long payer's compounded factor can make the adjusted
    // prices large.
    EXPECT_NEAR(bd.back().close, raw.back().close * all, raw.back().close * all * 1e-5);
    // An adjusted series has no gap at the ex-date that the raw one has.
    EXPECT_NEAR(fd[ex].pre_close, fd[ex - 1].close, 1e-3);
}

TEST_F(History, SecurityWithoutEventsAnswersNoPoints) {
    // An index has no events, yet the reply still counts one security with an empty event list.
    quote_ctx_t* d = makeContext(QUOTE_TYPE_DIVIDEND, QUOTE_PERIOD_DAY, {EngineHarness::key("1A0001", 1)});
    contexts.push_back(d);
    const Captured r = once(d, QUOTE_REPLY_DIVIDEND);
    EXPECT_EQ(r.count, 1u);
    EXPECT_TRUE(r.dividends.empty());
}

TEST_F(History, MinuteDataOfTodayAndOfAnEarlierDay) {
    quote_ctx_t* today = makeContext(QUOTE_TYPE_MARKET, QUOTE_PERIOD_MINUTE, {EngineHarness::key("600000", 1)});
    quote_ctx_set_page(today, -1, 0);
    contexts.push_back(today);
    const Captured t = once(today, QUOTE_REPLY_MINUTE);
    EXPECT_EQ(t.minHeader.update, 0);
    // The first point is stamped 09:31 and the last 10:00, so each minute point is stamped at the
    // end of its minute.
    ASSERT_EQ(t.minutes.size(), 30u);  // 09:30 - 10:00
    EXPECT_EQ(secondOfDay(t.minutes.front().time), 9 * 3600 + 31 * 60);
    EXPECT_EQ(secondOfDay(t.minutes.back().time), 10 * 3600);
    EXPECT_EQ(t.minHeader.date, 20250603);
    EXPECT_STREQ(t.minHeader.info.code, "600000");
    const auto daily = bars("600000", 1, QUOTE_PERIOD_DAY, 5);
    // Today's header takes the previous day's close as its pre_close, and the last minute price
    // equals the live daily close.
    EXPECT_FLOAT_EQ(t.minHeader.pre_close, daily[daily.size() - 2].close);
    EXPECT_FLOAT_EQ(t.minutes.back().price, daily.back().close);

    // The day before, through set_time with that day's bar time.
    const QuoteKPoint& prev = daily[daily.size() - 2];
    quote_ctx_t* past = makeContext(QUOTE_TYPE_MARKET, QUOTE_PERIOD_MINUTE, {EngineHarness::key("600000", 1)});
    quote_ctx_set_page(past, -1, 0);
    // Passing a past bar's time selects that whole day: 240 points whose volumes add up to the
    // daily bar.
    quote_ctx_set_time(past, prev.time, 0, 0, 0);
    contexts.push_back(past);
    const Captured p = once(past, QUOTE_REPLY_MINUTE);
    ASSERT_EQ(p.minutes.size(), 240u);
    EXPECT_EQ(p.minHeader.date, prev.date);
    EXPECT_FLOAT_EQ(p.minutes.back().price, prev.close);
    EXPECT_FLOAT_EQ(p.minHeader.pre_close, prev.pre_close);
    uint64_t vol = 0;
    for (const auto& m : p.minutes) vol += m.vol;
    EXPECT_EQ(vol, prev.vol);
    EXPECT_GT(p.minutes.back().avg_price, 0);
    // A weekend date shows the Friday before it.
    quote_ctx_t* weekend = makeContext(QUOTE_TYPE_MARKET, QUOTE_PERIOD_MINUTE, {EngineHarness::key("600000", 1)});
    // Sunday noon is kLiveDay minus two days plus twelve hours. It resolves back to the Friday
    // before it.
    quote_ctx_set_time(weekend, kLiveDay - 2 * 86400 + 3600 * 12, 0, 0, 0);  // Sunday 2025-06-01
    contexts.push_back(weekend);
    EXPECT_EQ(once(weekend, QUOTE_REPLY_MINUTE).minHeader.date, 20250530);
}

TEST_F(History, PriceLimitsByBoard) {
    struct Row {
        const char* prefix;
        int market;
        bool st;
        double limit;
    };
    // The last row matches stocks on any board whose name contains "ST", and applies a 5% limit to
    // them.
    const Row rows[] = {{"60", 1, false, 0.10}, {"00", 2, false, 0.10}, {"30", 2, false, 0.20},
                        {"688", 1, false, 0.20}, {"", 0, true, 0.05}};
    const auto codes = h.snapshot()[1].codes;
    for (const auto& row : rows) {
        std::vector<QuoteCodeKey> keys;
        for (const auto& c : codes) {
            if (c.type != QUOTE_SECURITY_STOCK) continue;
            const std::string code(c.code), name(c.name);
            // A name containing "ST" marks the stock, whatever its market or prefix.
            const bool st = name.find("ST") != std::string::npos;
            if (st != row.st) continue;
            if (!row.st && (c.market != row.market || code.rfind(row.prefix, 0) != 0)) continue;
            keys.push_back(EngineHarness::key(c.code, c.market));
            // At most three stocks are checked per row to keep the history requests few.
            if (keys.size() == 3) break;
        }
        ASSERT_FALSE(keys.empty()) << row.prefix;
        quote_ctx_t* c = makeContext(QUOTE_TYPE_MARKET, QUOTE_PERIOD_REALTIME, keys);
        contexts.push_back(c);
        const Captured r = once(c, QUOTE_REPLY_REALTIME);
        for (const auto& rec : r.records) {
            // Each limit is pre_close times (1 ± limit), rounded to the cent. For example,
            // pre_close 12.34 at 10% gives 13.574 → 13.57 and 11.106 → 11.11.
            EXPECT_NEAR(rec.rise_limit, std::round(rec.pre_close * (1 + row.limit) * 100) / 100, 0.0051) << rec.info.code;
            EXPECT_NEAR(rec.fall_limit, std::round(rec.pre_close * (1 - row.limit) * 100) / 100, 0.0051) << rec.info.code;
            // The history never moves beyond the limit either (ex-dates aside).
            const auto b = bars(rec.info.code, rec.info.market, QUOTE_PERIOD_DAY);
            for (size_t i = 1; i < b.size(); ++i) {
                const double move = b[i].close / b[i - 1].close - 1;
                // A drop beyond the limit by more than one point can only be an ex-date, so it is
                // skipped.
                if (move < -row.limit - 0.01) continue;  // an ex-date
                // 0.006 / previous close is the cent rounding of the limit price expressed as a
                // ratio, plus a small float margin.
                EXPECT_LE(move, row.limit + 0.006 / b[i - 1].close + 1e-4) << rec.info.code << " " << b[i].date;
            }
        }
    }
}

}  // namespace
