/*
 * Checks that constructing a QStockPoolService reads StockPool.json from the application data
 * directory into the shared GroupDocument::stockPool() document that the tables read. Each case
 * writes the file before it constructs a service, and TearDown deletes the file so no case sees
 * another's. A missing file resets the document to an empty success reply. Group codes are looked
 * up by text group ids. Text that does not parse as a JSON object leaves the document as it was,
 * whether it comes from the file or from fromJson.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include "services/GroupDocument.h"
#include "services/QStockPoolService.h"
#include "support/TestEnvironment.h"

namespace {

// Group "3" has a text id; group 7 only a numeric one, as the login flow
// may write it.
const char* const kPool = R"({"code":"0000","msg":"success","result":[
  {"group_id":"3","group_name":"金股","codes":[{"code":"600519","market_id":"1"},{"code":"000001","market_id":"2"}]},
  {"group_id":7,"group_name":"潜力","codes":[{"code":"300750","market_id":"2"}]}]})";

// Creates the data directory first because it may not exist yet in the fresh test environment;
// Truncate keeps a shorter text from leaving the tail of a longer earlier file.
void writePoolFile(const QByteArray& text) {
    QDir().mkpath(testsupport::dataDirectory());
    QFile file(QDir(testsupport::dataDirectory()).filePath("StockPool.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

void removePoolFile() { QFile::remove(QDir(testsupport::dataDirectory()).filePath("StockPool.json")); }

class QStockPoolServiceTest : public ::testing::Test {
protected:
    void TearDown() override { removePoolFile(); }
};

TEST_F(QStockPoolServiceTest, WithoutAFileThePoolIsTheEmptySuccessDocument) {
    writePoolFile(kPool);
    // The first instance fills the shared document, so the empty result below shows that a later
    // construction without a file clears it rather than keeping the old groups.
    QStockPoolService loaded;
    removePoolFile();
    QStockPoolService service;
    EXPECT_EQ(QJsonDocument(service.getJson()).toJson(QJsonDocument::Compact),
              QByteArray(R"({"code":"0000","msg":"success","result":[]})"));
    EXPECT_TRUE(service.getGroups().isEmpty());
}

TEST_F(QStockPoolServiceTest, EveryNewInstanceReloadsTheFileIntoTheDocumentTheTablesRead) {
    writePoolFile(kPool);
    QStockPoolService service;
    ASSERT_EQ(service.getGroups().size(), 2);
    // Group 0 is the text-id group; its market_id "2" comes out of the keys as the integer 2.
    const auto keys = GroupDocument::groupKeys(GroupDocument::stockPool(), 0);
    ASSERT_TRUE(keys.has_value());
    ASSERT_EQ(keys->size(), 2u);
    EXPECT_STREQ((*keys)[1].code, "000001");
    EXPECT_EQ((*keys)[1].market, 2);
}

TEST_F(QStockPoolServiceTest, GroupCodesAreFoundByTextIdsOnly) {
    writePoolFile(kPool);
    QStockPoolService service;
    const QVariant codes = service.getGroupCodes("3");
    ASSERT_TRUE(codes.isValid());
    EXPECT_EQ(codes.toJsonArray().at(0).toObject().value("code").toString(), "600519");
    EXPECT_FALSE(service.getGroupCodes("7").isValid()) << "the id 7 is a JSON number";
    EXPECT_FALSE(service.getGroupCodes("4").isValid());
}

TEST_F(QStockPoolServiceTest, TextThatIsNoJsonObjectLeavesThePreviousDocument) {
    const QByteArray notObjects[] = {"not json", "[1,2]", "\"text\"", "42", "{\"code\":"};
    for (const QByteArray& text : notObjects) {
        writePoolFile(kPool);
        QStockPoolService loaded;
        writePoolFile(text);
        QStockPoolService service;
        EXPECT_EQ(service.getGroups().size(), 2) << text.constData();
        service.fromJson(QString::fromUtf8(text));
        EXPECT_EQ(service.getGroups().size(), 2) << text.constData();
    }
}

}  // namespace
