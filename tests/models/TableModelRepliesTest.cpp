// Reply intake of the quote table: which replies it takes, how rows follow
// the records, in-place updates against resets, and the flash colours.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QVariantMap>

#include <cstring>
#include <vector>

#include "TableTestSupport.h"
#include "models/TableModel.h"
#include "services/QMyStockService.h"

namespace {

using tabletest::columnTexts;
using tabletest::deliver;
using tabletest::record;

// Exercises how TableModel takes real-time replies. A reply carries a context, and only the table
// that owns it reacts. A reply with as many records as shown rows rewrites the cells in place with
// one dataChanged over the changed rectangle, while another length, a new header mode or clear
// resets. Flash colours are worked out per security from its previous latest price. The fixture
// starts each test with mode 0 and two fixed columns.
constexpr int kClose = 3;  // "最新" in the full board
const char* const kNone = "#00000000";
const char* const kUp = "#40FF3D3D";
const char* const kDown = "#400FC351";

// stocks(3) gives 600000 at 10.00, 600001 at 10.01 and 600002 at 10.02.
std::vector<QuoteRealTimeMarket> stocks(int count, float close = 10.0f) {
    std::vector<QuoteRealTimeMarket> out;
    for (int i = 0; i < count; ++i) {
        const QByteArray code = QByteArray::number(600000 + i);
        out.push_back(record(code, 1, "股" + QByteArray::number(i), close + float(i) * 0.01f));
    }
    return out;
}

class TableModelRepliesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // QSignalSpy can store the roles argument of dataChanged only after QVector<int> is
        // registered.
        qRegisterMetaType<QVector<int>>();
        model.initHeader(0);
        model.setFixedColumn(2);
    }

    TableModel model;
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(TableModelRepliesTest, RepliesOfOtherContextsAreIgnored) {
    deliver(model, stocks(2));
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changes(&model, &TableModel::dataChange);
    TableModel other;
    QAbstractItemModelTester check(&other, QAbstractItemModelTester::FailureReportingMode::Fatal);
    std::vector<QuoteRealTimeMarket> records = stocks(5, 20.0f);
    tabletest::deliverFor(other.context(), records);
    // The other table takes the reply, while this one keeps its rows and its "10.00" and emits
    // nothing.
    EXPECT_EQ(other.rowCount(), 5);
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.getRowColumnData(0, kClose), "10.00");
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(changes.count(), 0);
}

TEST_F(TableModelRepliesTest, AShorterReplyTrimsAndNumbersFromThePageStart) {
    QMyStockService watchList;
    // The watch list holds one group with one code before the request is made.
    watchList.fromJson(R"({"result":[{"group_id":"1","codes":[{"code":"600000","market_id":"1"}]}]})");
    model.getMyStockRealTime(0, -1, 0, 10, 5);  // the page starts at position 5

    QSignalSpy fixedRows(&model, &TableModel::fixedRowChanged);
    QSignalSpy changes(&model, &TableModel::dataChange);
    deliver(model, stocks(10));
    ASSERT_EQ(model.rowCount(), 10);
    std::vector<QuoteRealTimeMarket> three = stocks(13);
    three.erase(three.begin(), three.begin() + 10);
    // Three records after ten shrink the rows, and the sequence column counts on from the page
    // start of 5: 6, 7, 8.
    deliver(model, three);
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(columnTexts(model, 0), (QStringList{"6", "7", "8"}));
    EXPECT_EQ(columnTexts(model, 1), (QStringList{"600010", "600011", "600012"}));
    EXPECT_EQ(model.fixedRow(), (QStringList{"600010", "600011", "600012"}));
    EXPECT_FALSE(model.getCodeInfo(3).isValid());
    // Each of the two replies emits fixedRowChanged and dataChange once.
    EXPECT_EQ(fixedRows.count(), 2);
    EXPECT_EQ(changes.count(), 2);
}

TEST_F(TableModelRepliesTest, RepliesWithoutRecordsEmptyTheRowsButKeepTheIdentities) {
    deliver(model, stocks(3));
    QSignalSpy changes(&model, &TableModel::dataChange);
    // An empty reply removes the rows but keeps the 23 header columns and the three codes in
    // fixedRow.
    deliver(model, {});
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 23);
    EXPECT_EQ(model.fixedRow().size(), 3);
    EXPECT_EQ(changes.count(), 1);

    // A count without records is no records.
    deliver(model, stocks(2));
    // The braces zero every field not set below, so this reply has a count but no records, and it
    // is handled like an empty one.
    QuoteReply broken{};
    broken.type = QUOTE_REPLY_REALTIME;
    broken.ctx = model.context();
    broken.count = 5;
    model.onQuotePeroidRealTime(&broken);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.fixedRow().size(), 2);

    // The next real reply replaces the kept codes and shows its own price.
    deliver(model, stocks(1, 30.0f));
    EXPECT_EQ(model.fixedRow(), QStringList{"600000"});
    EXPECT_EQ(model.getRowColumnData(0, kClose), "30.00");
}

