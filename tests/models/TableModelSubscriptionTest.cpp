// The quote calls each subscribing operation of the quote table makes, in
// order, recorded on top of the real library.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

#include <string>
#include <vector>

#include "TableTestSupport.h"
#include "models/TableModel.h"
#include "quote/QuoteProxy.h"
#include "services/GroupDocument.h"
#include "services/QMyStockService.h"

namespace {

using Calls = std::vector<std::string>;
using tabletest::deliver;
using tabletest::record;

// The field list that the board, watch-list, stock-pool and group subscriptions send just before
// subscribe. Its 29 ids are also the count DescriptionRoundTrip expects in market_field_.
const std::string kBoardFields = "setMarketField(0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,32,33,34,35,36,37,38,39,40,41,42,46,58)";
// The shorter list that getMyStockRealTime2 sends for the home watch list, in place of
// kBoardFields.
const std::string kHomeFields = "setMarketField(0,1,2,3,4,8,9,11,33,34,35)";
// The list that getBlockIndex sends. It is compared whole, so any change to the ids the model
// sends must be made here too.
const std::string kBlockIndexFields = "setMarketField(0,1,2,3,4,8,11,34,35,1015)";

// Yields the top-level object of the JSON text; text that does not parse gives an empty object.
QJsonObject document(const char* json) { return QJsonDocument::fromJson(json).object(); }

// Two groups; the second holds a code too long for a key and market ids
// that are no plain decimal text.
const char* const kGroups = R"({"code":"0000","msg":"success","result":[
    {"group_id":"1","group_name":"A","codes":[{"code":"600000","market_id":"1"},{"code":"000001","market_id":"2"}]},
    {"group_id":"2","group_name":"B","codes":[{"code":"300750","market_id":" 2"},
        {"code":"12345678901234567","market_id":"1"},{"code":"688981","market_id":"x"},{"code":"1A0001","market_id":1}]},
    {"group_id":"3","group_name":"C","codes":[]}]})";

// SetUp loads one group document into the watch-list service, the stock pool and the cloud stock,
// and TearDown empties all three, so each test starts from the same three groups.
class TableModelSubscriptionTest : public ::testing::Test {
protected:
    void SetUp() override {
        QMyStockService().fromJson(kGroups);
        GroupDocument::replaceStockPool(document(kGroups));
        GroupDocument::replaceCloudStock(document(kGroups));
    }
    void TearDown() override {
        QMyStockService().fromJson("{}");
        GroupDocument::replaceStockPool(QJsonObject());
        GroupDocument::replaceCloudStock(QJsonObject());
    }

