// Stock tips: records decoded into items, the batch that repeats the newest
// stored second, and the painted list (China time, colours, selection).
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>

#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "PaintTestSupport.h"
#include "models/QStockTipModel.h"
#include "models/QStockTipView.h"

namespace {

// 2026-12-14 10:15:00 China time.
constexpr int64_t kTenFifteen = 1765678500;

// The record is zeroed first. The text fields are copied with `strncpy` at the full field size, so
// a source that fills a field leaves no terminator. `colour` is narrowed to `int8_t`.
QuoteStockTip record(int64_t time, const char* code = "600000", const char* tip = "大笔买入", int colour = 1,
                     const char* value = "500手") {
    QuoteStockTip r;
    std::memset(&r, 0, sizeof r);
    std::strncpy(r.info.code, code, sizeof r.info.code);
    std::strncpy(r.info.name, "浦发银行", sizeof r.info.name);
    r.info.market = 1;
    r.time = time;
    r.tip = tip;
    std::strncpy(r.value, value, sizeof r.value);
    r.color = int8_t(colour);
    return r;
}

class StockTipModelTest : public ::testing::Test {
protected:
    // The records are kept in `batch` so that `reply.body` stays valid while `onUpdateStockTip`
    // reads it. An empty batch sends a null body with count 0.
    void deliver(std::vector<QuoteStockTip> records) {
        batch = std::move(records);
        QuoteReply reply;
        std::memset(&reply, 0, sizeof reply);
        reply.type = QUOTE_REPLY_STOCK_TIP;
        reply.count = uint32_t(batch.size());
        reply.body = batch.empty() ? nullptr : batch.data();
        model.onUpdateStockTip(&reply);
    }
    std::vector<uint32_t> times() const {
        std::vector<uint32_t> out;
        for (int i = 0; i < model.rowCount(); ++i) out.push_back(model.getItem(i, QStockTipModel::TimeRole).toUInt());
        return out;
    }
    std::vector<QString> codes() const {
        std::vector<QString> out;
        for (int i = 0; i < model.rowCount(); ++i) out.push_back(model.getItem(i, QStockTipModel::CodeRole).toString());
        return out;
    }

    std::vector<QuoteStockTip> batch;
    QStockTipModel model;
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
    QSignalSpy updated{&model, &QStockTipModel::dataUpdated};
};

// Role names map to 1..7, in the order that `getItem` uses below. Unknown names and the empty name
// give -1.
TEST_F(StockTipModelTest, RolesByName) {
    const struct {
        const char* name;
        int role;
    } cases[] = {{"time", 1}, {"code", 2}, {"market", 3}, {"name", 4}, {"tip", 5},
                 {"val", 6},  {"text_color", 7}, {"nothing", -1}, {"", -1}};
    for (const auto& c : cases) EXPECT_EQ(model.getRole(c.name), c.role) << c.name;
}

TEST_F(StockTipModelTest, RecordsAreDecodedIntoItems) {
    QuoteStockTip full = record(kTenFifteen, "300750", "快速拉升", 3, "");
    // Every byte of `value` is set to '9', and the expected 21 nines in row 1 are that field's own
    // length.
    std::memset(full.value, '9', sizeof full.value);  // no terminator: the field's own length
    QuoteStockTip unnamed = record(kTenFifteen + 1, "000001", nullptr, 0, "-2.10%");
    unnamed.info.market = 2;
    deliver({record(kTenFifteen), full, unnamed});

    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.getItem(0, 1).toUInt(), uint(kTenFifteen));
    EXPECT_EQ(model.getItem(0, 2).toString(), "600000");
    EXPECT_EQ(model.getItem(0, 3).toInt(), 1);
    EXPECT_EQ(model.getItem(0, 4).toString(), QString::fromUtf8("浦发银行"));
    EXPECT_EQ(model.getItem(0, 5).toString(), QString::fromUtf8("大笔买入"));
    EXPECT_EQ(model.getItem(0, 6).toString(), QString::fromUtf8("500手"));
    EXPECT_EQ(model.getItem(0, 7).toString(), "#FF3D3D");
    EXPECT_EQ(model.getItem(1, 6).toString(), QString(21, QLatin1Char('9')));
    EXPECT_EQ(model.getItem(1, 7).toString(), "#006AFF");
    EXPECT_EQ(model.getItem(2, 3).toInt(), 2);
    // A null tip reads back as an empty string, and colour 0 as `#ffffff`.
    EXPECT_EQ(model.getItem(2, 5).toString(), QString());
    EXPECT_EQ(model.getItem(2, 7).toString(), "#ffffff");
    EXPECT_FALSE(model.getItem(3, 1).isValid());
    EXPECT_FALSE(model.getItem(0, 8).isValid());
    ASSERT_EQ(updated.count(), 1);
    EXPECT_EQ(updated.at(0).at(0).toInt(), 0);
}