TEST_F(TableModelRepliesTest, OutOfRangeAnswers) {
    deliver(model, stocks(2));
    EXPECT_FALSE(model.getCodeInfo(model.rowCount()).isValid());
    EXPECT_FALSE(model.getCodeInfo(-1).isValid());
    // Outside the rows or columns, the getters return fixed fallbacks; an invalid index or an
    // unused role gives an invalid QVariant.
    EXPECT_EQ(model.getTextColor(-1, 0), "#FFFFFFFF");
    EXPECT_EQ(model.getTextColor(0, 23), "#FFFFFFFF");
    EXPECT_EQ(model.getTextColor(2, 0), "#FFFFFFFF");
    EXPECT_EQ(model.getRowColumnData(2, 0), "");
    EXPECT_EQ(model.getRowColumnData(0, -1), "");
    EXPECT_EQ(model.getTextAnimationColor(5, 5), kNone);
    EXPECT_FALSE(model.data(QModelIndex(), TableModel::TextRole).isValid());
    EXPECT_FALSE(model.data(model.index(0, 0), Qt::SizeHintRole).isValid());
    EXPECT_EQ(model.rowCount(model.index(0, 0)), 0);
    EXPECT_EQ(model.columnCount(model.index(0, 0)), 0);
    EXPECT_EQ(model.roleNames().value(TableModel::IsRunRole), "isrun_");
    EXPECT_EQ(model.roleNames().size(), 5);
}

TEST_F(TableModelRepliesTest, CodeInfoOfARow) {
    std::vector<QuoteRealTimeMarket> records = stocks(2);
    // Row 1 takes another record's info and has fields set by hand, so each getCodeInfo key
    // differs from row 0's.
    records[1].info = tabletest::record("885061", 1, "固态电池", 1).info;
    std::memcpy(records[1].info.pinyin, "GTDC", 4);
    records[1].info.type = QUOTE_SECURITY_INDEX;
    records[1].info.decimal = 3;
    records[1].block_id = (int64_t(7) << 32) | 1016061;
    deliver(model, records);
    const QVariantMap info = model.getCodeInfo(1).toMap();
    EXPECT_EQ(info.value("code").toString(), "885061");
    EXPECT_EQ(info.value("name").toString(), "固态电池");
    EXPECT_EQ(info.value("pinyin").toString(), "GTDC");
    EXPECT_EQ(info.value("market").toInt(), 1);
    EXPECT_EQ(info.value("decimal").toInt(), 3);
    EXPECT_EQ(info.value("type").toInt(), QUOTE_SECURITY_INDEX);
    EXPECT_EQ(info.value("block_id").toInt(), 1016061);  // the low 32 bits
    // Row 0 keeps the block_id that record gives, which is expected to be 0.
    EXPECT_EQ(model.getCodeInfo(0).toMap().value("block_id").toInt(), 0);
}