    // Declared before model because members are built in order and the model is given the
    // recorder's address when it is constructed.
    tabletest::RecordingCalls recorder;
    TableModel model{&recorder};
    // Declared last so it is built on a finished model; it checks the item-model contract on every
    // change and fails fatally.
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

// Arguments are block 1102, sort field 34, order 0 and page length 20; the page always starts at 0
// here. Only the board request sends setBlock and setUserData.
TEST_F(TableModelSubscriptionTest, BlockBoard) {
    model.getQuotePeroidRealTime(1102, 34, 0, 20);
    // The model attaches the proxy singleton's address as user data, so the expected line rebuilds
    // that pointer as a decimal integer.
    const std::string proxy = std::to_string(reinterpret_cast<intptr_t>(QuoteProxy::instance()));
    EXPECT_EQ(recorder.calls, (Calls{"cancel", "setPage(0,20)", "setType(0)", "setPeriod(30)", "setBlock(1102,0)",
                                     "setOption(4)", "setUserData(" + proxy + ")", "setSort(34,0)", kBoardFields,
                                     "subscribe"}));
    // Every recorded call must reach the model's own context, not a stale or separate one.
    for (quote_ctx_t* ctx : recorder.contexts) EXPECT_EQ(ctx, model.context());
    EXPECT_EQ(model.modeType(), 0);
}

// Negative fields become setSort(0,2) whatever the order; 0x10000 + 8 = 65544 is sent as field 8;
// a field of 0 keeps its order, so only negatives switch to order 2.
TEST_F(TableModelSubscriptionTest, SortArguments) {
    const struct {
        int field;
        uint order;
        const char* sort;
    } cases[] = {{-1, 0, "setSort(0,2)"}, {-40, 1, "setSort(0,2)"}, {34, 1, "setSort(34,1)"},
                 {0x10000 + 8, 0, "setSort(8,0)"}, {0, 0, "setSort(0,0)"}};
    for (const auto& c : cases) {
        // Cleared per case so that index 7 is counted from this call's cancel: cancel, setPage,
        // setType, setPeriod, setBlock, setOption, setUserData, setSort.
        recorder.calls.clear();
        model.getQuotePeroidRealTime(1101, c.field, c.order, 50);
        EXPECT_EQ(recorder.calls.at(7), c.sort) << c.field;
    }
}

// A mode set by initHeader survives a board request, but -1 is replaced by mode 0.
TEST_F(TableModelSubscriptionTest, BoardKeepsTheModeButNotMinusOne) {
    model.initHeader(4);
    model.getQuotePeroidRealTime(1101, 34, 0, 20);
    EXPECT_EQ(model.modeType(), 4);
    model.initHeader(-1);
    model.getQuotePeroidRealTime(1101, 34, 0, 20);
    EXPECT_EQ(model.modeType(), 0);
}

// Arguments are group 0, field 9, order 1, length 30 and first row 2, giving setPage(2,30). Group
// requests send no setBlock or setUserData, and setCode lists the group's codes as code/market.
TEST_F(TableModelSubscriptionTest, WatchListGroup) {
    model.getMyStockRealTime(0, 9, 1, 30, 2);
    EXPECT_EQ(recorder.calls, (Calls{"cancel", "setPage(2,30)", "setType(0)", "setPeriod(30)", "setOption(12)",
                                     "setSort(9,1)", "setCode(600000/1,000001/2)", kBoardFields, "subscribe"}));
    EXPECT_EQ(model.modeType(), 1);
}

// Group B: the 17-character code is dropped, " 2" is read as 2, "x" as 0, and the numeric 1 (not
// text) also as 0. With field -1 the sort is setSort(0,2), so setCode is the seventh call.
TEST_F(TableModelSubscriptionTest, GroupCodesSkipLongCodesAndReadMarketsAsDecimalText) {
    model.getMyStockRealTime(1, -1, 0, 30);
    EXPECT_EQ(recorder.calls.at(6), "setCode(300750/2,688981/0,1A0001/0)");
}

// Index 1 yields group A's codes with the home field list and mode 2; index 3 makes no call at
// all, not even cancel.
TEST_F(TableModelSubscriptionTest, HomeWatchListTakesTheFirstGroup) {
    model.getMyStockRealTime2(1, 34, 0, 8);
    EXPECT_EQ(recorder.calls, (Calls{"cancel", "setPage(0,8)", "setType(0)", "setPeriod(30)", "setOption(12)",
                                     "setSort(34,0)", "setCode(600000/1,000001/2)", kHomeFields, "subscribe"}));
    EXPECT_EQ(model.modeType(), 2);
    recorder.calls.clear();
    model.getMyStockRealTime2(3, 34, 0, 8);  // not a group: nothing
    EXPECT_TRUE(recorder.calls.empty());
}

// getStockPoolRealTime(0) takes the first entry of the stock pool, and getGroupStockRealTime(1)
// takes the second entry of the cloud-stock document; both leave mode 1.
TEST_F(TableModelSubscriptionTest, StockPoolAndCloudStockGroups) {
    GroupDocument::replaceStockPool(document(R"({"result":[{"codes":[{"code":"601318","market_id":"1"}]}]})"));
    GroupDocument::replaceCloudStock(document(R"({"result":[{"codes":[]},{"codes":[{"code":"002594","market_id":"2"}]}]})"));
    model.getStockPoolRealTime(0, 34, 0, 20);
    EXPECT_EQ(recorder.calls, (Calls{"cancel", "setPage(0,20)", "setType(0)", "setPeriod(30)", "setOption(12)",
                                     "setSort(34,0)", "setCode(601318/1)", kBoardFields, "subscribe"}));
    recorder.calls.clear();
    model.getGroupStockRealTime(1, 11, 1, 40);
    EXPECT_EQ(recorder.calls, (Calls{"cancel", "setPage(0,40)", "setType(0)", "setPeriod(30)", "setOption(12)",
                                     "setSort(11,1)", "setCode(002594/2)", kBoardFields, "subscribe"}));
    EXPECT_EQ(model.modeType(), 1);
}

TEST_F(TableModelSubscriptionTest, GroupIndexOutsideTheGroupsDoesNothing) {
    // One row is delivered first so that any clearing would show as a row count of 0.
    deliver(model, {record("600000", 1, "浦发银行", 10)});
    recorder.calls.clear();
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    // Each document holds three groups, so 3 and -1 fall outside the watch list and the stock
    // pool, and 7 falls outside the cloud stock.
    model.getMyStockRealTime(3, 34, 0, 20);
    model.getMyStockRealTime(-1, 34, 0, 20);
    model.getStockPoolRealTime(3, 34, 0, 20);
    model.getGroupStockRealTime(7, 34, 0, 20);
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.modeType(), 1);  // the mode is taken all the same
}