// Indices 1 to 4 pick the four colours. Index 0, index 5 and negative indices all fall back to
// `#ffffff`.
TEST_F(StockTipModelTest, ColourIndices) {
    const struct {
        int index;
        const char* colour;
    } cases[] = {{0, "#ffffff"}, {1, "#FF3D3D"}, {2, "#0FC351"}, {3, "#006AFF"}, {4, "#008080"}, {5, "#ffffff"}, {-1, "#ffffff"}};
    for (const auto& c : cases) EXPECT_EQ(QStockTipModel::colourOf(c.index), c.colour) << c.index;
}

// Five tips are stored at +0..+4, and the new batch starts at +2, the time of stored row 2. Every
// stored tip from that row on is dropped and the batch is appended, giving +0, +1, +2, +3, +5.
// `dataUpdated` announces row 2.
TEST_F(StockTipModelTest, ABatchReplacesTheStoredTipsFromItsFirstSecond) {
    deliver({record(kTenFifteen), record(kTenFifteen + 1), record(kTenFifteen + 2), record(kTenFifteen + 3),
             record(kTenFifteen + 4)});
    // The first record has the time of the third-last stored tip.
    deliver({record(kTenFifteen + 2, "000002"), record(kTenFifteen + 3, "000002"), record(kTenFifteen + 5, "000002")});
    const std::vector<uint32_t> expected = {uint32_t(kTenFifteen), uint32_t(kTenFifteen + 1), uint32_t(kTenFifteen + 2),
                                            uint32_t(kTenFifteen + 3), uint32_t(kTenFifteen + 5)};
    EXPECT_EQ(times(), expected);
    EXPECT_EQ(codes().back(), "000002");
    EXPECT_EQ(codes().at(2), "000002");
    ASSERT_EQ(updated.count(), 2);
    EXPECT_EQ(updated.at(1).at(0).toInt(), 2);  // the first appended row
}

// Replacing starts at the first stored tip of second +1, row 1. Both repeated codes and the new
// 600003 are therefore stored once each, with no duplicates.
TEST_F(StockTipModelTest, EveryTipOfARepeatedSecondIsReplacedOnce) {
    // The engine repeats all tips of the batch's first second it sent before.
    deliver({record(kTenFifteen, "600000"), record(kTenFifteen + 1, "600001"), record(kTenFifteen + 1, "600002")});
    deliver({record(kTenFifteen + 1, "600001"), record(kTenFifteen + 1, "600002"), record(kTenFifteen + 1, "600003"),
             record(kTenFifteen + 2, "600004")});
    const std::vector<QString> expected = {"600000", "600001", "600002", "600003", "600004"};
    EXPECT_EQ(codes(), expected);
}

// The last record's time has bit 32 set. `TimeRole` reads back only its low 32 bits, which equal a
// stored time, yet nothing is replaced, because the comparison uses the full width.
TEST_F(StockTipModelTest, NewSecondsAppendAndWideTimesReplaceNothing) {
    deliver({record(kTenFifteen)});
    deliver({record(kTenFifteen + 60)});
    EXPECT_EQ(model.rowCount(), 2);
    // A time beyond 32 bits cannot equal a stored one.
    deliver({record((int64_t(1) << 32) + kTenFifteen)});
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.getItem(2, 1).toUInt(), uint(kTenFifteen));
}

// An empty batch, a count without a body, and a null reply leave the single row in place and emit
// nothing. Only `clearData` announces, and it announces row 0.
TEST_F(StockTipModelTest, EmptyRepliesChangeNothingAndClearingAnnouncesZero) {
    deliver({record(kTenFifteen)});
    updated.clear();
    deliver({});
    QuoteReply nothing;
    std::memset(&nothing, 0, sizeof nothing);
    nothing.type = QUOTE_REPLY_STOCK_TIP;
    nothing.count = 3;  // a count without records
    model.onUpdateStockTip(&nothing);
    model.onUpdateStockTip(nullptr);
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(updated.count(), 0);

    model.clearData();
    EXPECT_EQ(model.rowCount(), 0);
    ASSERT_EQ(updated.count(), 1);
    EXPECT_EQ(updated.at(0).at(0).toInt(), 0);
}

// The selection starts at -1. `setSelectIndex` stores the value and emits it once in
// `selectIndexChanged`.
TEST_F(StockTipModelTest, SelectionIsStoredAndAnnounced) {
    QSignalSpy selected(&model, &QStockTipModel::selectIndexChanged);
    EXPECT_EQ(model.selectIndex(), -1);
    model.setSelectIndex(2);
    EXPECT_EQ(model.selectIndex(), 2);
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.at(0).at(0).toInt(), 2);
}

