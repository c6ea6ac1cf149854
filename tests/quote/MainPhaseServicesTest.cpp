/*
 * Checks MainPhaseServices: which quote engine it runs depending on the url.quote list stored
 * through QBaseService, that stop can be repeated and is also done by the destructor, and how many
 * reference files loadReferenceFiles passes on. Each test writes its server list before start is
 * called.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include "QuoteTestSupport.h"
#include "app/MainPhaseServices.h"
#include "formula/QBaseService.h"
#include "quote/QuoteEngineThread.h"
#include "quote/QuoteProxy.h"
#include "quote/ServerStateModel.h"
#include "util/HFileIO.h"

namespace {

// An unparsable text gives an empty object, which is stored as it is.
void setQuoteServers(const char* json) {
    QBaseService().setServerAddress(QJsonDocument::fromJson(json).object());
}

void writeDataFile(const char* name, const QByteArray& text) {
    // ASSERT in a void helper returns only from the helper, so the calling test goes on after a
    // failed write.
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
    // No url.quote key at all, only a login address.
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
    writeDataFile("board.json", "");
    writeDataFile("stock_rzrq.json", "not json at all");  // refused by the library, still handed over
    writeDataFile("stock_rating.json", "[]");
    // Three files, but the empty board.json is not counted: 2.
    EXPECT_EQ(MainPhaseServices::loadReferenceFiles(), 2);
    writeDataFile("stock_rating.json", "");
    // Now only stock_rzrq.json has content: 1.
    EXPECT_EQ(MainPhaseServices::loadReferenceFiles(), 1);
}

}  // namespace
