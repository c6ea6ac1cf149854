/*
 * Checks what StockDictionary writes into its SQLite file when a code table reaches it through
 * QuoteProxy: one row per code and market, holding the name, type, pinyin and an active route URL
 * built from the entry. Tests read the file back over named Qt SQL connections of their own, each
 * closed in an inner scope before removeDatabase, and once through QML LocalStorage to show that
 * both read the same database. The fixture creates the dictionary instance before deleting the
 * file, so each test starts with a live receiver and no file. Tables are delivered from a separate
 * thread, as the engine delivers them.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>

#include <map>
#include <memory>
#include <vector>

#include "QuoteTestSupport.h"
#include "quote/QuoteProxy.h"
#include "quote/StockDictionary.h"

namespace {

// The row's other columns; the map key holds its code and market.
struct Row {
    QString name;
    int type;
    QString pinyin;
    QString active;
};
using Rows = std::map<std::pair<QString, int>, Row>;

// where is appended after the table name, for example "WHERE market = 1". A failed open or query
// is reported through EXPECT and gives an empty map.
Rows readRows(const QString& where = QString()) {
    Rows rows;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "reader");
        db.setDatabaseName(StockDictionary::databaseFilePath());
        EXPECT_TRUE(db.open());
        QSqlQuery query(db);
        EXPECT_TRUE(query.exec("SELECT code, market, name, type, pinyin, active FROM StockDictionary " + where));
        while (query.next())
            rows[{query.value(0).toString(), query.value(1).toInt()}] =
                Row{query.value(2).toString(), query.value(3).toInt(), query.value(4).toString(), query.value(5).toString()};
    }
    QSqlDatabase::removeDatabase("reader");
    return rows;
}

// The result of open is not checked; a connection that failed to open lists no tables, so the
// answer is false.
bool tableExists() {
    bool exists = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "probe");
        db.setDatabaseName(StockDictionary::databaseFilePath());
        db.open();
        exists = db.tables().contains("StockDictionary");
    }
    QSqlDatabase::removeDatabase("probe");
    return exists;
}

// Sends a code table through the quote proxy from an engine-like thread.
void deliverCodeTable(std::vector<QuoteCodeInfo>& entries) {
    QuoteReply reply{};
    reply.type = QUOTE_REPLY_CODES;
    reply.count = uint32_t(entries.size());
    // An empty vector is sent as a null body with count 0.
    reply.body = entries.empty() ? nullptr : entries.data();
    quotetest::deliverFromEngineThread(&reply);
}

class StockDictionaryTest : public ::testing::Test {
protected:
    void SetUp() override {
        QuoteProxy::instance()->setDeliveryEnabled(true);
        StockDictionary::instance();
        QFile::remove(StockDictionary::databaseFilePath());
    }
};

TEST_F(StockDictionaryTest, DatabaseIsTheLocalStorageFileOfVesk) {
    QQmlEngine engine;
    engine.setOfflineStoragePath(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation));
    // Qt's storage path for the name vesk, plus the .sqlite extension, must be the dictionary's
    // file.
    EXPECT_EQ(StockDictionary::databaseFilePath(), engine.offlineStorageDatabaseFilePath("vesk") + ".sqlite");
}

TEST_F(StockDictionaryTest, EmptyTableStillCreatesTheTable) {
    std::vector<QuoteCodeInfo> none;
    // Even a table with no entries must leave the table created and empty.
    deliverCodeTable(none);
    EXPECT_TRUE(tableExists());
    EXPECT_TRUE(readRows().empty());
}

TEST_F(StockDictionaryTest, RowsCarryTheEntryAndTheRouteOfItsView) {
    std::vector<QuoteCodeInfo> entries = {
        quotetest::codeInfo("600000", 1, "浦发银行", "PFYH", 2),
        quotetest::codeInfo("1A0001", 1, "上证指数", "SZZS", 1),
        quotetest::codeInfo("600000", 2, "同码深市", "TMSS", 3),
        quotetest::codeInfo("ABCDEFGHIJKLMNOP", -3, "长代码", "ABCDEFG", -1),  // full fields, no terminators
    };
    deliverCodeTable(entries);
    const Rows rows = readRows();
    ASSERT_EQ(rows.size(), 4u);
    const Row& pufa = rows.at({"600000", 1});
    EXPECT_EQ(pufa.name, QStringLiteral("浦发银行"));
    EXPECT_EQ(pufa.type, 2);
    EXPECT_EQ(pufa.pinyin, QStringLiteral("PFYH"));
    // The route carries code and market in the query and chart, type, name and pinyin in the
    // fragment, with nothing escaped.
    EXPECT_EQ(pufa.active,
              QStringLiteral("app://qml/qml/MQView.qml?code=600000&market=1#chart=default&type=2&name=浦发银行&pinyin=PFYH"));
    // The same code in another market is a separate row.
    EXPECT_EQ(rows.at({"600000", 2}).name, QStringLiteral("同码深市"));
    // A code filling its whole field and negative market and type values read back intact.
    const Row& full = rows.at({"ABCDEFGHIJKLMNOP", -3});
    EXPECT_EQ(full.type, -1);
    EXPECT_EQ(full.pinyin, QStringLiteral("ABCDEFG"));
}

TEST_F(StockDictionaryTest, QuotesInValuesAreStoredAsTheyAre) {
    const QByteArray hostile = "x'); DROP TABLE StockDictionary; --";
    std::vector<QuoteCodeInfo> entries = {
        quotetest::codeInfo("O'NEIL", 1, "O'Neil's", "O'N", 2),
        quotetest::codeInfo("600001", 1, hostile, "X", 2),
        quotetest::codeInfo("600002", 1, "正常", "ZC", 2),
    };
    deliverCodeTable(entries);
    const Rows rows = readRows();
    // All three rows must exist, so the statement-like name did not disturb the write.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows.at({"O'NEIL", 1}).name, QStringLiteral("O'Neil's"));
    EXPECT_EQ(rows.at({"O'NEIL", 1}).pinyin, QStringLiteral("O'N"));
    // The apostrophes also reach the route unchanged.
    EXPECT_TRUE(rows.at({"O'NEIL", 1}).active.contains("name=O'Neil's&pinyin=O'N"));
    EXPECT_EQ(rows.at({"600001", 1}).name, QString::fromUtf8(hostile));
    EXPECT_EQ(rows.at({"600002", 1}).name, QStringLiteral("正常"));
}

TEST_F(StockDictionaryTest, NameCutInsideACharacterLosesTheBrokenTail) {
    // 21 three-byte characters fill 63 bytes; the 64th byte starts a 22nd.
    const QByteArray whole = QString(21, QChar(0x4E2D)).toUtf8();
    // 21 whole characters plus the first byte of a 22nd: 64 bytes.
    const QByteArray oneByteCut = whole + QString(QChar(0x6587)).toUtf8().left(1);
    // 20 characters (60 bytes), then a and b, then two of the three bytes of another character: 64
    // bytes.
    const QByteArray twoByteCut = QString(20, QChar(0x4E2D)).toUtf8() + "a" + "b" + QString(QChar(0x6587)).toUtf8().left(2);
    ASSERT_EQ(oneByteCut.size(), 64);
    ASSERT_EQ(twoByteCut.size(), 64);
    std::vector<QuoteCodeInfo> entries = {
        quotetest::codeInfo("000001", 2, oneByteCut, "ZZZ", 2),
        quotetest::codeInfo("000002", 2, twoByteCut, "ZZZ", 2),
        quotetest::codeInfo("000003", 2, whole, "ZZZ", 2),
    };
    deliverCodeTable(entries);
    const Rows rows = readRows();
    // The one stray byte is dropped, leaving the 21 whole characters.
    EXPECT_EQ(rows.at({"000001", 2}).name, QString(21, QChar(0x4E2D)));
    // The letters are kept and only the two-byte fragment is dropped.
    EXPECT_EQ(rows.at({"000002", 2}).name, QString(20, QChar(0x4E2D)) + "ab");
    // 63 bytes of whole characters are stored as they are.
    EXPECT_EQ(rows.at({"000003", 2}).name, QString(21, QChar(0x4E2D)));
    // The route does not carry a replacement character either.
    EXPECT_FALSE(rows.at({"000001", 2}).active.contains(QChar(QChar::ReplacementCharacter)));
}

TEST_F(StockDictionaryTest, TableReceivedTwiceKeepsOneNewerRowPerSecurityAndNeverDeletes) {
    std::vector<QuoteCodeInfo> first = {quotetest::codeInfo("600000", 1, "旧名", "JM", 2),
                                        quotetest::codeInfo("600003", 1, "退市", "TS", 2)};
    deliverCodeTable(first);
    std::vector<QuoteCodeInfo> second = {quotetest::codeInfo("600000", 1, "新名", "XM", 2),
                                         quotetest::codeInfo("600004", 1, "新股", "XG", 2)};
    // The second table renames 600000, adds 600004 and does not mention 600003.
    deliverCodeTable(second);
    const Rows rows = readRows();
    // Three rows: the updated one, the one no longer sent, and the new one.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows.at({"600000", 1}).name, QStringLiteral("新名"));
    EXPECT_EQ(rows.at({"600000", 1}).pinyin, QStringLiteral("XM"));
    EXPECT_EQ(rows.count({"600003", 1}), 1u);  // no longer sent, still kept
    EXPECT_EQ(rows.count({"600004", 1}), 1u);
}

TEST_F(StockDictionaryTest, CommandRowsOfTheLocalStoreSurvive) {
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "writer");
        db.setDatabaseName(StockDictionary::databaseFilePath());
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        // The file was removed in SetUp, so this makes a new table keyed on code and market, into
        // which one row with market 0 is written by hand.
        ASSERT_TRUE(query.exec("CREATE TABLE IF NOT EXISTS StockDictionary (code TEXT(16) NOT NULL, market INTEGER, "
                               "name TEXT, type INTEGER, pinyin TEXT, active TEXT, PRIMARY KEY (code, market))"));
        ASSERT_TRUE(query.exec("INSERT INTO StockDictionary VALUES('06','0','自选股','0','','app://qml/qml/MyStockView.qml')"));
    }
    QSqlDatabase::removeDatabase("writer");
    std::vector<QuoteCodeInfo> entries = {quotetest::codeInfo("600000", 1, "浦发银行", "PFYH", 2)};
    deliverCodeTable(entries);
    const Rows rows = readRows();
    // The handwritten row must still be there next to the delivered one.
    EXPECT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows.at({"06", 0}).name, QStringLiteral("自选股"));
}

TEST_F(StockDictionaryTest, UnwritableDatabaseWritesNothingAndSaysSo) {
    const QString path = StockDictionary::databaseFilePath();
    // With a directory at the file's path the database cannot be written, and writeEntries must
    // return false.
    ASSERT_TRUE(QDir().mkpath(path));  // a directory where the file belongs
    QuoteCodeInfo entry = quotetest::codeInfo("600000", 1, "浦发银行", "PFYH", 2);
    EXPECT_FALSE(StockDictionary::instance()->writeEntries(&entry, 1));
    // Removed again so that later tests can create the file.
    ASSERT_TRUE(QDir(path).removeRecursively());
}

// The keyboard wizard reads the rows through the QML local storage.
TEST_F(StockDictionaryTest, QmlLocalStorageReadsTheSameRows) {
    std::vector<QuoteCodeInfo> entries = {quotetest::codeInfo("600000", 1, "浦发银行", "PFYH", 2),
                                          quotetest::codeInfo("000001", 2, "平安银行", "PAYH", 2)};
    deliverCodeTable(entries);

    QQmlEngine engine;
    // Points at the same storage directory the dictionary writes to.
    engine.setOfflineStoragePath(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation));
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQuick 2.0
        import QtQuick.LocalStorage 2.0
        QtObject {
            function rows() {
                var db = LocalStorage.openDatabaseSync("vesk", "", "stock db", 100000);
                var out = [];
                db.readTransaction(function(tx) {
                    var rs = tx.executeSql("SELECT * FROM StockDictionary WHERE code LIKE ? ORDER BY market", ["%0%"]);
                    for (var i = 0; i < rs.rows.length; i++) {
                        var r = rs.rows.item(i);
                        out.push(r.code + "|" + r.market + "|" + r.name + "|" + r.type + "|" + r.pinyin + "|" + r.active);
                    }
                });
                return out.join("\n");
            }
        })",
                      QUrl());
    std::unique_ptr<QObject> object(component.create());
    // create returns null when the QML fails, and the error text is then shown.
    ASSERT_TRUE(object) << component.errorString().toStdString();
    QVariant result;
    ASSERT_TRUE(QMetaObject::invokeMethod(object.get(), "rows", Q_RETURN_ARG(QVariant, result)));
    // Market and type come back as numbers, and the route is identical to the one the C++ reader
    // sees.
    EXPECT_EQ(result.toString(),
              QStringLiteral("600000|1|浦发银行|2|PFYH|app://qml/qml/MQView.qml?code=600000&market=1#chart=default&type=2&name=浦发银行&pinyin=PFYH\n"
                             "000001|2|平安银行|2|PAYH|app://qml/qml/MQView.qml?code=000001&market=2#chart=default&type=2&name=平安银行&pinyin=PAYH"));
}

}  // namespace
