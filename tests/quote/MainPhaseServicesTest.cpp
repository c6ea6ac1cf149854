#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include "QuoteTestSupport.h"
#include "app/MainPhaseServices.h"
#include "formula/QBaseService.h"
#include "models/PriceModel.h"
#include "quote/QuoteEngineThread.h"
#include "quote/QuoteProxy.h"
#include "quote/ServerStateModel.h"
#include "util/HFileIO.h"

namespace {

void setQuoteServers(const char* json) {
    QBaseService().setServerAddress(QJsonDocument::fromJson(json).object());
}

void writeDataFile(const char* name, const QByteArray& text) {
    ASSERT_TRUE(HFileIO().writedFileDefaultPath(QString::fromLatin1(name), QString::fromUtf8(text)));
}

TEST(MainPhaseServicesTest, RunsTheEngineOfUrlQuoteUntilStopped) {
    setQuoteServers(R"({"url": {"quote": [
        {"url": "sim://local?seed=3&clock=manual&start=2026-12-14T10:00&stocks=20", "name": "行情一号", "type": "sim"},
        {"url": "sim://local?seed=4", "name": "行情二号", "type": "sim"}]}})");
    ServerStateModel state;
    MainPhaseServices services;
    services.start();
    // The first reply of the new engine names its server.
    ASSERT_TRUE(quotetest::waitUntil([&] { return state.serverName() == QStringLiteral("行情一号"); }));
    EXPECT_EQ(state.serverState(), 1);
    services.stop();
    services.stop();  // a second stop does nothing
}

TEST(MainPhaseServicesTest, WithoutUrlQuoteTheSimulatedExchangeServes) {
    setQuoteServers(R"({"url": {"login": "http://127.0.0.1/login"}})");
    ServerStateModel state;
    {
        MainPhaseServices services;
        services.start();
        const QString name = QString::fromUtf8(QuoteEngineThread::defaultServer().name);
        ASSERT_TRUE(quotetest::waitUntil([&] { return state.serverName() == name; }));
        EXPECT_EQ(state.serverState(), 1);
    }  // the destructor stops the engine
}

TEST(MainPhaseServicesTest, ReferenceFilesAreHandedOverUnlessEmpty) {
    // The margin list reaches the library: 600000 becomes margin-eligible,
    // 000002 is taken off the list.
    writeDataFile("board.json", "");
    writeDataFile("stock_rzrq.json",
                  R"({"stocks": [{"code": "600000", "market": 1}, {"code": "000002", "market": 2, "margin": 0}]})");
    writeDataFile("stock_rating.json", R"({"ratings": [{"code": "600519", "market": 1, "rating": 5}]})");
    EXPECT_EQ(MainPhaseServices::loadReferenceFiles(), 2);
    EXPECT_EQ(quote_margin_is("600000", 1), 1);
    EXPECT_EQ(quote_margin_is("000002", 2), 0);
    PriceModel price;  // the price header shows it
    QuoteRealTimeMarket rt{};
    rt.info = quotetest::codeInfo("600000", 1, "浦发银行", "PFYH", 2);
    price.onUpdatePrice(rt);
    EXPECT_TRUE(price.property("margin_trading").toBool());
    rt.info = quotetest::codeInfo("000002", 2, "万科Ａ", "WKA", 2);
    price.onUpdatePrice(rt);
    EXPECT_FALSE(price.property("margin_trading").toBool());

    // A refused file is still handed over and changes nothing; missing or
    // empty files are skipped.
    writeDataFile("stock_rzrq.json", "not json at all");
    writeDataFile("stock_rating.json", "");
    QFile::remove(HFileIO().defaultPathOf("board.json"));
    EXPECT_EQ(MainPhaseServices::loadReferenceFiles(), 1);
    EXPECT_EQ(quote_margin_is("600000", 1), 1);
}

}  // namespace