// The view tests reuse the model fixture, with the view bound to its model. The member `record`
// hides the free function of the same name, so these tests call `::record`.
class StockTipViewTest : public StockTipModelTest {
protected:
    void SetUp() override { view.setModel(&model); }
    QImage paint(int width, int height) { return painttest::paintItem(view, width, height); }
    std::vector<painttest::RecordedText> record(int width, int height) {
        return painttest::recordItem(view, width, height);
    }
    static const painttest::RecordedText* find(const std::vector<painttest::RecordedText>& texts, const QString& text) {
        for (const auto& t : texts)
            if (t.text == text) return &t;
        return nullptr;
    }
    QStockTipView view;
};

// The process time zone is set to London, yet the tips still show 10:15 and 11:15. The view
// therefore formats times in China time regardless of `TZ`. The old zone is restored before any
// assertion can end the test early.
TEST_F(StockTipViewTest, RowsShowChinaTimeNameAndTipInItsColour) {
    const QByteArray zone = qgetenv("TZ");
    qputenv("TZ", "Europe/London");
    tzset();
    deliver({::record(kTenFifteen, "600000", "快速下跌", 2, "-2.10%"), ::record(kTenFifteen + 3600, "600000", "分钟放量", 3, "12.4倍")});
    const auto texts = record(300, 100);
    qputenv("TZ", zone);
    tzset();

    ASSERT_TRUE(find(texts, "10:15"));
    ASSERT_TRUE(find(texts, "11:15"));
    EXPECT_EQ(find(texts, "10:15")->colour, QColor(255, 255, 255));
    EXPECT_EQ(find(texts, QString::fromUtf8("浦发银行"))->colour, QColor("#00F4FF"));
    EXPECT_EQ(find(texts, QString::fromUtf8("快速下跌"))->colour, QColor("#0FC351"));
    EXPECT_EQ(find(texts, "-2.10%")->colour, QColor("#0FC351"));
    EXPECT_EQ(find(texts, QString::fromUtf8("分钟放量"))->colour, QColor("#006AFF"));
    EXPECT_NEAR(find(texts, "11:15")->position.y() - find(texts, "10:15")->position.y(), 25, 1);
}

// Row 1's fill runs from y 25 to y 50: y 24 and y 51 show the background. A point at y 30 hits row
// 1, and y 80 falls below the three rows.
TEST_F(StockTipViewTest, SelectedRowAndHeader) {
    deliver({::record(kTenFifteen), ::record(kTenFifteen + 1), ::record(kTenFifteen + 2)});
    QSignalSpy repaint(&model, &QStockTipModel::selectIndexChanged);
    model.setSelectIndex(1);
    QImage image = paint(300, 100);
    const QColor selected(34, 50, 79);
    EXPECT_EQ(image.pixelColor(2, 26), selected);
    EXPECT_EQ(image.pixelColor(2, 24), QColor(25, 27, 31));
    EXPECT_EQ(image.pixelColor(2, 51), QColor(25, 27, 31));
    EXPECT_EQ(view.indexAt(10, 30), 1);
    EXPECT_EQ(view.indexAt(10, 80), -1);  // below the last tip

    // With style 0 and a width of 800, the header label is drawn four times, and each row moves
    // down one row height, so the selection now covers y 51.
    view.setStyle(0);
    const auto texts = record(800, 100);
    int headers = 0;
    for (const auto& t : texts) headers += t.text == QString::fromUtf8("类型") ? 1 : 0;
    EXPECT_EQ(headers, 4);
    image = paint(800, 100);
    EXPECT_EQ(image.pixelColor(2, 51), selected);  // row 1 sits under the header
    EXPECT_EQ(image.pixelColor(200, 70), QColor(38, 43, 50));
}

// Ten tips one minute apart span 10:15 to 10:24. With a first index of 7, 10:22 is drawn in the
// top row and 10:15 is not drawn at all. y 30 hits index 8, and 100 px / 25 px gives 4 rows per
// page.
TEST_F(StockTipViewTest, AScrolledListStartsAtItsFirstIndex) {
    for (int i = 0; i < 10; ++i) deliver({::record(kTenFifteen + 60 * i)});
    view.setRowHeight(25);
    view.setFirstIndex(7);
    const auto texts = record(300, 100);
    EXPECT_FALSE(find(texts, "10:15"));
    ASSERT_TRUE(find(texts, "10:22"));
    EXPECT_LT(find(texts, "10:22")->position.y(), 25);
    EXPECT_EQ(view.indexAt(10, 30), 8);
    EXPECT_EQ(view.rowsPerPage(), 4);
}

}  // namespace