// A reply as long as the page shown changes the cells in place, also when it
// re-orders the securities (a ranking does at almost every update); a reply
// of another length or a new header mode resets.
TEST_F(TableModelRepliesTest, InPlaceUpdatesAndResets) {
    deliver(model, stocks(3));
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy dataChange(&model, &TableModel::dataChange);

    std::vector<QuoteRealTimeMarket> moved = stocks(3);
    moved[1].close = 10.50f;  // "最新" only
    deliver(model, moved);
    EXPECT_EQ(resets.count(), 0);
    // Only row 1's price changed, so the signal covers (1, 3) alone. ColorRole is absent because
    // the colour stayed the same.
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex(), model.index(1, kClose));
    EXPECT_EQ(changed[0][1].toModelIndex(), model.index(1, kClose));
    EXPECT_EQ(changed[0][2].value<QVector<int>>(),
              (QVector<int>{TableModel::TextRole, TableModel::AnimationColorRole, TableModel::IsRunRole}));
    EXPECT_EQ(model.getRowColumnData(1, kClose), "10.50");
    EXPECT_EQ(dataChange.count(), 1);

    // The same reply again: only the flash goes out.
    deliver(model, moved);
    EXPECT_EQ(resets.count(), 0);
    ASSERT_EQ(changed.count(), 2);
    // The identical reply changes no text; only the flash goes off, so just the two flash roles
    // are listed.
    EXPECT_EQ(changed[1][2].value<QVector<int>>(), (QVector<int>{TableModel::AnimationColorRole, TableModel::IsRunRole}));

    // Nothing changed at all: no dataChanged, the views' signals still come.
    deliver(model, moved);
    EXPECT_EQ(changed.count(), 2);
    // dataChange comes with every reply, three so far, even when no dataChanged does.
    EXPECT_EQ(dataChange.count(), 3);

    // Changes in two rows and several columns make one signal over them.
    std::vector<QuoteRealTimeMarket> spread = moved;
    spread[0].vol = 500;
    spread[2].rf_rate = -0.02f;
    deliver(model, spread);
    // The changes sit at (0, 10), row 0's volume, and (2, 4), row 2's change rate. One signal
    // spans rows 0 to 2 and columns 4 to 10 with text and colour roles, and no flash roles, since
    // no latest price moved.
    ASSERT_EQ(changed.count(), 3);
    EXPECT_EQ(changed[2][0].toModelIndex(), model.index(0, 4));
    EXPECT_EQ(changed[2][1].toModelIndex(), model.index(2, 10));
    EXPECT_EQ(changed[2][2].value<QVector<int>>(), (QVector<int>{TableModel::TextRole, TableModel::ColorRole}));

    // A new order of the same length: written over the rows in place.
    std::vector<QuoteRealTimeMarket> reordered = {spread[1], spread[0], spread[2]};
    deliver(model, reordered);
    EXPECT_EQ(resets.count(), 0);
    ASSERT_EQ(changed.count(), 4);
    // Only rows 0 and 1 swap, so the rectangle ends at row 1. The sequence stays 1, 2, 3, while
    // the codes, fixedRow and getCodeInfo follow the new order.
    EXPECT_EQ(changed[3][0].toModelIndex().row(), 0);
    EXPECT_EQ(changed[3][1].toModelIndex().row(), 1);
    EXPECT_EQ(columnTexts(model, 1), (QStringList{"600001", "600000", "600002"}));
    EXPECT_EQ(columnTexts(model, 0), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(model.fixedRow(), (QStringList{"600001", "600000", "600002"}));
    EXPECT_EQ(model.getCodeInfo(0).toMap().value("code").toString(), "600001");
    // Another count resets.
    deliver(model, stocks(4));
    // Four records against three rows force a reset and no dataChanged.
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(changed.count(), 4);

    // A new header mode lays the rows out again.
    model.initHeader(4);
    const int resetsBefore = resets.count();
    deliver(model, stocks(4));
    // Even at the same length, the new mode forces a reset so the rows are laid out again; stocks
    // sets no pe.
    EXPECT_EQ(resets.count(), resetsBefore + 1);
    EXPECT_EQ(model.getRowColumnData(0, 19), "-");  // "市盈率"
}

// Rows keep the cells of their mode; a header set by hand that is narrower
// only narrows what the views are told about.
TEST_F(TableModelRepliesTest, NarrowHeaderSetByHand) {
    deliver(model, stocks(2));
    std::vector<TableItemData> header = {{"序号", "#93979D", kNone, 4}, {"代码", "#93979D", kNone, 4}};
    model.setHeadersData(header);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    std::vector<QuoteRealTimeMarket> moved = stocks(2);
    moved[0].close = 11.0f;
    deliver(model, moved);
    // Column 3 lies outside the two columns the views know, so the price change emits no
    // dataChanged and the cell reads empty.
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.getRowColumnData(0, kClose), "");
}

TEST_F(TableModelRepliesTest, MonitorListOfVolumeRatiosUpdatesOnTheSecondReply) {
    model.initHeader(7);
    std::vector<QuoteRealTimeMarket> records = stocks(2);
    records[0].vol_rate = 250;
    deliver(model, records);
    EXPECT_EQ(model.getRowColumnData(0, 4), "2.50");
    records[0].vol_rate = 310;
    records[1].close = 12.0f;
    deliver(model, records);
    // Mode 7 shows vol_rate in column 4, and the second reply updates it in place from "2.50" to
    // "3.10".
    EXPECT_EQ(model.getRowColumnData(0, 4), "3.10");
    EXPECT_EQ(model.getRowColumnData(1, kClose), "12.00");
    EXPECT_EQ(model.getTextAnimationColor(1, kClose), kNone);  // this list does not flash
}

