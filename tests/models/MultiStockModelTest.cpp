// The board list of the multi-stock model: replies made here and handed over
// from a thread of their own, as the engine hands them; then the real quote
// library on the simulated exchange.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QStringList>

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "QuoteTestSupport.h"
#include "models/MultiStockModel.h"
#include "quote/QuoteProxy.h"

namespace {

using quotetest::codeInfo;
using quotetest::codeOf;
using quotetest::deliverFromEngineThread;
using quotetest::waitUntil;

// A board of block 1102 as the quote table describes it.
const char* const kBoardText =
    R"({"version":1,"type_":0,"peroid_":30,"codes_":[],"block_":1102,"category_":0,)"
    R"("page_":{"no":0,"length":9},"sort_":{"field":34,"order":0},"option_":4,"time_":0,)"
    R"("market_field_":[0,34],"user_data_":0})";

// Builds a snapshot with only its code info set; memset clears every other field, so the list the
// model makes depends only on code, market and name.
QuoteRealTimeMarket record(const QByteArray& code, int market, const QByteArray& name) {
    QuoteRealTimeMarket rt;
    std::memset(&rt, 0, sizeof rt);
    rt.info = codeInfo(code, market, name, "", QUOTE_SECURITY_STOCK);
    return rt;
}

// Wraps the records in a realtime reply for ctx and hands it over through deliverFromEngineThread.
// The reply points into records, so they must outlive the call; an empty vector gives a null body.
void deliver(void* ctx, std::vector<QuoteRealTimeMarket>& records) {
    QuoteReply reply{};
    reply.type = QUOTE_REPLY_REALTIME;
    reply.ctx = ctx;
    reply.count = uint32_t(records.size());
    reply.body = records.empty() ? nullptr : records.data();
    deliverFromEngineThread(&reply);
}

// The model's list as JSON objects with code, market and name, the form the tests compare.
QJsonArray listOf(const MultiStockModel& model) { return model.securities().toJsonArray(); }

// Codes in list order; an entry without a code gives an empty string.
QStringList codesOf(const QJsonArray& list) {
    QStringList codes;
    for (const QJsonValue& v : list) codes << v.toObject().value("code").toString();
    return codes;
}

// Warnings written while a test runs.
QStringList g_warnings;
// Installed only around setCtx calls; it keeps warning text and drops every other message type, so
// each refused case can expect exactly one warning.
void keepWarnings(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtWarningMsg) g_warnings << text;
}

// Three records give three entries in the order sent, and one dataChange whose argument equals
// securities() as JSON.
TEST(MultiStockModelTest, AReplyBecomesTheListInReplyOrder) {
    MultiStockModel model;
    ASSERT_TRUE(model.setCtx(kBoardText));
    QSignalSpy changed(&model, &MultiStockModel::dataChange);
    // A name filling its whole field, and a market above 127 read as a signed byte.
    std::vector<QuoteRealTimeMarket> records = {record("600000", 1, "浦发银行"), record("000002", 2, "万科Ａ"),
                                                record("1234567890123456", -2, QByteArray(64, 'N'))};
    deliver(model.context(), records);
    ASSERT_EQ(changed.count(), 1);
    const QJsonArray list = listOf(model);
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[0].toObject(), (QJsonObject{{"code", "600000"}, {"market", 1}, {"name", "浦发银行"}}));
    EXPECT_EQ(list[1].toObject(), (QJsonObject{{"code", "000002"}, {"market", 2}, {"name", "万科Ａ"}}));
    // The third record fills code and name to full width, 16 and 64 characters, without a
    // terminator.
    EXPECT_EQ(list[2].toObject(),
              (QJsonObject{{"code", "1234567890123456"}, {"market", -2}, {"name", QString(64, 'N')}}));
    EXPECT_EQ(changed.at(0).at(0).toJsonArray(), list) << "the signal carries the whole list";
}

// An empty reply still replaces the list and still emits dataChange, with an empty array.
TEST(MultiStockModelTest, AnEmptyReplyEmptiesTheListAndIsStillAnnounced) {
    MultiStockModel model;
    ASSERT_TRUE(model.setCtx(kBoardText));
    std::vector<QuoteRealTimeMarket> two = {record("600000", 1, "A"), record("600004", 1, "B")};
    deliver(model.context(), two);
    ASSERT_EQ(listOf(model).size(), 2);
    // The spy is made after the first delivery, so it counts only the empty reply.
    QSignalSpy changed(&model, &MultiStockModel::dataChange);
    std::vector<QuoteRealTimeMarket> none;
    deliver(model.context(), none);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toJsonArray(), QJsonArray());
    EXPECT_TRUE(listOf(model).isEmpty());
}

