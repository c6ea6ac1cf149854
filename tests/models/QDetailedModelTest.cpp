/*
 * Tests the model that keeps a session's trade ticks in a list. It is fed by `onUpdateDetail`
 * replies, each carrying a `first_no` row number and a block of points. The helpers build zeroed
 * reply structs that point into vectors the test keeps alive. Each test reads rows back through
 * `getItem`, `data`, or the JSON getters, and checks the row that `dataUpdated` announces as the
 * first one written. The fixture's `QAbstractItemModelTester` runs in fatal mode, so any insert,
 * remove or reset the model makes is also checked against Qt's model rules.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>

#include <cstring>
#include <vector>

#include "models/MQModel.h"
#include "models/QDetailedModel.h"

namespace {

// 2026-12-14 09:30:00 China time.
constexpr uint32_t kOpen = 1765675800;

// The whole struct is zeroed first so that unset fields and padding hold known values. `trades` is
// fixed at 3. A `secondSeq` of 0 marks the first trade of its second, which is the case the
// repeated-second test relies on.
QuoteDetailPoint tick(uint32_t time, float price, int64_t vol, char direction = 'B', uint32_t secondSeq = 0) {
    QuoteDetailPoint p;
    std::memset(&p, 0, sizeof p);
    p.time = time;
    p.second_seq = secondSeq;
    p.price = price;
    p.vol = vol;
    p.trades = 3;
    p.direction = direction;
    return p;
}

// A reply body over `points`, which must outlive the update.
QuoteDetailPoints reply(std::vector<QuoteDetailPoint>& points, uint32_t firstNo, float preClose = 10.0f,
                        int decimal = 2) {
    // An empty vector gives a null `points` pointer with a count of 0. `firstNo` is the row number
    // at which the reply claims to start.
    QuoteDetailPoints dp;
    std::memset(&dp, 0, sizeof dp);
    dp.pre_close = preClose;
    dp.count = uint32_t(points.size());
    dp.points = points.empty() ? nullptr : points.data();
    dp.decimal = int8_t(decimal);
    dp.first_no = firstNo;
    return dp;
}

// Gathers every row's `TimeRole`, so that a whole ordering can be compared in one assertion.
std::vector<uint32_t> times(const QDetailedModel& model) {
    std::vector<uint32_t> out;
    for (int i = 0; i < model.rowCount(); ++i) out.push_back(model.getItem(i, QDetailedModel::TimeRole).toUInt());
    return out;
}

// The declaration order matters: `model` is built before the tester and spy that watch it, and it
// is destroyed after them.
class QDetailedModelTest : public ::testing::Test {
protected:
    QDetailedModel model;
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
    QSignalSpy updated{&model, &QDetailedModel::dataUpdated};
};

// The first reply, with `first_no` 0, fills three rows and announces row 0. The second reply's
// `first_no` of 3 equals the row count, so its two ticks are appended and row 3 is announced.
TEST_F(QDetailedModelTest, NewListThenContinuation) {
    std::vector<QuoteDetailPoint> first = {tick(kOpen + 1, 10.1f, 100), tick(kOpen + 2, 10.2f, 200, 'S'),
                                           tick(kOpen + 3, 10.3f, 300, ' ')};
    QuoteDetailPoints dp1 = reply(first, 0);
    model.onUpdateDetail(dp1);
    ASSERT_EQ(model.rowCount(), 3);
    ASSERT_EQ(updated.count(), 1);
    EXPECT_EQ(updated.at(0).at(0).toInt(), 0);

    std::vector<QuoteDetailPoint> more = {tick(kOpen + 4, 10.4f, 400), tick(kOpen + 5, 10.5f, 500)};
    QuoteDetailPoints dp2 = reply(more, 3, 10.0f);
    model.onUpdateDetail(dp2);
    ASSERT_EQ(model.rowCount(), 5);
    EXPECT_EQ(updated.at(1).at(0).toInt(), 3);
    EXPECT_EQ(times(model), (std::vector<uint32_t>{kOpen + 1, kOpen + 2, kOpen + 3, kOpen + 4, kOpen + 5}));

    const QModelIndex row1 = model.index(1);
    EXPECT_EQ(model.data(row1, QDetailedModel::TimeRole), QVariant(uint(kOpen + 2)));
    EXPECT_EQ(model.data(row1, QDetailedModel::PriceRole), QVariant(10.2f));
    // `VolRole` comes back as a double even though `vol` is an `int64_t`.
    EXPECT_EQ(model.data(row1, QDetailedModel::VolRole), QVariant(200.0));
    EXPECT_EQ(model.data(row1, QDetailedModel::WindRole), QVariant(QStringLiteral("S")));
    EXPECT_EQ(model.data(row1, QDetailedModel::PreCloseRole), QVariant(10.0f));
    // Role number 6 and rows outside 0..4 give an invalid `QVariant` rather than a default value.
    EXPECT_FALSE(model.data(row1, 6).isValid());
    EXPECT_FALSE(model.getItem(5, QDetailedModel::TimeRole).isValid());
    EXPECT_FALSE(model.getItem(-1, QDetailedModel::TimeRole).isValid());
}

// Three rows are stored first. A `first_no` of 0 or 2, below the count, drops them and starts over
// at row 0, leaving 2 rows. A `first_no` of 3 appends. So does 7: the gap is not filled, giving 5
// rows with row 3 announced.
TEST_F(QDetailedModelTest, FirstNumberBelowTheRowCountOrZeroStartsAnew) {
    const struct {
        uint32_t firstNo;
        int rowsAfter;
        int announcedFirst;
    } cases[] = {{0, 2, 0}, {2, 2, 0}, {3, 5, 3}, {7, 5, 3}};
    for (const auto& c : cases) {
        // Each case builds its own model and spy, so no case inherits another's rows.
        QDetailedModel fresh;
        QSignalSpy spy(&fresh, &QDetailedModel::dataUpdated);
        std::vector<QuoteDetailPoint> first = {tick(kOpen + 1, 10.1f, 1), tick(kOpen + 2, 10.2f, 2),
                                               tick(kOpen + 3, 10.3f, 3)};
        QuoteDetailPoints dp1 = reply(first, 0);
        fresh.onUpdateDetail(dp1);
        std::vector<QuoteDetailPoint> next = {tick(kOpen + 60, 11.0f, 4), tick(kOpen + 61, 11.1f, 5)};
        QuoteDetailPoints dp2 = reply(next, c.firstNo);
        fresh.onUpdateDetail(dp2);
        EXPECT_EQ(fresh.rowCount(), c.rowsAfter) << c.firstNo;
        EXPECT_EQ(spy.last().at(0).toInt(), c.announcedFirst) << c.firstNo;
        EXPECT_EQ(fresh.getItem(fresh.rowCount() - 1, QDetailedModel::TimeRole).toUInt(), kOpen + 61);
    }
}

// The stored times are +1, +2, +2 (seq 1) and +3. The second reply claims row 4 but begins with
// seq 0 of second +2. Every stored row from the first +2 onward is dropped, and the reply is
// appended from row 1, giving +1, +2, +2, +4. The 10.26 price in row 2 shows that the new tick
// replaced the old one.
TEST_F(QDetailedModelTest, RepeatedSecondReplacesTheStoredTicksFromThatSecond) {
    std::vector<QuoteDetailPoint> first = {tick(kOpen + 1, 10.1f, 1), tick(kOpen + 2, 10.2f, 2),
                                           tick(kOpen + 2, 10.25f, 3, 'B', 1), tick(kOpen + 3, 10.3f, 4)};
    QuoteDetailPoints dp1 = reply(first, 0);
    model.onUpdateDetail(dp1);

    // Continues at 4 but begins again with the first trade of second +2.
    std::vector<QuoteDetailPoint> again = {tick(kOpen + 2, 10.2f, 2), tick(kOpen + 2, 10.26f, 9, 'S', 1),
                                           tick(kOpen + 4, 10.4f, 5)};
    QuoteDetailPoints dp2 = reply(again, 4);
    model.onUpdateDetail(dp2);
    EXPECT_EQ(times(model), (std::vector<uint32_t>{kOpen + 1, kOpen + 2, kOpen + 2, kOpen + 4}));
    EXPECT_EQ(updated.last().at(0).toInt(), 1);
    EXPECT_EQ(model.getItem(2, QDetailedModel::PriceRole).toFloat(), 10.26f);

    // A first tick that is not the first of its second removes nothing.
    std::vector<QuoteDetailPoint> later = {tick(kOpen + 4, 10.41f, 6, 'B', 1)};
    // `first_no` 4 now equals the row count, and the seq-1 tick only appends, giving 5 rows.
    QuoteDetailPoints dp3 = reply(later, 4);
    model.onUpdateDetail(dp3);
    EXPECT_EQ(model.rowCount(), 5);
}

// An empty reply whose `first_no` equals the row count leaves both rows in place and announces row
// 2, the end. Its `pre_close` of 9.5 is still read back on row 0, so that value is not stored per
// tick.
TEST_F(QDetailedModelTest, EmptyReplyKeepsRowsAndAnnouncesTheEnd) {
    std::vector<QuoteDetailPoint> first = {tick(kOpen + 1, 10.1f, 1), tick(kOpen + 2, 10.2f, 2)};
    QuoteDetailPoints dp1 = reply(first, 0);
    model.onUpdateDetail(dp1);
    std::vector<QuoteDetailPoint> none;
    QuoteDetailPoints dp2 = reply(none, 2, 9.5f);
    model.onUpdateDetail(dp2);
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(updated.last().at(0).toInt(), 2);
    EXPECT_EQ(model.getItem(0, QDetailedModel::PreCloseRole).toFloat(), 9.5f);

    // A count without points is taken as no points.
    QuoteDetailPoints broken = reply(none, 2);
    broken.count = 5;
    model.onUpdateDetail(broken);
    EXPECT_EQ(model.rowCount(), 2);
}

// Only row 1 is true: its tick at +59 is followed by one at +60, which falls in the next minute.
// Row 0's successor shares its minute, and the last row and indices out of range give false.
TEST_F(QDetailedModelTest, IsPreMinute) {
    const uint32_t t093005 = kOpen + 5, t093059 = kOpen + 59, t093100 = kOpen + 60;
    std::vector<QuoteDetailPoint> points = {tick(t093005, 10, 1), tick(t093059, 10, 1), tick(t093100, 10, 1)};
    QuoteDetailPoints dp = reply(points, 0);
    model.onUpdateDetail(dp);
    EXPECT_FALSE(model.isPreMinute(0));
    EXPECT_TRUE(model.isPreMinute(1));
    EXPECT_FALSE(model.isPreMinute(2));
    EXPECT_FALSE(model.isPreMinute(3));
    EXPECT_FALSE(model.isPreMinute(-1));
}

// A direction of 0 gives an empty `wind` string. Row 3 is past the end, so its result is invalid.
TEST_F(QDetailedModelTest, JsonOfRows) {
    std::vector<QuoteDetailPoint> points = {tick(kOpen + 1, 10.5f, 100, 'B'), tick(kOpen + 2, 10.25f, 200, 'S'),
                                            tick(kOpen + 3, 10.75f, 300, 0)};
    QuoteDetailPoints dp = reply(points, 0, 10.0f);
    model.onUpdateDetail(dp);

    const QJsonObject item = model.getItemJson(1).toJsonObject();
    EXPECT_EQ(item.value("time").toVariant().toLongLong(), qint64(kOpen + 2));
    EXPECT_EQ(item.value("price").toDouble(), 10.25);
    EXPECT_EQ(item.value("vol").toDouble(), 200.0);
    EXPECT_EQ(item.value("wind").toString(), QStringLiteral("S"));
    EXPECT_EQ(item.value("pre_close").toDouble(), 10.0);
    EXPECT_FALSE(model.getItemJson(3).isValid());
    EXPECT_EQ(model.getItemJson(2).toJsonObject().value("wind").toString(), QString());

    const struct {
        int start, end, size;
    } cases[] = {{0, -1, 3}, {0, 2, 2}, {0, 0, 0}, {0, 99, 3}, {1, -1, 0}};
    for (const auto& c : cases) {
        const QJsonArray rows = model.getJson(c.start, c.end).toJsonArray();
        EXPECT_EQ(rows.size(), c.size) << c.start << "," << c.end;
        if (c.size > 0) EXPECT_EQ(rows.at(0).toObject(), model.getItemJson(0).toJsonObject());
    }
}

// The decimal count is 2 before any reply, and 3 after a reply that carries 3. `clearData` emits
// exactly one `modelReset`.
TEST_F(QDetailedModelTest, DecimalsAndClear) {
    EXPECT_EQ(model.getDecimal(), 2);
    std::vector<QuoteDetailPoint> points = {tick(kOpen + 1, 1.234f, 100)};
    QuoteDetailPoints dp = reply(points, 0, 1.2f, 3);
    model.onUpdateDetail(dp);
    EXPECT_EQ(model.getDecimal(), 3);

    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    model.clearData();
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(model.rowCount(), 0);
    // After a clear the next ticks start at row 0 again.
    std::vector<QuoteDetailPoint> more = {tick(kOpen + 2, 1.3f, 5)};
    QuoteDetailPoints dp2 = reply(more, 1, 0.0f, 3);
    model.onUpdateDetail(dp2);
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(updated.last().at(0).toInt(), 0);
}

// The row exists as soon as `emit` returns, so the hub's `updateDetail` reaches `onUpdateDetail`
// synchronously in this thread.
TEST_F(QDetailedModelTest, FollowsABoundHub) {
    MQModel hub;
    ASSERT_TRUE(model.bindDataSignal(&hub));
    std::vector<QuoteDetailPoint> points = {tick(kOpen + 1, 10.1f, 100)};
    QuoteDetailPoints dp = reply(points, 0);
    emit hub.updateDetail(dp);
    EXPECT_EQ(model.rowCount(), 1);
}

}  // namespace