TEST_F(TableModelRepliesTest, FlashFollowsTheLatestPriceOfEachSecurity) {
    deliver(model, stocks(3));
    // The first reply has nothing to compare with.
    for (int row = 0; row < 3; ++row) EXPECT_EQ(model.getTextAnimationColor(row, kClose), kNone);

    std::vector<QuoteRealTimeMarket> records = stocks(3);
    records[0].close = 10.10f;
    records[2].close = 9.00f;
    deliver(model, records);
    // 600000 rose from 10.00 to 10.10 and 600002 fell from 10.02 to 9.00; 600001 stayed at 10.01.
    EXPECT_EQ(model.getTextAnimationColor(0, kClose), kUp);
    EXPECT_EQ(model.data(model.index(0, kClose), TableModel::IsRunRole), QVariant(true));
    EXPECT_EQ(model.getTextAnimationColor(1, kClose), kNone);
    EXPECT_EQ(model.getTextAnimationColor(2, kClose), kDown);
    EXPECT_EQ(model.getTextAnimationColor(0, 4), kNone);  // only "最新" flashes

    // A move below the shown decimals changes no text: no flash.
    records[0].close = 10.101f;
    deliver(model, records);
    EXPECT_EQ(model.getTextAnimationColor(0, kClose), kNone);
    // 10.101 still reads "10.10", and row 2 did not move, so its earlier kDown is cleared.
    EXPECT_EQ(model.getTextAnimationColor(2, kClose), kNone);

    // The direction is by the number, not by the text: "9.99" < "10.10".
    records[0].close = 9.99f;
    deliver(model, records);
    EXPECT_EQ(model.getTextAnimationColor(0, kClose), kDown);

    // A security that moved to another row flashes where it now is; one new
    // to the page never flashes.
    QuoteRealTimeMarket fresh = record("000001", 2, "平安银行", 12.0f);
    records[2].close = 9.50f;
    std::vector<QuoteRealTimeMarket> reordered = {records[2], fresh, records[0]};
    deliver(model, reordered);
    // The flash is matched by code: 600002, now in row 0, rose from 9.00 to 9.50. 600000 in row 2
    // stayed at 9.99, and 000001 had no earlier price.
    EXPECT_EQ(model.getTextAnimationColor(0, kClose), kUp);
    EXPECT_EQ(model.getTextAnimationColor(1, kClose), kNone);
    EXPECT_EQ(model.getTextAnimationColor(2, kClose), kNone);
}

TEST_F(TableModelRepliesTest, BlocksOfAStockFlashTheirChangeRate) {
    model.initHeader(3);
    std::vector<QuoteRealTimeMarket> records = stocks(2);
    deliver(model, records);
    records[1].rf_rate = 0.05f;
    records[1].close = 99.0f;
    deliver(model, records);
    EXPECT_EQ(model.getTextAnimationColor(1, 2), kUp);
    records[1].rf_rate = -0.01f;
    deliver(model, records);
    // Close stays at 99 while rf_rate falls from 0.05 to -0.01, and column 2 flashes kDown, so the
    // direction here comes from the change rate.
    EXPECT_EQ(model.getTextAnimationColor(1, 2), kDown);
    EXPECT_EQ(model.getTextAnimationColor(0, 2), kNone);
}

TEST_F(TableModelRepliesTest, ClearKeepsTheHeader) {
    deliver(model, stocks(3));
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy fixedRows(&model, &TableModel::fixedRowChanged);
    QSignalSpy changes(&model, &TableModel::dataChange);
    model.clear();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 23);
    EXPECT_EQ(model.getHeaderData(3), "最新");
    EXPECT_TRUE(model.fixedRow().isEmpty());
    // clear emits one reset, one fixedRowChanged and one dataChange, and keeps mode 0's header.
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(fixedRows.count(), 1);
    EXPECT_EQ(changes.count(), 1);
}

// Without initHeader the first record would otherwise be taken for the
// header and lost.
TEST(TableModelWithoutHeaderTest, RecordsBecomeRowsUnderTheDefaultHeader) {
    TableModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    deliver(model, stocks(2));
    EXPECT_EQ(model.rowCount(), 2);
    // Both records become rows under a 23-column default header.
    EXPECT_EQ(model.columnCount(), 23);
    EXPECT_EQ(columnTexts(model, 1), (QStringList{"600000", "600001"}));
}

}  // namespace