// Replies are matched by context pointer. A null ctx before any setCtx, another context's reply
// and a context that setCtx replaced are all ignored; each successful setCtx makes a new context.
TEST(MultiStockModelTest, OnlyItsOwnContextsRepliesCount) {
    MultiStockModel model;
    QSignalSpy changed(&model, &MultiStockModel::dataChange);
    std::vector<QuoteRealTimeMarket> records = {record("600000", 1, "A")};
    deliver(nullptr, records);
    EXPECT_EQ(changed.count(), 0) << "a fresh model has no context to match";

    ASSERT_TRUE(model.setCtx(kBoardText));
    quote_ctx_t* first = model.context();
    deliver(first, records);
    ASSERT_EQ(changed.count(), 1);

    // A quote table's reply.
    QuoteContextHandle other = QuoteContext::create();
    std::vector<QuoteRealTimeMarket> table = {record("000001", 2, "X"), record("000002", 2, "Y")};
    deliver(other.get(), table);
    // The count is unchanged and the list still holds only the code from the model's own reply.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(codesOf(listOf(model)), QStringList{"600000"});

    // A second description replaces the first context.
    ASSERT_TRUE(model.setCtx(kBoardText));
    ASSERT_NE(model.context(), first);
    deliver(first, table);
    EXPECT_EQ(changed.count(), 1) << "the first context's replies are no longer taken";
    deliver(model.context(), table);
    EXPECT_EQ(codesOf(listOf(model)), (QStringList{"000001", "000002"}));
}

// A refused description returns false and writes one warning containing its reason; the existing
// context and list stay. On a fresh model the context stays null and paging does nothing.
TEST(MultiStockModelTest, ARefusedDescriptionKeepsTheContextAndListAndSaysWhy) {
    const struct {
        const char* text;
        const char* reason;
    } cases[] = {
        {"", "not JSON"},
        {"{\"block_\": 1102", "not JSON"},
        {"[1, 2]", "not a JSON object"},
        {"{\"peroid_\": 99}", "wrong type or is out of range"},
        {"{\"codes_\": [{\"code\": \"12345678901234567\", \"market\": 1}]}", "wrong type or is out of range"},
        {"{\"sort_\": {\"field\": 9999, \"order\": 0}}", "wrong type or is out of range"},
        {"{\"page_\": {\"no\": 0, \"length\": \"9\"}}", "wrong type or is out of range"},
    };
    for (const auto& c : cases) {
        MultiStockModel fresh;
        g_warnings.clear();
        // The handler is swapped only around setCtx and then restored, so later messages go to the
        // previous handler.
        const QtMessageHandler previous = qInstallMessageHandler(keepWarnings);
        const bool taken = fresh.setCtx(QString::fromUtf8(c.text));
        qInstallMessageHandler(previous);
        EXPECT_FALSE(taken) << c.text;
        EXPECT_EQ(fresh.context(), nullptr) << c.text;
        ASSERT_EQ(g_warnings.size(), 1) << c.text;
        EXPECT_TRUE(g_warnings[0].contains(c.reason)) << g_warnings[0].toStdString();
        fresh.pageUp();  // nothing to page, nothing to crash
        fresh.pageDown();
    }

    MultiStockModel model;
    ASSERT_TRUE(model.setCtx(kBoardText));
    quote_ctx_t* kept = model.context();
    std::vector<QuoteRealTimeMarket> records = {record("600000", 1, "A")};
    deliver(kept, records);
    const QtMessageHandler previous = qInstallMessageHandler(keepWarnings);
    // A type_ given as a string is refused.
    EXPECT_FALSE(model.setCtx("{\"type_\": \"market\"}"));
    qInstallMessageHandler(previous);
    EXPECT_EQ(model.context(), kept);
    EXPECT_EQ(codesOf(listOf(model)), QStringList{"600000"});
    std::vector<QuoteRealTimeMarket> more = {record("600004", 1, "B")};
    deliver(kept, more);
    // The kept context's replies still replace the list, so the refused call left its connection
    // in place.
    EXPECT_EQ(codesOf(listOf(model)), QStringList{"600004"}) << "the kept context still delivers";
}

// ---- the real library --------------------------------------------------

