// The quote table against the real quote library on its engine thread.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>

#include "QuoteTestSupport.h"
#include "TableTestSupport.h"
#include "models/TableModel.h"

namespace {

using quotetest::waitUntil;
using tabletest::columnTexts;

// Drives TableModel against a simulated exchange session and waits with waitUntil until replies
// from the quote library's engine thread have reached the rows. The helpers read one column of the
// shown rows and turn change-rate texts back into numbers, so the ordering is checked on values
// rather than on strings. The column indices refer to mode 0's full board.
constexpr int kSequence = 0;
constexpr int kCode = 1;
constexpr int kChangeRate = 4;

// "2.50%" → 2.5; "-" (no price) → 0.
double rateOf(const QString& text) {
    QString number = text;
    number.remove('%');
    // Mapping "-" to 0 lets a row without a price take part in the order check as a flat one.
    return number == "-" ? 0.0 : number.toDouble();
}

// Inclusive, as strings, to match the sequence column: numbers(1, 3) is {"1", "2", "3"}.
QStringList numbers(int from, int to) {
    QStringList out;
    for (int n = from; n <= to; ++n) out << QString::number(n);
    return out;
}

void expectDescendingChangeRates(const TableModel& model) {
    const QStringList rates = columnTexts(model, kChangeRate);
    for (int i = 1; i < rates.size(); ++i) EXPECT_GE(rateOf(rates[i - 1]), rateOf(rates[i])) << i;
}

class TableModelEngineTest : public ::testing::Test {
protected:
    // Asserting here stops each test at once if the session never started, instead of it timing
    // out in waitUntil.
    void SetUp() override { ASSERT_TRUE(session.ready()) << "the simulated exchange did not come up"; }

    // Enough Shanghai A-shares for two pages of 20.
    quotetest::SimSession session{quotetest::manualSimUrl("2026-12-14T10:00", 200)};
};

TEST_F(TableModelEngineTest, ShanghaiBoardByChangeRatePageByPage) {
    TableModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.initHeader(0);
    model.setFixedColumn(2);
    model.getQuotePeroidRealTime(QUOTE_BLOCK_SH_A, 34, QUOTE_SORT_DESCENDING, 20);
    ASSERT_TRUE(waitUntil([&] { return model.rowCount() == 20; }));
    EXPECT_EQ(columnTexts(model, kSequence), numbers(1, 20));
    expectDescendingChangeRates(model);
    for (int row = 0; row < model.rowCount(); ++row) {
        EXPECT_EQ(model.getCodeInfo(row).toMap().value("market").toInt(), QUOTE_MARKET_SH) << row;
        EXPECT_TRUE(model.getRowColumnData(row, kCode).startsWith('6')) << row;
    }
    // The first rate of page two must not exceed this value, which shows the ranking continues
    // across pages.
    const double lastOfFirstPage = rateOf(model.getRowColumnData(19, kChangeRate));
    const QStringList firstPage = model.fixedRow();

    model.pageDown();
    ASSERT_TRUE(waitUntil([&] { return model.getRowColumnData(0, kSequence) == "21"; }));
    EXPECT_EQ(model.rowCount(), 20);
    EXPECT_EQ(columnTexts(model, kSequence), numbers(21, 40));
    expectDescendingChangeRates(model);
    EXPECT_LE(rateOf(model.getRowColumnData(0, kChangeRate)), lastOfFirstPage);
    // fixedRow holds the codes of the shown rows, so page two may repeat no code from page one.
    for (const QString& code : model.fixedRow()) EXPECT_FALSE(firstPage.contains(code)) << code.toStdString();

    model.pageUp();
    ASSERT_TRUE(waitUntil([&] { return model.getRowColumnData(0, kSequence) == "1"; }));
    // Nothing advances the session between pages, so page one returns with the same codes in the
    // same order.
    EXPECT_EQ(model.fixedRow(), firstPage);
}

TEST_F(TableModelEngineTest, MarketMovesReachTheCells) {
    TableModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.initHeader(4);
    model.getQuotePeroidRealTime(QUOTE_BLOCK_ALL_A, 1, QUOTE_SORT_ASCENDING, 10);  // by code: a fixed order
    ASSERT_TRUE(waitUntil([&] { return model.rowCount() == 10; }));
    const QStringList codes = model.fixedRow();
    // Column 6 is the volume in mode 4, captured before the market moves.
    const QStringList volumes = columnTexts(model, 6);

    session.advance(600);
    // The order is by code, so after the volumes change the same codes must stay on the same rows.
    ASSERT_TRUE(waitUntil([&] { return columnTexts(model, 6) != volumes; }));
    EXPECT_EQ(model.fixedRow(), codes);
}

TEST_F(TableModelEngineTest, BlockOfAnIndex) {
    TableModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // getBlockId needs no header or request; a plain stock code gives 0.
    EXPECT_EQ(model.getBlockId("1A0001", QUOTE_MARKET_SH), QUOTE_BLOCK_SH_A);
    EXPECT_EQ(model.getBlockId("399006", QUOTE_MARKET_SZ), QUOTE_BLOCK_CHINEXT);
    EXPECT_EQ(model.getBlockId("600000", QUOTE_MARKET_SH), 0);
}

}  // namespace
