/*
 * Tests the MQModel hub against a simulated exchange. Each test builds a hub and attaches a
 * HubLog, which copies every signal into an Event while it is being emitted. The test then issues
 * subscriptions and waits on the log until the expected replies arrive. The MQModelTest fixture
 * opens a SimSession per test and takes the codes and markets of its first two stocks, so requests
 * in a test go to one simulated market. The assertions cover the pane index that K-line and minute
 * subscriptions report, the replacement and cancellation of quote contexts, the settings the
 * library dumps for a context, and how PriceModel and QDetailedModel fill when bound to the hub.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

#include <cstring>
#include <string>
#include <vector>

#include "QuoteTestSupport.h"
#include "models/MQModel.h"
#include "models/PriceModel.h"
#include "models/QDetailedModel.h"
#include "quote/QuoteContext.h"

namespace {

using quotetest::codeOf;
using quotetest::waitUntil;

// What one hub emitted, copied during the emission.
struct Event {
    // Tag naming the signal that made the event ("kline", "minute", "dividend", "price", "detail"
    // or "tip"); count, last and waitFor filter on it.
    std::string kind;
    // Pane position the signal reported; -1 for the signals that carry no position, so such events
    // never match a real pane.
    int index = -1;
    // Number of records in the reply; price events always store 1 because a snapshot carries one
    // record.
    int count = 0;
    int value = 0;  // K-lines: the adjustment; minutes: the date; ticks: the first number
    // Security code of the reply, used to tell which subscription answered; left empty for
    // dividend events and for tip replies with no records.
    QString code;
    // Only dividend events set this: true when the first 100 bytes of the emitted object are zero,
    // which the cancel tests expect instead of a real reply.
    bool allZero = false;
    // Context pointer carried by a tip reply, compared with the hub's stockTipContext(); null for
    // every other kind.
    void* ctx = nullptr;
};

// Logs six hub signals as Events in arrival order. The slots copy the fields during the emission,
// so tests can inspect them after the pointers and references handed to the slots are gone. Each
// lambda captures this, so a log must stay alive while its hub can still emit.
class HubLog {
public:
    explicit HubLog(MQModel& hub) {
        // The hub is the context object of every connection, so the connections end when the hub
        // is destroyed.
        QObject::connect(&hub, &MQModel::updateKLine, &hub, [this](QuoteKPoints* k, int index) {
            push({"kline", index, int(k->count), k->adjust, codeOf(k->info)});
        });
        QObject::connect(&hub, &MQModel::updateMinute, &hub, [this](QuoteMinPoints* m, int index) {
            push({"minute", index, int(m->count), m->date, codeOf(m->info)});
        });
        QObject::connect(&hub, &MQModel::updateDividend, &hub, [this](QuoteDividendPoints* d) {
            // The zero block is built once; memcmp compares it against the bytes starting at d.
            static const unsigned char zeros[100] = {};
            // Aggregate init leaves value 0, code empty and allZero false until they are set
            // below.
            Event e{"dividend", -1, int(d->count)};
            e.allZero = std::memcmp(d, zeros, sizeof zeros) == 0;
            push(e);
        });
        QObject::connect(&hub, &MQModel::updatePrice, &hub, [this](QuoteRealTimeMarket& rt) {
            push({"price", -1, 1, 0, codeOf(rt.info)});
        });
        QObject::connect(&hub, &MQModel::updateDetail, &hub, [this](QuoteDetailPoints& dp) {
            // The code comes from the raw code bytes via fromUtf8 instead of codeOf, and value
            // holds first_no.
            push({"detail", -1, int(dp.count), int(dp.first_no), QString::fromUtf8(dp.code)});
        });
        QObject::connect(&hub, &MQModel::updateStockTip, &hub, [this](QuoteReply* r) {
            Event e{"tip", -1, int(r->count)};
            e.ctx = r->ctx;
            // The first record is read only when count is positive, because an empty reply may
            // have nothing at body.
            if (r->count > 0) e.code = codeOf(static_cast<QuoteStockTip*>(r->body)[0].info);
            push(e);
        });
    }

    // Public so tests can clear it between phases and then see only what arrives afterwards.
    std::vector<Event> events;

    // -2 is the wildcard index and also matches events stored with -1. Example: with kline events
    // at 0, 1 and 1, count("kline") is 3 and count("kline", 1) is 2.
    int count(const std::string& kind, int index = -2) const {
        int n = 0;
        // The bool adds as 0 or 1.
        for (const Event& e : events) n += e.kind == kind && (index == -2 || e.index == index);
        return n;
    }
    // Scans from the newest event so tests see the latest reply; returns null when nothing
    // matches, which is why the wait predicates check the pointer before using it.
    const Event* last(const std::string& kind, int index = -2) const {
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->kind == kind && (index == -2 || it->index == index)) return &*it;
        return nullptr;
    }
    // Returns waitUntil's result for "at least atLeast matching events", and the tests assert on
    // that result.
    bool waitFor(const std::string& kind, int index = -2, int atLeast = 1) {
        return waitUntil([&] { return count(kind, index) >= atLeast; });
    }

private:
    void push(const Event& e) { events.push_back(e); }
};

// The context's settings as the library reports them.
QJsonObject settingsOf(quote_ctx_t* ctx) {
    // quote_ctx_dump returns JSON text or null; on null an empty object comes back, so value
    // lookups yield defaults such as 0 or an empty object.
    const char* text = quote_ctx_dump(ctx);
    return text ? QJsonDocument::fromJson(text).object() : QJsonObject();
}

// Each test gets its own SimSession. SetUp stops the test when the session is not ready or either
// of the first two stocks has no code.
class MQModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(session.ready()) << "the simulated exchange did not come up";
        const QuoteCodeInfo first = session.stock(0);
        const QuoteCodeInfo second = session.stock(1);
        code = codeOf(first);
        market = uint(first.market);
        otherCode = codeOf(second);
        otherMarket = uint(second.market);
        ASSERT_FALSE(code.isEmpty());
        ASSERT_FALSE(otherCode.isEmpty());
    }

    // Lives for the whole test; advance() moves its simulated clock so that new replies are
    // produced.
    quotetest::SimSession session;
    QString code, otherCode;
    uint market = 0, otherMarket = 0;
};

// Identity of a hub that has had no snapshot: empty code, market 0 and type 2.
TEST_F(MQModelTest, BeforeAnySnapshotTheIdentityIsEmpty) {
    MQModel hub;
    EXPECT_EQ(hub.property("code").toString(), QString());
    EXPECT_EQ(hub.property("market").toInt(), 0);
    EXPECT_EQ(hub.property("type").toInt(), 2);
}

TEST_F(MQModelTest, KLineSubscriptionsReportTheirPanePosition) {
    MQModel hub;
    HubLog log(hub);
    // Two subscriptions at panes 0 and 1, each expected to report replies under its own index and
    // code.
    hub.getKLineData(code, market, 120, QUOTE_PERIOD_DAY, 0);
    hub.getKLineData(otherCode, otherMarket, 60, QUOTE_PERIOD_MIN5, 1);
    ASSERT_EQ(hub.klineCount(), 2);
    ASSERT_TRUE(log.waitFor("kline", 0));
    ASSERT_TRUE(log.waitFor("kline", 1));
    EXPECT_EQ(log.last("kline", 0)->code, code);
    EXPECT_GT(log.last("kline", 0)->count, 0);
    EXPECT_EQ(log.last("kline", 1)->code, otherCode);
    // Each K-line request also makes the dividend subscription of its security.
    ASSERT_NE(hub.dividendContext(), nullptr);
    EXPECT_TRUE(log.waitFor("dividend"));
}

// A position must lie in 0..count: an index equal to the count appends, a lower one replaces, and
// anything else is ignored. With one pane, index 2 and index -1 are ignored and index 0 replaces.
TEST_F(MQModelTest, PlacingAtAPosition) {
    MQModel hub;
    HubLog log(hub);
    hub.getKLineData(code, market, 512, QUOTE_PERIOD_DAY, 0);
    ASSERT_EQ(hub.klineCount(), 1);
    quote_ctx_t* first = hub.klineContext(0);
    quote_ctx_t* dividend = hub.dividendContext();
    ASSERT_NE(dividend, nullptr);

    // Beyond the end, or negative: nothing, not even a dividend subscription.
    hub.getKLineData(code, market, 512, QUOTE_PERIOD_DAY, 2);
    hub.getKLineData(code, market, 512, QUOTE_PERIOD_DAY, -1);
    EXPECT_EQ(hub.klineCount(), 1);
    EXPECT_EQ(hub.klineContext(0), first);
    EXPECT_EQ(hub.dividendContext(), dividend);

    // At an existing position: replaced (the old context is gone).
    hub.getKLineData(otherCode, otherMarket, 512, QUOTE_PERIOD_DAY, 0);
    EXPECT_EQ(hub.klineCount(), 1);
    EXPECT_NE(hub.klineContext(0), first);
    // The library no longer reports settings for the replaced context.
    EXPECT_EQ(quote_ctx_dump(first), nullptr);
    ASSERT_TRUE(waitUntil([&] {
        const Event* e = log.last("kline", 0);
        return e && e->code == otherCode;
    }));

    // The same rules for minute data.
    hub.getMinuteData(code, market, 1);
    // No minute panes yet, so position 1 is beyond the end; after 0 is filled, 1 appends, giving
    // 2.
    EXPECT_EQ(hub.minuteCount(), 0);
    hub.getMinuteData(code, market, 0);
    hub.getMinuteData(code, market, 1);
    EXPECT_EQ(hub.minuteCount(), 2);
}

// Day, week and month requests with a page size of 2048 ask for 9999 bars; other cycles, and other
// page sizes, keep the size given. Example: DAY with 512 asks for 512, and MIN60 with 2048 asks
// for 2048.
TEST_F(MQModelTest, LongCyclesAskForAllBarsInsteadOf2048) {
    const struct {
        uint cycle;
        uint pageSize;
        int asked;
    } cases[] = {{QUOTE_PERIOD_DAY, 2048, 9999},  {QUOTE_PERIOD_WEEK, 2048, 9999}, {QUOTE_PERIOD_MONTH, 2048, 9999},
                 {QUOTE_PERIOD_MIN1, 2048, 2048}, {QUOTE_PERIOD_MIN60, 2048, 2048}, {QUOTE_PERIOD_DAY, 512, 512}};
    for (const auto& c : cases) {
        MQModel hub;
        hub.getKLineData(code, market, c.pageSize, c.cycle, 0);
        const QJsonObject settings = settingsOf(hub.klineContext(0));
        // The keys are those of the library's dump: page_.length is the bar count asked for, and
        // peroid_ is the cycle.
        EXPECT_EQ(settings.value("page_").toObject().value("length").toInt(), c.asked) << c.cycle << " " << c.pageSize;
        EXPECT_EQ(settings.value("peroid_").toInt(), int(c.cycle));
        EXPECT_EQ(settings.value("user_data_").toInt(), 0);
    }
}

// After cancelOtherKLine(1) only pane 1's context is left and it moves to list slot 0, yet its
// replies still report index 1.
TEST_F(MQModelTest, CancelOtherKLineKeepsTheReportedIndex) {
    MQModel hub;
    HubLog log(hub);
    for (int i = 0; i < 3; ++i) hub.getKLineData(code, market, 50, QUOTE_PERIOD_DAY, i);
    ASSERT_TRUE(log.waitFor("kline", 2));
    quote_ctx_t* second = hub.klineContext(1);

    hub.cancelOtherKLine(7);  // out of range: nothing
    EXPECT_EQ(hub.klineCount(), 3);

    hub.cancelOtherKLine(1);
    ASSERT_EQ(hub.klineCount(), 1);
    EXPECT_EQ(hub.klineContext(0), second);
    log.events.clear();
    // Asking for more bars makes a fresh reply, so the reported index can be checked.
    hub.loadMoreKLine(10);
    ASSERT_TRUE(log.waitFor("kline"));
    EXPECT_EQ(log.count("kline", 1), log.count("kline"));
}

// cancelKLine(i) drops pane i and every pane after it; the dividend subscription stays while a
// pane is left. Three panes and cancelKLine(1) leave one; cancelKLine(0) then leaves none and ends
// dividends.
TEST_F(MQModelTest, CancelKLineCutsTheListAndEndsDividends) {
    MQModel hub;
    HubLog log(hub);
    for (int i = 0; i < 3; ++i) hub.getKLineData(code, market, 50, QUOTE_PERIOD_DAY, i);
    ASSERT_TRUE(log.waitFor("kline", 2));

    hub.cancelKLine(5);  // beyond the list: nothing
    EXPECT_EQ(hub.klineCount(), 3);
    hub.cancelKLine(1);
    EXPECT_EQ(hub.klineCount(), 1);
    EXPECT_NE(hub.dividendContext(), nullptr);

    log.events.clear();
    hub.cancelKLine(0);
    EXPECT_EQ(hub.klineCount(), 0);
    EXPECT_EQ(hub.dividendContext(), nullptr);
    ASSERT_EQ(log.count("dividend"), 1);  // emitted at once, not by a reply
    EXPECT_TRUE(log.last("dividend")->allZero);
}

// Real dividend replies are not all zero; cancelling emits one all-zero dividend record and clears
// the context.
TEST_F(MQModelTest, CancelDividendEmitsNoDividends) {
    MQModel hub;
    HubLog log(hub);
    hub.getDividendData(code, market);
    ASSERT_TRUE(log.waitFor("dividend"));
    EXPECT_FALSE(log.last("dividend")->allZero);
    hub.cancelDividend();
    EXPECT_EQ(hub.dividendContext(), nullptr);
    EXPECT_TRUE(log.last("dividend")->allZero);
}

// setDividendCmd maps "fd" to forward, "bd" to backward and any other text, including an empty
// string, to no adjustment. It re-requests only pane 0 with that option.
TEST_F(MQModelTest, DividendCommandReRequestsTheFirstPaneWithItsAdjustment) {
    MQModel hub;
    HubLog log(hub);
    hub.setDividendCmd("fd");  // no pane yet: only remembered
    EXPECT_EQ(hub.dividendOption(), QUOTE_ADJUST_FORWARD);

    hub.getKLineData(code, market, 50, QUOTE_PERIOD_DAY, 0);
    hub.getKLineData(code, market, 50, QUOTE_PERIOD_DAY, 1);
    ASSERT_TRUE(log.waitFor("dividend"));
    // The dividend reply applies the option to pane 0 only.
    ASSERT_TRUE(waitUntil([&] {
        const Event* e = log.last("kline", 0);
        return e && e->value == QUOTE_ADJUST_FORWARD;
    }));
    // Pane 1 keeps option 0, so the remembered command reached pane 0 only.
    EXPECT_EQ(settingsOf(hub.klineContext(1)).value("option_").toInt(), 0);

    const struct {
        const char* cmd;
        int option;
    } cases[] = {{"bd", QUOTE_ADJUST_BACKWARD}, {"xx", QUOTE_ADJUST_NONE}, {"fd", QUOTE_ADJUST_FORWARD}, {"", QUOTE_ADJUST_NONE}};
    for (const auto& c : cases) {
        log.events.clear();
        hub.setDividendCmd(c.cmd);
        EXPECT_EQ(hub.dividendOption(), c.option) << c.cmd;
        EXPECT_EQ(settingsOf(hub.klineContext(0)).value("option_").toInt(), c.option) << c.cmd;
        ASSERT_TRUE(log.waitFor("kline", 0)) << c.cmd;
        EXPECT_EQ(log.last("kline", 0)->value, c.option) << c.cmd;
        // Only pane 0 is re-requested, so no reply for pane 1 is logged in this round.
        EXPECT_EQ(log.count("kline", 1), 0) << c.cmd;
    }
}

TEST_F(MQModelTest, MinuteSubscriptionsOfTodayAndAnEarlierDay) {
    MQModel hub;
    HubLog log(hub);
    hub.getMinuteData(code, market, 0);
    // Three days of 86400 seconds before the simulated clock.
    const int64_t earlier = quote_sim_now() - 3 * 86400;
    hub.getHMinuteData(code, market, 1, uint(earlier));
    ASSERT_TRUE(log.waitFor("minute", 0));
    ASSERT_TRUE(log.waitFor("minute", 1));
    EXPECT_EQ(log.last("minute", 0)->code, code);
    EXPECT_LT(log.last("minute", 1)->value, log.last("minute", 0)->value) << "an earlier date";

    hub.getMinuteData(otherCode, otherMarket, 2);
    ASSERT_TRUE(log.waitFor("minute", 2));
    // cancelMinute(1) drops panes 1 and 2; only pane 0 still updates while the clock moves 120
    // seconds.
    hub.cancelMinute(1);
    EXPECT_EQ(hub.minuteCount(), 1);
    log.events.clear();
    session.advance(120);
    ASSERT_TRUE(log.waitFor("minute", 0));
    EXPECT_EQ(log.count("minute", 1) + log.count("minute", 2), 0);

    hub.getMinuteData(otherCode, otherMarket, 1);
    // cancelOtherMinute(1) keeps only pane 1, whose replies still carry index 1 and the other
    // code.
    hub.cancelOtherMinute(1);
    ASSERT_EQ(hub.minuteCount(), 1);
    log.events.clear();
    session.advance(120);
    ASSERT_TRUE(log.waitFor("minute", 1));
    EXPECT_EQ(log.count("minute", 0), 0);
    EXPECT_EQ(log.last("minute", 1)->code, otherCode);
}

// A snapshot sets the hub's code, market and type and emits codeInfoChanged; the bound PriceModel
// fills from the same updatePrice signal.
TEST_F(MQModelTest, SnapshotSetsTheIdentityAndFeedsThePriceModel) {
    MQModel hub;
    HubLog log(hub);
    PriceModel price;
    price.bindDataSignal(&hub);
    QSignalSpy identity(&hub, &MQModel::codeInfoChanged);
    hub.getPriceData(code, market);
    ASSERT_TRUE(log.waitFor("price"));
    EXPECT_GE(identity.count(), 1);
    EXPECT_EQ(hub.property("code").toString(), code);
    EXPECT_EQ(hub.property("market").toInt(), int(market));
    EXPECT_EQ(hub.property("type").toInt(), QUOTE_SECURITY_STOCK);
    EXPECT_EQ(price.property("code").toString(), code);
    EXPECT_GT(price.property("close").toFloat(), 0.0f);
    EXPECT_GT(price.property("buy_price").toList().at(0).toFloat(), 0.0f);

    hub.cancelPrice();
    EXPECT_EQ(hub.priceContext(), nullptr);
    log.events.clear();
    session.advance(30);
    QCoreApplication::processEvents();
    // The predicate is never true, so this waits out the whole timeout of 200, letting a late
    // reply arrive before counting.
    waitUntil([] { return false; }, 200);
    EXPECT_EQ(log.count("price"), 0);
}

// Three hubs receive replies from the same library, and each must emit only the replies of its own
// contexts; the idle hub requested nothing, so it must log nothing and keep an empty identity.
TEST_F(MQModelTest, RepliesOfOtherContextsAreIgnored) {
    MQModel mine, other, idle;
    HubLog mineLog(mine), otherLog(other), idleLog(idle);
    mine.getPriceData(code, market);
    other.getPriceData(otherCode, otherMarket);
    mine.getKLineData(code, market, 20, QUOTE_PERIOD_DAY, 0);
    other.getDetailData(otherCode, otherMarket, -1, 10);
    ASSERT_TRUE(mineLog.waitFor("price"));
    ASSERT_TRUE(otherLog.waitFor("price"));
    ASSERT_TRUE(mineLog.waitFor("kline"));
    ASSERT_TRUE(otherLog.waitFor("detail"));
    session.advance(30);
    waitUntil([] { return false; }, 300);
    for (const Event& e : mineLog.events) {
        EXPECT_NE(e.kind, "detail");
        if (e.kind == "price" || e.kind == "kline") EXPECT_EQ(e.code, code) << e.kind;
    }
    for (const Event& e : otherLog.events) {
        EXPECT_NE(e.kind, "kline");
        if (e.kind == "price" || e.kind == "detail") EXPECT_EQ(e.code, otherCode) << e.kind;
    }
    EXPECT_TRUE(idleLog.events.empty());
    EXPECT_EQ(idle.property("code").toString(), QString());
}

// The first tick reply's record count becomes the row count, and later ticks add rows. The first
// dataUpdated emission carries 0, and times never decrease from one row to the next.
TEST_F(MQModelTest, TicksFillTheTickList) {
    MQModel hub;
    HubLog log(hub);
    QDetailedModel ticks;
    ticks.bindDataSignal(&hub);
    QSignalSpy updated(&ticks, &QDetailedModel::dataUpdated);
    hub.getDetailData(code, market, -1, 20);
    ASSERT_TRUE(log.waitFor("detail"));
    const int firstRows = ticks.rowCount();
    EXPECT_EQ(firstRows, log.last("detail")->count);
    session.advance(60);
    ASSERT_TRUE(waitUntil([&] { return ticks.rowCount() > firstRows; }));
    EXPECT_EQ(updated.first().at(0).toInt(), 0);
    for (int i = 1; i < ticks.rowCount(); ++i)
        EXPECT_LE(ticks.getItem(i - 1, QDetailedModel::TimeRole).toUInt(), ticks.getItem(i, QDetailedModel::TimeRole).toUInt());

    hub.cancelDetail();
    EXPECT_EQ(hub.detailContext(), nullptr);
}

// One hub asks for the tips of a security and the other for those of a whole block; each reply
// carries the context that asked.
TEST_F(MQModelTest, StockTipsOfASecurityAndOfABlock) {
    MQModel single, board;
    HubLog singleLog(single), boardLog(board);
    single.getStockTipData(code, market, 50);
    board.getStockTipData(uint(QUOTE_BLOCK_ALL), 50);
    ASSERT_TRUE(singleLog.waitFor("tip"));
    ASSERT_TRUE(boardLog.waitFor("tip"));
    EXPECT_EQ(singleLog.last("tip")->ctx, single.stockTipContext());
    EXPECT_EQ(boardLog.last("tip")->ctx, board.stockTipContext());

    // A very large buy at the ask makes a tip for the security.
    const QuoteCodeKey key = QuoteContext::makeKey(code, market);
    singleLog.events.clear();
    // The simulated trade must be accepted; its tip arrives only after advance() moves the clock.
    ASSERT_EQ(quote_sim_trade(&key, 1.0e6f, 50000000, 'B'), QUOTE_OK);
    session.advance(5);
    ASSERT_TRUE(waitUntil([&] {
        const Event* e = singleLog.last("tip");
        return e && e->count > 0;
    }));
    EXPECT_EQ(singleLog.last("tip")->code, code);

    single.cancelStockTip();
    // Cancelling clears the context, so later tip replies have no context of this hub to match.
    EXPECT_EQ(single.stockTipContext(), nullptr);
}

}  // namespace
