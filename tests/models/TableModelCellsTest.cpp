// Cells and headers of the quote table per header mode.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <functional>
#include <vector>

#include "TableTestSupport.h"
#include "models/TableModel.h"

namespace {

using tabletest::deliver;
using tabletest::record;

// Checks what TableModel shows for one record under each header mode passed to initHeader: cell
// text, colour and alignment, zero and edge values, header titles, colours and sort fields, header
// lookups with an offset, fixed columns and headers set by hand. Each cell case fills a record
// with fullRecord, edits at most one field, delivers it and reads the cell back by role or by
// getter. The colour constants and Expected tables are the reference, so a changed format or
// layout fails with the mode and column named.
const char* const Y = "#F5BE4A";  // yellow
const char* const C = "#00F4FF";  // cyan
const char* const R = "#FF3D3D";  // rise
const char* const G = "#0FC351";  // fall
const char* const W = "#FFFFFF";  // flat

// Handed to the record by pointer; the three strings come back, in this order and in colour C, in
// columns 6 to 8 of the full board.
const QuoteSecurityTexts kTexts = {"银行", "上海", "破净股"};

// Every field the tables show has a value of its own, so a cell that reads
// the wrong field shows.
QuoteRealTimeMarket fullRecord() {
    // Worked values as the tables expect them: rf_rate 0.025 reads "2.50%", vol 123456789 "1.23亿",
    // sum 9876543210 "98.77亿", cur_vol 12345 "1.23万", vol_rate 156 "1.56", committee -0.3
    // "-30.00%", speed 0.0012 "0.12" and pe 15.678 "15.68".
    QuoteRealTimeMarket r = record("600000", 1, "浦发银行", 10.25f, 10.0f);
    r.open = 10.05f;
    r.high = 10.5f;
    r.low = 9.8f;
    r.vol = 123456789;
    r.cur_vol = 12345;
    r.sum = 9876543210.0;
    r.red_vol = 9999;
    r.green_vol = 10000;
    r.vol_rate = 156;
    r.swap = 0.0123f;
    r.amplitude = 0.07f;
    r.rf_value = 0.25f;
    r.rf_rate = 0.025f;
    r.committee = -0.3f;
    r.speed = 0.0012f;
    r.pe = 15.678f;
    r.m5_rf_rate = -0.004f;
    r.texts = &kTexts;
    // getCodeInfo reports only the low 32 bits of this as block_id, as CodeInfoOfARow shows.
    r.block_id = (int64_t(5) << 32) | 1016001;
    return r;
}

struct Expected {
    const char* text;
    const char* color;
    int align;
};

// The four cells that modes 5 to 10 share; withHead appends each mode's single extra column after
// them.
std::vector<Expected> head4() { return {{"1", Y, 4}, {"600000", Y, 1}, {"浦发银行", Y, 1}, {"10.25", R, 2}}; }

std::vector<Expected> withHead(std::vector<Expected> tail) {
    std::vector<Expected> all = head4();
    all.insert(all.end(), tail.begin(), tail.end());
    return all;
}

// Modes 0 and 1 show these 23 columns. Against the previous close of "10.00" in W, the open of
// 10.05 and the high of 10.50 are R and the low of 9.80 is G, while volumes and amounts stay Y.
// Column 21 shows green_vol and column 22 red_vol.
const std::vector<Expected> kFullBoard = {
    {"1", Y, 4},      {"600000", Y, 1},  {"浦发银行", Y, 1}, {"10.25", R, 2},   {"2.50%", R, 2},  {"0.25", R, 2},
    {"银行", C, 2},   {"上海", C, 2},    {"破净股", C, 2},   {"0.12", R, 2},    {"1.23亿", Y, 2}, {"98.77亿", Y, 2},
    {"1.23%", Y, 2},  {"1.23万", Y, 2},  {"10.00", W, 2},    {"10.05", R, 2},   {"10.50", R, 2},  {"9.80", G, 2},
    {"1.56", R, 2},   {"-30.00%", G, 2}, {"7.00%", Y, 2},    {"10000", G, 2},   {"9999", R, 2},
};

// Mode 4 drops the three text columns and the speed, moves the amount after the low and adds pe
// last, 20 columns in all.
const std::vector<Expected> kRanking = {
    {"1", Y, 4},      {"600000", Y, 1}, {"浦发银行", Y, 1}, {"10.25", R, 2},   {"2.50%", R, 2},   {"0.25", R, 2},
    {"1.23亿", Y, 2}, {"1.23%", Y, 2},  {"1.23万", Y, 2},   {"10.00", W, 2},   {"10.05", R, 2},   {"10.50", R, 2},
    {"9.80", G, 2},   {"98.77亿", Y, 2}, {"1.56", R, 2},    {"-30.00%", G, 2}, {"7.00%", Y, 2},   {"10000", G, 2},
    {"9999", R, 2},   {"15.68", Y, 2},
};

class TableModelCellsTest : public ::testing::Test {
protected:
    TableModel model;
    // With Fatal reporting, a model signal or index that breaks QAbstractItemModel's rules stops
    // the test at once.
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(TableModelCellsTest, EveryModeLaysOutTheRecord) {
    // Modes 2 and 3 leave out the code and show the amount in W. Mode 2 writes vol_rate 156 as
    // "156.00%", and mode 6 shows m5_rf_rate -0.004 as "-0.40%".
    const struct {
        int mode;
        std::vector<Expected> cells;
    } cases[] = {
        {0, kFullBoard},
        {1, kFullBoard},
        {2, {{"1", Y, 4}, {"浦发银行", Y, 1}, {"2.50%", R, 2}, {"10.25", R, 2}, {"98.77亿", W, 2}, {"156.00%", W, 2}}},
        {3, {{"1", Y, 4}, {"浦发银行", Y, 1}, {"2.50%", R, 2}, {"98.77亿", W, 2}}},
        {4, kRanking},
        {5, withHead({{"2.50%", R, 2}})},
        {6, withHead({{"-0.40%", G, 2}})},
        {7, withHead({{"1.56", R, 2}})},
        {8, withHead({{"7.00%", R, 2}})},
        {9, withHead({{"-30.00%", G, 2}})},
        {10, withHead({{"98.77亿", W, 2}})},
    };
    for (const auto& c : cases) {
        // Each mode gets its own empty table and tester, so no case inherits rows or a header from
        // the one before.
        TableModel table;
        QAbstractItemModelTester check(&table, QAbstractItemModelTester::FailureReportingMode::Fatal);
        table.initHeader(c.mode);
        deliver(table, {fullRecord()});
        ASSERT_EQ(table.rowCount(), 1) << c.mode;
        ASSERT_EQ(table.columnCount(), int(c.cells.size())) << c.mode;
        for (int column = 0; column < table.columnCount(); ++column) {
            const Expected& e = c.cells[size_t(column)];
            const QModelIndex at = table.index(0, column);
            EXPECT_EQ(table.data(at, TableModel::TextRole).toString(), QString::fromUtf8(e.text))
                << "mode " << c.mode << " column " << column;
            EXPECT_EQ(table.data(at, TableModel::ColorRole).toString(), e.color)
                << "mode " << c.mode << " column " << column;
            EXPECT_EQ(table.data(at, TableModel::AlignRole).toInt(), e.align)
                << "mode " << c.mode << " column " << column;
            // Only one reply has reached this table, so no cell has an earlier value to flash
            // against.
            EXPECT_EQ(table.data(at, TableModel::AnimationColorRole).toString(), "#00000000");
            EXPECT_EQ(table.data(at, TableModel::IsRunRole), QVariant(false));
        }
    }
}

// Zero and empty values, units and decimals, one field at a time.
TEST_F(TableModelCellsTest, EdgeValues) {
    using Edit = std::function<void(QuoteRealTimeMarket&)>;
    // Each case edits a fresh fullRecord and checks a single column through getRowColumnData and
    // getTextColor.
    const struct {
        const char* what;
        int mode;
        // An edit written with a comma, such as r.rf_rate = 0, r.close = 0, performs both
        // assignments.
        Edit edit;
        int column;
        // A change rate of 0 reads "-" when close is 0 but "0.00%" when a price is set. vol
        // 100000001 becomes 100000000 as a float and is expected as "10000.00万", not in 亿. An
        // amount of 10000.0004 becomes 10000 and, like a volume of 9999, gets no unit.
        const char* text;
        // Zero does not always mean W: an outer volume of 0 stays R, an amplitude of 0 without a
        // price stays Y and cleared texts keep C. A zero low reads "-" in W rather than G.
        const char* color;
    } cases[] = {
        {"latest price 0", 0, [](QuoteRealTimeMarket& r) { r.close = 0; }, 3, "-", W},
        {"change rate 0, latest price 0", 0, [](QuoteRealTimeMarket& r) { r.rf_rate = 0, r.close = 0; }, 4, "-", W},
        {"change rate 0, latest price set", 0, [](QuoteRealTimeMarket& r) { r.rf_rate = 0; }, 4, "0.00%", W},
        {"change 0", 0, [](QuoteRealTimeMarket& r) { r.rf_value = 0; }, 5, "-", W},
        {"negative change", 0, [](QuoteRealTimeMarket& r) { r.rf_value = -0.25f; }, 5, "-0.25", G},
        {"low 0 against a previous close", 0, [](QuoteRealTimeMarket& r) { r.low = 0; }, 17, "-", W},
        {"three decimals", 0, [](QuoteRealTimeMarket& r) { r.info.decimal = 3, r.close = 1.234f, r.pre_close = 1.2f; },
         3, "1.234", R},
        {"previous close with three decimals", 0, [](QuoteRealTimeMarket& r) { r.info.decimal = 3; }, 14, "10.000", W},
        {"no texts asked for", 0, [](QuoteRealTimeMarket& r) { r.texts = nullptr; }, 6, "", C},
        {"volume as single precision", 0, [](QuoteRealTimeMarket& r) { r.vol = 100000001; }, 10, "10000.00万", Y},
        {"amount as single precision", 0, [](QuoteRealTimeMarket& r) { r.sum = 10000.0004; }, 11, "10000", Y},
        {"volume below 10000", 0, [](QuoteRealTimeMarket& r) { r.vol = 9999; }, 10, "9999", Y},
        {"current volume in 万", 0, [](QuoteRealTimeMarket& r) { r.cur_vol = 12345; }, 13, "1.23万", Y},
        {"volume ratio 0", 0, [](QuoteRealTimeMarket& r) { r.vol_rate = 0; }, 18, "-", W},
        {"volume ratio below 1", 0, [](QuoteRealTimeMarket& r) { r.vol_rate = 80; }, 18, "0.80", G},
        {"order ratio 0", 0, [](QuoteRealTimeMarket& r) { r.committee = 0; }, 19, "0.00%", W},
        {"falling speed", 0, [](QuoteRealTimeMarket& r) { r.speed = -0.0012f; }, 9, "-0.12", G},
        {"outer volume 0", 0, [](QuoteRealTimeMarket& r) { r.red_vol = 0; }, 22, "0", R},
        {"amplitude 0 without a price", 0, [](QuoteRealTimeMarket& r) { r.amplitude = 0, r.close = 0; }, 20, "-", Y},
        {"turnover 0", 4, [](QuoteRealTimeMarket& r) { r.swap = 0; }, 7, "0.00%", Y},
        {"earnings ratio 0", 4, [](QuoteRealTimeMarket& r) { r.pe = 0; }, 19, "-", Y},
        {"home ratio 0", 2, [](QuoteRealTimeMarket& r) { r.vol_rate = 0; }, 5, "0.00%", W},
        {"amplitude colour when flat", 8, [](QuoteRealTimeMarket& r) { r.amplitude = 0; }, 4, "0.00%", W},
    };
    for (const auto& c : cases) {
        TableModel table;
        QAbstractItemModelTester check(&table, QAbstractItemModelTester::FailureReportingMode::Fatal);
        table.initHeader(c.mode);
        QuoteRealTimeMarket r = fullRecord();
        c.edit(r);
        deliver(table, {r});
        EXPECT_EQ(table.getRowColumnData(0, c.column), QString::fromUtf8(c.text)) << c.what;
        EXPECT_EQ(table.getTextColor(0, c.column), c.color) << c.what;
    }
}

// One fixture model serves every mode in turn, so each initHeader must replace the previous header
// entirely. The unknown modes 11 and -1 must leave no columns.
TEST_F(TableModelCellsTest, HeaderTextsAndSortFields) {
    const struct {
        int mode;
        QStringList titles;
        // The engine test sorts by 34, the value the "涨跌幅" column carries here. -1 is also what
        // getSortField returns for any column outside the header.
        std::vector<int> sortFields;
    } cases[] = {
        {0,
         {"序号", "代码", "名称", "最新", "涨跌幅", "涨跌额", "行业", "地区", "概念", "涨速", "成交量", "成交额",
          "换手率", "现量", "昨收", "今开", "最高", "最低", "量比", "委比", "振幅", "内盘", "外盘"},
         {-1, 1, -1, 8, 34, 35, -1, -1, -1, 58, 9, 11, 37, 10, 4, 5, 6, 7, 33, 38, 41, -1, -1}},
        {1,
         {"序号", "代码", "名称", "最新", "涨跌幅", "涨跌额", "行业", "地区", "概念", "涨速", "成交量", "成交额",
          "换手率", "现量", "昨收", "今开", "最高", "最低", "量比", "委比", "振幅", "内盘", "外盘"},
         {-1, 1, -1, 8, 34, 35, -1, -1, -1, 58, 9, 11, 37, 10, 4, 5, 6, 7, 33, 38, 41, -1, -1}},
        {2, {"序号", "名称", "涨跌幅", "最新", "成交额", "量比"}, {-1, -1, 34, 8, 11, 33}},
        {3, {"序号", "名称", "涨跌幅", "成交额"}, {-1, -1, 34, 11}},
        {4,
         {"序号", "代码", "名称", "最新", "涨跌幅", "涨跌额", "成交量", "换手率", "现量", "昨收", "今开", "最高",
          "最低", "成交额", "量比", "委比", "震幅", "内盘", "外盘", "市盈率"},
         {-1, 1, -1, 8, 34, 35, 9, 37, 10, 4, 5, 6, 7, 11, 33, 38, 41, -1, -1, 40}},
        {5, {"序号", "代码", "名称", "最新", "涨幅"}, {-1, -1, -1, -1, -1}},
        {6, {"序号", "代码", "名称", "最新", "涨幅"}, {-1, -1, -1, -1, -1}},
        {7, {"序号", "代码", "名称", "最新", "量比"}, {-1, -1, -1, -1, -1}},
        {8, {"序号", "代码", "名称", "最新", "振幅"}, {-1, -1, -1, -1, -1}},
        {9, {"序号", "代码", "名称", "最新", "委比"}, {-1, -1, -1, -1, -1}},
        {10, {"序号", "代码", "名称", "最新", "金额"}, {-1, -1, -1, -1, -1}},
        {11, {}, {}},
        {-1, {}, {}},
    };
    for (const auto& c : cases) {
        model.initHeader(c.mode);
        ASSERT_EQ(model.columnCount(), c.titles.size()) << c.mode;
        for (int column = 0; column < c.titles.size(); ++column) {
            EXPECT_EQ(model.getHeaderData(column), c.titles[column]) << c.mode << " " << column;
            EXPECT_EQ(model.getHeaderColor(column), "#93979D");
            EXPECT_EQ(model.getSortField(column), c.sortFields[size_t(column)]) << c.mode << " " << column;
        }
        // Past-the-end and negative columns fall back to sort field -1 and an empty title; past
        // the end, the colour is "#00000000".
        EXPECT_EQ(model.getSortField(int(c.titles.size())), -1);
        EXPECT_EQ(model.getSortField(-1), -1);
        EXPECT_EQ(model.getHeaderData(int(c.titles.size())), "");
        EXPECT_EQ(model.getHeaderColor(int(c.titles.size())), "#00000000");
        EXPECT_EQ(model.getHeaderData(-1), "");
    }
}

// The second argument is added to the column: 16 + 0 and 14 + 2 both reach "震幅". 19 + 1 is column
// 20, one past mode 4's 20 columns.
TEST_F(TableModelCellsTest, HeaderOffsetsAndFixedColumns) {
    model.initHeader(4);
    EXPECT_EQ(model.getHeaderData(16, 0), "震幅");
    EXPECT_EQ(model.getHeaderData(14, 2), "震幅");
    EXPECT_EQ(model.getHeaderColor(19, 1), "#00000000");
    // Without setFixedColumn, the fixed part is the first two titles.
    EXPECT_EQ(model.fixedColumnCount(), 2);
    EXPECT_EQ(model.fixedHead(), (QStringList{"序号", "代码"}));

    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy fixed(&model, &TableModel::fixedRowChanged);
    model.setFixedColumn(3);
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(fixed.count(), 1);
    EXPECT_EQ(model.fixedHead(), (QStringList{"序号", "代码", "名称"}));
    // A count beyond the header is capped at its width, so 40 yields all 20 titles.
    model.setFixedColumn(40);
    EXPECT_EQ(model.fixedHead().size(), 20);
}

TEST_F(TableModelCellsTest, EditingTheHeader) {
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    // Before any header exists, editing a column or installing an empty list changes nothing and
    // emits no reset.
    model.setHeadersData(0, "x", "#123456");  // no header yet: nothing
    std::vector<TableItemData> none;
    model.setHeadersData(none);
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(model.columnCount(), 0);

    model.initHeader(3);
    resets.clear();
    model.setHeadersData(2, "涨幅", "#123456");
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(model.getHeaderData(2), "涨幅");
    EXPECT_EQ(model.getHeaderColor(2), "#123456");
    // Mode 3 has only columns 0 to 3, so column 4 is ignored and the reset count stays at 1.
    model.setHeadersData(4, "beyond", "#123456");
    EXPECT_EQ(resets.count(), 1);

    std::vector<TableItemData> header = {{"A", "#010101", "#00000000", 1}, {"B", "#020202", "#00000000", 2}};
    // A whole list replaces the header with a single reset, and its length becomes the column
    // count.
    model.setHeadersData(header);
    EXPECT_EQ(resets.count(), 2);
    EXPECT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.getHeaderData(1), "B");
    EXPECT_EQ(model.getHeaderColor(0), "#010101");
}

}  // namespace