// Group C has no codes. The model cancels, resets, drops all rows and the fixed row, and moves to
// a new context.
TEST_F(TableModelSubscriptionTest, EmptyGroupCancelsAndClears) {
    deliver(model, {record("600000", 1, "浦发银行", 10)});
    void* previous = model.context();
    recorder.calls.clear();
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    model.getMyStockRealTime(2, 34, 0, 20);
    EXPECT_EQ(recorder.calls, Calls{"cancel"});
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_TRUE(model.fixedRow().isEmpty());
    // A page of the previous list that was already on its way stays out.
    EXPECT_NE(model.context(), previous);
    std::vector<QuoteRealTimeMarket> late = {record("600000", 1, "浦发银行", 10)};
    // A reply addressed to the released context must add no rows.
    tabletest::deliverFor(previous, late);
    EXPECT_EQ(model.rowCount(), 0);
}

// No setPage is sent for a stock's blocks; field -1 sorts as setSort(0,2), and the single code is
// the given stock. Mode is 3.
TEST_F(TableModelSubscriptionTest, BlocksOfAStock) {
    model.getBlockIndex("600000", 1, -1, 0);
    EXPECT_EQ(recorder.calls, (Calls{"cancel", "setType(0)", "setPeriod(30)", "setOption(6)", "setSort(0,2)",
                                     "setCode(600000/1)", kBlockIndexFields, "subscribe"}));
    EXPECT_EQ(model.modeType(), 3);
}

// Each of these forwards exactly one call on the current context, without sending the setup again.
TEST_F(TableModelSubscriptionTest, PagingCancelAndUpdate) {
    model.pageUp();
    model.pageDown();
    model.cancel();
    model.update();
    EXPECT_EQ(recorder.calls, (Calls{"pageUp", "pageDown", "cancel", "update"}));
    for (quote_ctx_t* ctx : recorder.contexts) EXPECT_EQ(ctx, model.context());
}

TEST_F(TableModelSubscriptionTest, DescriptionRoundTrip) {
    model.getQuotePeroidRealTime(1102, 34, 0, 20);
    // getCtx returns the context's description as JSON text, with keys such as block_, option_,
    // sort_, market_field_ and page_.
    QJsonObject described = QJsonDocument::fromJson(model.getCtx().toUtf8()).object();
    EXPECT_EQ(described.value("block_").toInt(), 1102);
    EXPECT_EQ(described.value("option_").toInt(), 4);
    EXPECT_EQ(described.value("sort_").toObject().value("field").toInt(), 34);
    EXPECT_EQ(described.value("market_field_").toArray().size(), 29);
    // ASSERT because the edit below relies on page_ being an object that holds length.
    ASSERT_EQ(described.value("page_").toObject().value("length").toInt(), 20);

    // The views widen the page and hand the text back.
    QJsonObject page = described.value("page_").toObject();
    // QJsonObject values are copies, so the changed page must be inserted back into described.
    page.insert("length", 35);
    described.insert("page_", page);
    quote_ctx_t* old = model.context();
    recorder.calls.clear();
    recorder.contexts.clear();
    // resubscribe hands the text to parse, which builds a new context that is then subscribed;
    // exactly parse and subscribe are recorded.
    model.resubscribe(QString::fromUtf8(QJsonDocument(described).toJson()));
    ASSERT_NE(model.context(), old);
    EXPECT_EQ(recorder.calls, (Calls{"parse", "subscribe"}));
    EXPECT_EQ(recorder.contexts.back(), model.context());
    const QJsonObject again = QJsonDocument::fromJson(model.getCtx().toUtf8()).object();
    EXPECT_EQ(again.value("page_").toObject().value("length").toInt(), 35);
    EXPECT_EQ(again.value("block_").toInt(), 1102);

    // Replies of the released context no longer reach the table.
    std::vector<QuoteRealTimeMarket> late = {record("600000", 1, "浦发银行", 10)};
    tabletest::deliverFor(old, late);
    EXPECT_EQ(model.rowCount(), 0);
    // The same record sent to the current context is accepted.
    deliver(model, late);
    EXPECT_EQ(model.rowCount(), 1);

    // A text the library cannot read changes nothing.
    quote_ctx_t* current = model.context();
    recorder.calls.clear();
    // Text that fails to parse is still logged as parse, but the context and the rows stay as they
    // were.
    model.resubscribe("{not json");
    EXPECT_EQ(model.context(), current);
    EXPECT_EQ(recorder.calls, Calls{"parse"});
    EXPECT_EQ(model.rowCount(), 1);
}

}  // namespace
