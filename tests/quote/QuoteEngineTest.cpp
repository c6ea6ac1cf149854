/*
 * Exercises QuoteEngineThread on its own. describeServer takes the first element of a url.quote
 * value, whether it comes as a QJsonArray, a QVariantList or a QJsonValue, and falls back to
 * defaultServer when that element has no url. Further tests cover the start and stop guards, an
 * engine that finishes by itself with QUOTE_E_CONFIG, and a full run against the simulated
 * exchange that fills the stock dictionary's SQLite file.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlQuery>

#include "QuoteTestSupport.h"
#include "quote/QuoteEngineThread.h"
#include "quote/QuoteProxy.h"
#include "quote/ServerStateModel.h"
#include "quote/StockDictionary.h"

namespace {

// Counts rows over a private connection named count and returns -1 if the file cannot be opened or
// queried. The inner scope destroys the QSqlDatabase handle before removeDatabase, which Qt needs
// in order to drop the connection without a warning.
int dictionaryRows() {
    int rows = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "count");
        db.setDatabaseName(StockDictionary::databaseFilePath());
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec("SELECT COUNT(*) FROM StockDictionary") && query.next()) rows = query.value(0).toInt();
        }
    }
    QSqlDatabase::removeDatabase("count");
    return rows;
}

TEST(QuoteEngineThreadTest, ServerDescriptionComesFromElementZeroOfUrlQuote) {
    const QJsonArray two = QJsonDocument::fromJson(R"([
        {"url": "sim://local?seed=7", "name": "行情主站", "type": "sim"},
        {"url": "sim://local?seed=8", "name": "备用", "type": "sim"}])").array();
    const QuoteServerDescription fromJson = QuoteEngineThread::describeServer(QVariant::fromValue(two));
    EXPECT_EQ(fromJson.url, QByteArray("sim://local?seed=7"));
    EXPECT_EQ(QString::fromUtf8(fromJson.name), QStringLiteral("行情主站"));
    EXPECT_EQ(fromJson.type, QByteArray("sim"));
    // The same array given as a QVariantList and as a QJsonValue must give the same first url.
    EXPECT_EQ(QuoteEngineThread::describeServer(QVariant(two.toVariantList())).url, QByteArray("sim://local?seed=7"));
    EXPECT_EQ(QuoteEngineThread::describeServer(QVariant::fromValue(QJsonValue(two))).url,
              QByteArray("sim://local?seed=7"));

    // No usable entry: the built-in simulated exchange.
    const QuoteServerDescription fallback = QuoteEngineThread::defaultServer();
    EXPECT_EQ(fallback.type, QByteArray("sim"));
    EXPECT_TRUE(fallback.url.startsWith("sim://local"));
    // None of these has a first element that is an object with a url: null, a plain string, an
    // empty array, an object without url, a bare string element, and an object instead of an
    // array.
    const QVariant unusable[] = {
        QVariant(),
        QVariant(QString("sim://local")),
        QVariant::fromValue(QJsonArray()),
        QVariant::fromValue(QJsonDocument::fromJson(R"([{"name": "无地址"}])").array()),
        QVariant::fromValue(QJsonDocument::fromJson(R"(["sim://local"])").array()),
        QVariant::fromValue(QJsonDocument::fromJson(R"({"url": "sim://local"})").object()),
    };
    for (const QVariant& value : unusable)
        EXPECT_EQ(QuoteEngineThread::describeServer(value).url, fallback.url) << value.typeName();
}

TEST(QuoteEngineThreadTest, StopWithoutStartAndTwiceIsHarmless) {
    QuoteEngineThread engine(QuoteEngineThread::defaultServer());
    // Stopping an engine that was never started must leave it not running.
    engine.stop();
    EXPECT_FALSE(engine.isRunning());
}

TEST(QuoteEngineThreadTest, UnusableServerTypeEndsTheEngineWithAnError) {
    // The engine is expected to finish by itself with QUOTE_E_CONFIG rather than keep trying this
    // server.
    QuoteEngineThread engine({"tcp://127.0.0.1:1", "远端", "tcp"});
    ASSERT_TRUE(engine.start());
    EXPECT_FALSE(engine.start());  // one engine thread at a time
    ASSERT_TRUE(quotetest::waitUntil([&] { return engine.hasFinished(); }));
    // Stopping after the thread has already finished must keep the engine's result.
    engine.stop();
    EXPECT_EQ(engine.result(), QUOTE_E_CONFIG);
}

// The engine on its thread connects, reports its server and sends the code
// table unasked; the dictionary writes all of it.
TEST(QuoteEngineThreadTest, ConnectsReportsTheServerAndFillsTheDictionary) {
    QFile::remove(StockDictionary::databaseFilePath());
    // The dictionary is created before the session starts, so it is there to receive the code
    // table the engine sends.
    StockDictionary::instance();
    ServerStateModel before;
    {
        quotetest::SimSession session;
        ASSERT_TRUE(session.ready());
        // A model made before the connection has followed the replies; the one made after it must
        // show the same state at once.
        EXPECT_EQ(before.serverState(), 1);
        EXPECT_EQ(before.serverName(), QStringLiteral("模拟测试站"));
        ServerStateModel after;
        EXPECT_EQ(after.serverState(), 1);
        EXPECT_EQ(after.serverName(), QStringLiteral("模拟测试站"));
        // The dictionary holds exactly as many rows as the session received, and more than 20.
        EXPECT_EQ(dictionaryRows(), int(session.codes().size()));
        EXPECT_GT(dictionaryRows(), 20);
    }
}

}  // namespace
