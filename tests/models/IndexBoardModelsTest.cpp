// The index and sector boards and the rise/fall distribution: replies made
// here and handed over from a thread of their own, as the engine hands
// them; then the distribution against the real quote library.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

#include <cstring>
#include <vector>

#include "QuoteTestSupport.h"
#include "models/IndexBoardModel.h"
#include "models/IndexSectionCountModel.h"
#include "quote/QuoteContext.h"
#include "quote/QuoteProxy.h"

namespace {

using quotetest::codeInfo;
using quotetest::deliverFromEngineThread;
using quotetest::waitUntil;

// Code 885000+n on the SH market. The rate falls by 0.001 per step from 0.05, so sector 0 is the
// strongest and, for example, sector 59 is the weakest at -0.009. Lists from sectors() therefore
// arrive ordered strongest first.
QuoteRealTimeMarket sector(int n) {
    QuoteRealTimeMarket rt;
    std::memset(&rt, 0, sizeof rt);
    rt.info = codeInfo(QByteArray::number(885000 + n), QUOTE_MARKET_SH, "板块" + QByteArray::number(n), "",
                       QUOTE_SECURITY_INDEX);
    rt.close = 1000.0f + float(n);
    rt.rf_rate = 0.05f - 0.001f * float(n);
    return rt;
}

std::vector<QuoteRealTimeMarket> sectors(int count) {
    std::vector<QuoteRealTimeMarket> out;
    for (int i = 0; i < count; ++i) out.push_back(sector(i));
    return out;
}

// A finished engine session of an earlier test turns delivery off.
void deliver(void* ctx, std::vector<QuoteRealTimeMarket>& records) {
    QuoteProxy::instance()->setDeliveryEnabled(true);
    QuoteReply reply{};
    reply.type = QUOTE_REPLY_REALTIME;
    reply.ctx = ctx;
    reply.count = uint32_t(records.size());
    // An empty list is sent as a null body with a count of 0.
    reply.body = records.empty() ? nullptr : records.data();
    deliverFromEngineThread(&reply);
}

// Parses the context's own JSON dump, so tests can check what a model subscribed without calling
// the engine.
QJsonObject dumpOf(quote_ctx_t* ctx) { return QJsonDocument::fromJson(quote_ctx_dump(ctx)).object(); }

QStringList codesOf(const IndexBoardModel& model) {
    QStringList codes;
    // One entry per board, including boards that got no record, which give an empty code.
    for (IndexBoard* board : model.boards()) codes << board->code();
    return codes;
}

QStringList sectorCodes(int from, int to) {
    QStringList codes;
    for (int i = from; i <= to; ++i) codes << QString::number(885000 + i);
    return codes;
}

// The first request creates five boards and subscribes five codes in a fixed order. The test also
// checks the period, the option and the field list.
TEST(IndexBoardModelTest, IndexModeSubscribesTheFiveIndicesOnceIntoFiveBoards) {
    IndexBoardModel model;
    model.getIndexData();
    ASSERT_EQ(model.boards().size(), 5);
    const QJsonObject dump = dumpOf(model.context());
    QStringList keys;
    for (const QJsonValue& v : dump.value("codes_").toArray())
        keys << v.toObject().value("code").toString() + "/" + QString::number(v.toObject().value("market").toInt());
    EXPECT_EQ(keys, (QStringList{"1A0001/1", "399001/2", "399006/2", "399005/2", "1A0004/1"}));
    EXPECT_EQ(dump.value("peroid_").toInt(), 30);
    EXPECT_EQ(dump.value("option_").toInt(), QUOTE_OPTION_CODES);
    EXPECT_EQ(dump.value("market_field_").toArray(), (QJsonArray{0, 1, 2, 3, 4, 8, 11, 34, 35}));

    // The second request must reuse the same board objects, which the identical first pointer
    // shows.
    IndexBoard* first = model.boards().first();
    model.getIndexData();
    EXPECT_EQ(model.boards().size(), 5) << "a second request creates no boards";
    EXPECT_EQ(model.boards().first(), first);
}

TEST(IndexBoardModelTest, IndexModeCopiesRecordIIntoBoardIWithItsFields) {
    IndexBoardModel model;
    model.getIndexData();
    QSignalSpy changed(&model, &IndexBoardModel::dataChanged);
    // Seven records arrive for five boards, so only records 0 to 4 are copied.
    std::vector<QuoteRealTimeMarket> records = sectors(7);  // more records than boards
    records[1].info.market = int8_t(-2);
    records[1].pre_close = 2500.5f;
    records[1].rf_value = -12.25f;
    records[1].rf_rate = -0.0049f;
    records[1].sum = 123456789012.0;
    deliver(model.context(), records);
    // One dataChanged per reply, not one per board.
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(codesOf(model), sectorCodes(0, 4));
    const IndexBoard* board = model.boards()[1];
    EXPECT_EQ(board->name(), QString("板块1"));
    EXPECT_EQ(board->market(), -2) << "the market byte is signed";
    EXPECT_FLOAT_EQ(board->close(), 1001.0f);
    EXPECT_FLOAT_EQ(board->preClose(), 2500.5f);
    EXPECT_FLOAT_EQ(board->rfValue(), -12.25f);
    EXPECT_FLOAT_EQ(board->rfRate(), -0.0049f);
    EXPECT_FLOAT_EQ(board->sum(), 123456789012.0f) << "narrowed to single precision";
}

// Descending concept mode creates 20 boards and asks for a page of 200 sorted on field 34.
TEST(IndexBoardModelTest, SectorModeShowsTheStrongestAndTheWeakestOfSixtySectors) {
    IndexBoardModel model;
    model.getConceptData(QUOTE_SORT_DESCENDING);
    ASSERT_EQ(model.mode(), 1);
    ASSERT_EQ(model.boards().size(), 20);
    const QJsonObject dump = dumpOf(model.context());
    EXPECT_EQ(dump.value("option_").toInt(), QUOTE_OPTION_BLOCK);
    EXPECT_EQ(dump.value("block_").toInt(), 0);
    EXPECT_EQ(dump.value("category_").toInt(), QUOTE_CATEGORY_CONCEPT);
    EXPECT_EQ(dump.value("sort_").toObject(), (QJsonObject{{"field", 34}, {"order", 0}}));
    EXPECT_EQ(dump.value("page_").toObject(), (QJsonObject{{"no", 0}, {"length", 200}}));

    std::vector<QuoteRealTimeMarket> records = sectors(60);
    deliver(model.context(), records);
    // Twenty boards are split evenly between the two ends: the first ten records (0 to 9) and the
    // last ten (50 to 59).
    EXPECT_EQ(codesOf(model), sectorCodes(0, 9) + sectorCodes(50, 59));
}

TEST(IndexBoardModelTest, SectorModeCopyingCases) {
    struct Case {
        const char* what;
        int mode, showSize, records;
        QStringList codes;  // of the boards that received a record
    };
    // With show size 5, two boards are taken from each end (0 to 1 and 28 to 29), so four are
    // filled. When there are fewer records than boards (12 for 20), they are copied in order. Mode
    // 2 fills nothing, yet dataChanged still fires once.
    const Case cases[] = {
        {"mode 0 copies in order", 0, 200, 3, sectorCodes(0, 2)},
        {"mode 1, a list shorter than the boards", 1, 20, 12, sectorCodes(0, 11)},
        {"mode 1, an odd show size", 1, 5, 30, sectorCodes(0, 1) + sectorCodes(28, 29)},
        {"another mode copies nothing", 2, 20, 30, {}},
    };
    for (const Case& c : cases) {
        IndexBoardModel model;
        model.getConceptData(QUOTE_SORT_ASCENDING, c.mode, c.showSize, QUOTE_CATEGORY_INDUSTRY);
        EXPECT_EQ(dumpOf(model.context()).value("category_").toInt(), QUOTE_CATEGORY_INDUSTRY) << c.what;
        QSignalSpy changed(&model, &IndexBoardModel::dataChanged);
        std::vector<QuoteRealTimeMarket> records = sectors(c.records);
        deliver(model.context(), records);
        EXPECT_EQ(changed.count(), 1) << c.what;
        QStringList filled = codesOf(model);
        // Boards that got no record have empty codes; removing them leaves only the filled ones.
        // count() must match that number.
        filled.removeAll(QString());
        EXPECT_EQ(filled, c.codes) << c.what;
        EXPECT_EQ(model.count(), c.codes.size()) << c.what;
    }
}

// Switching to concept mode keeps the five index boards, so sixty sectors can only fill five
// boards, in order.
TEST(IndexBoardModelTest, BoardsAreKeptAcrossModes) {
    IndexBoardModel model;
    model.getIndexData();
    model.getConceptData(QUOTE_SORT_DESCENDING);
    ASSERT_EQ(model.boards().size(), 5) << "the index boards stay";
    std::vector<QuoteRealTimeMarket> records = sectors(60);
    deliver(model.context(), records);
    EXPECT_EQ(codesOf(model), sectorCodes(0, 4)) << "only five sectors are shown";

    // Back to the indices: a reply of the sector list still on its way
    // under the old handle lands nowhere, and the sector settings are gone.
    void* sectorContext = model.context();
    model.getIndexData();
    // Returning to index mode replaces the context handle, so the old handle no longer belongs to
    // the model.
    ASSERT_NE(static_cast<void*>(model.context()), sectorContext);
    std::vector<QuoteRealTimeMarket> late = sectors(60);
    // The changed first code would show up on board 0 if the late reply were applied.
    late[0].info.code[0] = 'X';
    deliver(sectorContext, late);
    EXPECT_EQ(model.boards()[0]->code(), QString("885000"));
    const QJsonObject dump = dumpOf(model.context());
    EXPECT_EQ(dump.value("option_").toInt(), QUOTE_OPTION_CODES);
    EXPECT_EQ(dump.value("category_").toInt(), 0);
}

// A reply under another context must leave both the signal and board 0 untouched.
TEST(IndexBoardModelTest, OnlyItsOwnContextsRepliesCountAndBoardsTellTheirChanges) {
    IndexBoardModel model;
    model.getIndexData();
    QuoteContextHandle other = QuoteContext::create();
    QSignalSpy changed(&model, &IndexBoardModel::dataChanged);
    std::vector<QuoteRealTimeMarket> records = sectors(5);
    deliver(other.get(), records);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(model.boards()[0]->code(), QString());

    QSignalSpy boardChanged(model.boards()[2], &IndexBoard::dataChanged);
    deliver(model.context(), records);
    // The model fires once per reply, but board 2 fires only on the first, because the second
    // carries identical values.
    deliver(model.context(), records);  // the same prices again
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(boardChanged.count(), 1) << "a board tells only a change of its own";
}

// ---------------------------------------------------------------------------
// The rise/fall distribution

QuoteRealTimeMarket stock(float preClose, float close, float limitPercent, bool suspended = false) {
    QuoteRealTimeMarket rt;
    std::memset(&rt, 0, sizeof rt);
    rt.info = codeInfo("600000", QUOTE_MARKET_SH, "股票", "", QUOTE_SECURITY_STOCK);
    rt.pre_close = preClose;
    rt.close = close;
    rt.rf_value = close - preClose;
    rt.rf_rate = close > 0 ? (close - preClose) / preClose : 0.0f;
    // Limits are rounded to cents. For example, 10.00 at 10 gives qRound(1100) / 100 = 11.00, and
    // at 5 gives 10.50.
    rt.rise_limit = float(qRound(preClose * (100 + limitPercent))) / 100.0f;
    // A close of 0 keeps rf_rate at 0 instead of yielding -100 %.
    rt.fall_limit = float(qRound(preClose * (100 - limitPercent))) / 100.0f;
    rt.suspended = suspended ? 1 : 0;
    return rt;
}

std::vector<uint> countsOf(const IndexSectionCountModel& model) {
    std::vector<uint> out;
    for (int row = 0; row < model.rowCount(); ++row)
        out.push_back(model.data(model.index(row), IndexSectionCountModel::CountRole).toUInt());
    return out;
}

// The rising rows 0 to 5 carry sign 1 and the falling rows 6 to 11 carry -1. Row names follow the
// block, here the default all-A board.
TEST(IndexSectionCountModelTest, TwelveRowsInDisplayOrderWithTheirRoles) {
    IndexSectionCountModel model;
    ASSERT_EQ(model.rowCount(), 12);
    const QStringList sections = {"涨停", ">8%", "6-8%", "4-6%", "2-4%", "0-2%",
                                  "0-2%", "2-4%", "4-6%", "6-8%", ">8%", "跌停"};
    for (int row = 0; row < 12; ++row) {
        EXPECT_EQ(model.data(model.index(row), 1).toString(), QString("沪深"));
        EXPECT_EQ(model.data(model.index(row), 2).toString(), sections[row]);
        EXPECT_EQ(model.data(model.index(row), 3).toUInt(), 0u);
        EXPECT_EQ(model.data(model.index(row), 4).toInt(), row < 6 ? 1 : -1);
    }
    EXPECT_EQ(model.roleNames().value(3), QByteArray("count"));
    EXPECT_EQ(model.getMaxCount(), 0u);
    // With every count at 0, the ratio comes back as an integer QVariant, not a float.
    EXPECT_EQ(model.getCurRatio(5), QVariant(0)) << "no counts yet: the integer 0";
}

TEST(IndexSectionCountModelTest, SubscribesTheWholeBoardWithOnlyTheCountedFields) {
    IndexSectionCountModel model;
    QJsonObject dump = dumpOf(model.context());
    EXPECT_EQ(dump.value("block_").toInt(), QUOTE_BLOCK_ALL_A);
    EXPECT_EQ(dump.value("option_").toInt(), QUOTE_OPTION_BLOCK);
    EXPECT_EQ(dump.value("page_").toObject(), (QJsonObject{{"no", 0}, {"length", 0}}));
    EXPECT_EQ(dump.value("sort_").toObject().value("order").toInt(), QUOTE_SORT_NONE);
    // Page length 0 and no sort ask for the whole board, limited to five fields.
    EXPECT_EQ(dump.value("market_field_").toArray(), (QJsonArray{8, 15, 16, 31, 34}));

    const struct { int block; const char* name; } boards[] = {
        {QUOTE_BLOCK_CHINEXT, "创业板"}, {QUOTE_BLOCK_SH_A, "上证"}, {QUOTE_BLOCK_SZ_A, "深证"}};
    for (const auto& b : boards) {
        model.setBlock(b.block);
        EXPECT_EQ(dumpOf(model.context()).value("block_").toInt(), b.block);
        // Row 11's name follows the block, so each setBlock is checked through it.
        EXPECT_EQ(model.data(model.index(11), IndexSectionCountModel::NameRole).toString(), QString(b.name));
    }
    model.setBlock(1110);  // the index board has no distribution
    // A rejected block leaves both the model and the subscription on the previous block.
    EXPECT_EQ(model.block(), QUOTE_BLOCK_SZ_A);
    EXPECT_EQ(dumpOf(model.context()).value("block_").toInt(), QUOTE_BLOCK_SZ_A);
}

TEST(IndexSectionCountModelTest, CountsABoardWhoseRatesAndLimitsAreKnown) {
    IndexSectionCountModel model;
    QSignalSpy changed(&model, &IndexSectionCountModel::countsChanged);
    std::vector<QuoteRealTimeMarket> board = {
        stock(10.00f, 11.00f, 10),   // 涨停 at +10 %
        stock(10.00f, 10.50f, 5),    // 涨停: an ST stock at +5 %
        stock(10.00f, 12.00f, 20),   // 涨停: ChiNext at +20 %
        stock(10.00f, 11.50f, 20),   // +15 % on ChiNext, below its limit: >8%
        stock(10.00f, 10.95f, 10),   // +9.5 %: >8%
        stock(10.00f, 10.70f, 10),   // 6-8%
        stock(10.00f, 10.50f, 10),   // 4-6%
        stock(10.00f, 10.30f, 10),   // 2-4%
        stock(10.00f, 10.10f, 10),   // 0-2%
        stock(10.00f, 10.01f, 10),   // 0-2%
        stock(10.00f, 10.00f, 10),   // flat: in no row
        stock(10.00f, 9.99f, 10),    // -0-2%
        stock(10.00f, 9.70f, 10),    // -2-4%
        stock(10.00f, 9.50f, 10),    // -4-6%
        stock(10.00f, 9.30f, 10),    // -6-8%
        stock(10.00f, 9.05f, 10),    // ->8%
        stock(10.00f, 9.00f, 10),    // 跌停
        stock(10.00f, 9.50f, 5),     // 跌停: ST at -5 %
        stock(10.00f, 0.00f, 10),    // no price: in no row
        stock(10.00f, 10.50f, 10, true),  // suspended: in no row
    };
    deliver(model.context(), board);
    ASSERT_EQ(changed.count(), 1);
    // 3+2+1+1+1+2 = 10 rising and 1+1+1+1+1+2 = 7 falling. With one flat stock that makes 18 of
    // 20. The stock with no price and the suspended one are in neither group.
    EXPECT_EQ(countsOf(model), (std::vector<uint>{3, 2, 1, 1, 1, 2, 1, 1, 1, 1, 1, 2}));
    EXPECT_EQ(model.riseCount(), 10);
    EXPECT_EQ(model.flatCount(), 1);
    EXPECT_EQ(model.fallCount(), 7);
    EXPECT_EQ(model.getMaxCount(), 3u);
    // The ratio is count / max: row 0 is 3/3 = 1.0 and row 1 is 2/3.
    EXPECT_EQ(model.getCurRatio(0), QVariant(1.0f));
    EXPECT_FLOAT_EQ(model.getCurRatio(1).toFloat(), 2.0f / 3.0f);
    EXPECT_EQ(model.getCurRatio(12), QVariant(0)) << "outside the list: the integer 0";

    deliver(model.context(), board);
    // The identical board gives identical counts, so countsChanged must not fire a second time.
    EXPECT_EQ(changed.count(), 1) << "equal counts are not announced again";

    QuoteContextHandle other = QuoteContext::create();
    std::vector<QuoteRealTimeMarket> none;
    deliver(other.get(), none);
    EXPECT_EQ(model.getMaxCount(), 3u) << "another context's reply counts nothing";
}

// ---------------------------------------------------------------------------
// Against the real engine

// The bucket of one member counted here from its own prices: limit prices
// first, then the change rate against thresholds in whole percent.
int bucketByPrices(const QuoteRealTimeMarket& r) {
    if (r.suspended || r.close <= 0) return -1;
    // Comparing in whole cents after qRound avoids float error. For example, a close of 10.50
    // against a limit of 10.50 gives 1050 >= 1050, so the stock goes in row 0.
    if (qRound(r.close * 100) >= qRound(r.rise_limit * 100)) return 0;
    if (qRound(r.close * 100) <= qRound(r.fall_limit * 100)) return 11;
    const double percent = 100.0 * r.rf_rate;
    const double bounds[] = {2, 4, 6, 8};
    int step = 0;
    while (step < 4 && std::abs(percent) > bounds[step] + 1e-9) ++step;
    if (percent > 0) return 5 - step;
    if (percent < 0) return 6 + step;
    // A change of exactly zero is flat and goes in no row.
    return -1;
}

// A fresh context requests every field of the block, and its reply is counted with bucketByPrices
// so the model's own counting is not involved.
std::vector<uint> countedHere(int64_t block) {
    std::vector<uint> counts(12, 0);
    QuoteContextHandle ctx = QuoteContext::create();
    QObject receiver;
    bool arrived = false;
    QObject::connect(QuoteProxy::instance(), &QuoteProxy::quotePeroidRealTime, &receiver,
                     [&](QuoteReply* r) {
                         // Replies for other contexts, including the model's, are ignored.
                         if (r->ctx != ctx.get()) return;
                         const auto* rt = static_cast<const QuoteRealTimeMarket*>(r->body);
                         for (uint32_t i = 0; i < r->count; ++i) {
                             const int bucket = bucketByPrices(rt[i]);
                             if (bucket >= 0) ++counts[size_t(bucket)];
                         }
                         arrived = true;
                     },
                     Qt::BlockingQueuedConnection);
    quote_ctx_set_block(ctx.get(), block, 0);
    quote_ctx_set_option(ctx.get(), QUOTE_OPTION_BLOCK);
    quote_ctx_set_page(ctx.get(), 0, 0);
    quote_ctx_request(ctx.get());  // every field
    waitUntil([&] { return arrived; });
    return counts;
}

TEST(IndexSectionCountModelEngineTest, TheDistributionFollowsTheMarketAndAgreesWithACountHere) {
    // The simulated exchange starts paused, and the test moves it forward explicitly.
    quotetest::SimSession session(quotetest::manualSimUrl("2026-12-14T09:35", 300));
    ASSERT_TRUE(session.ready()) << "the simulated exchange did not come up";
    session.advance(30 * 60);

    IndexSectionCountModel model;
    QSignalSpy changed(&model, &IndexSectionCountModel::countsChanged);
    ASSERT_TRUE(waitUntil([&] { return changed.count() >= 1; }));
    // The loop retries because the two counts may come from different moments of the moving
    // market.
    ASSERT_TRUE(waitUntil([&] { return countsOf(model) == countedHere(QUOTE_BLOCK_ALL_A); }))
        << "the model and the count here disagree";
    const std::vector<uint> morning = countsOf(model);
    uint members = 0;
    for (uint c : morning) members += c;
    // Summing the rows counts every member that rose or fell, leaving out flat, unpriced and
    // suspended ones.
    EXPECT_GT(members, 100u) << "most of the board moved";

    model.setBlock(QUOTE_BLOCK_CHINEXT);
    ASSERT_TRUE(waitUntil([&] { return countsOf(model) == countedHere(QUOTE_BLOCK_CHINEXT); }));
    // ChiNext is a different board, so its distribution must differ from the whole market's.
    EXPECT_NE(countsOf(model), morning);

    // The market trades on: the model recounts.
    const int before = changed.count();
    // Another 90 minutes of trading must bring at least one new countsChanged, and the new counts
    // must again match a count taken here.
    session.advance(90 * 60);
    ASSERT_TRUE(waitUntil([&] { return changed.count() > before; }));
    ASSERT_TRUE(waitUntil([&] { return countsOf(model) == countedHere(QUOTE_BLOCK_CHINEXT); }));
}

}  // namespace