// Code and change rate of every member of a block, in block order, asked for
// without the model.
std::vector<std::pair<QString, float>> blockMembers(int64_t block) {
    std::vector<std::pair<QString, float>> members;
    QuoteContextHandle ctx = QuoteContext::create();
    QObject receiver;
    bool arrived = false;
    // BlockingQueuedConnection makes the emitting thread wait until this lambda has run, so r and
    // its body are read while the emitter still holds them; replies of other contexts are skipped.
    QObject::connect(QuoteProxy::instance(), &QuoteProxy::quotePeroidRealTime, &receiver,
                     [&](QuoteReply* r) {
                         if (r->ctx != ctx.get()) return;
                         const auto* rt = static_cast<const QuoteRealTimeMarket*>(r->body);
                         for (uint32_t i = 0; i < r->count; ++i) members.emplace_back(codeOf(rt[i].info), rt[i].rf_rate);
                         arrived = true;
                     },
                     Qt::BlockingQueuedConnection);
    const uint16_t fields[] = {0, 34};
    quote_ctx_set_type(ctx.get(), QUOTE_TYPE_MARKET);
    quote_ctx_set_peroid(ctx.get(), QUOTE_PERIOD_REALTIME);
    quote_ctx_set_block(ctx.get(), block, 0);
    quote_ctx_set_option(ctx.get(), QUOTE_OPTION_LIST);
    quote_ctx_set_market_field(ctx.get(), fields, 2);
    quote_ctx_request(ctx.get());
    // waitUntil's result is not checked; on timeout, members holds whatever arrived, and the
    // caller's size assertion reports a short list.
    waitUntil([&] { return arrived; });
    return members;
}

// On a manual simulated session, the model's first page, the page after pageDown and the page
// after pageUp are compared with the block's change rates sorted highest first.
TEST(MultiStockModelEngineTest, ABoardPageListsItsSecuritiesInTheBoardsOrder) {
    quotetest::SimSession session(quotetest::manualSimUrl("2026-12-14T09:35", 200));
    ASSERT_TRUE(session.ready()) << "the simulated exchange did not come up";
    session.advance(20 * 60);  // the market stands still after this, so two requests see equal prices

    // The board's order made here: change rate, highest first.
    std::vector<std::pair<QString, float>> members = blockMembers(QUOTE_BLOCK_SH_A);
    // At least 18 members are needed so that two full pages of nine exist.
    ASSERT_GE(members.size(), 18u);
    std::map<QString, float> rateOf(members.begin(), members.end());
    std::vector<float> rates;
    for (const auto& m : members) rates.push_back(m.second);
    std::sort(rates.begin(), rates.end(), std::greater<float>());
    // The highest rate must exceed the 18th highest, so the first page and the second can be told
    // apart.
    ASSERT_GT(rates.front(), rates[17]) << "the market moved";

    // Ties may list equal rates in either order, so the page is compared
    // by the rates its securities have.
    auto ratesOfPage = [&](const QJsonArray& list) {
        std::vector<float> out;
        for (const QJsonValue& v : list) {
            const QJsonObject entry = v.toObject();
            EXPECT_EQ(entry.value("market").toInt(), QUOTE_MARKET_SH);
            EXPECT_FALSE(entry.value("name").toString().isEmpty());
            const auto it = rateOf.find(entry.value("code").toString());
            out.push_back(it == rateOf.end() ? -1e9f : it->second);  // not a member: no rate
        }
        return out;
    };

    MultiStockModel model;
    QSignalSpy changed(&model, &MultiStockModel::dataChange);
    ASSERT_TRUE(model.setCtx(kBoardText));
    // setCtx requests at once, and the first dataChange carries page 0.
    ASSERT_TRUE(waitUntil([&] { return changed.count() >= 1; }));
    ASSERT_EQ(listOf(model).size(), 9);
    // Page 0 holds rates[0..8], pageDown gives rates[9..17], and pageUp returns to rates[0..8];
    // each step is awaited by its own dataChange count.
    EXPECT_EQ(ratesOfPage(listOf(model)), std::vector<float>(rates.begin(), rates.begin() + 9));

    model.pageDown();
    ASSERT_TRUE(waitUntil([&] { return changed.count() >= 2; }));
    EXPECT_EQ(ratesOfPage(listOf(model)), std::vector<float>(rates.begin() + 9, rates.begin() + 18));
    model.pageUp();
    ASSERT_TRUE(waitUntil([&] { return changed.count() >= 3; }));
    EXPECT_EQ(ratesOfPage(listOf(model)), std::vector<float>(rates.begin(), rates.begin() + 9));
}

}  // namespace
