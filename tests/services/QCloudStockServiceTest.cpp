/*
 * Tests the cloud stock-picking service by pushing records through QCloudStockDll::callback, as
 * the picking tool would, and checking the groups the service keeps, the signals it raises and the
 * DorivIrude.json file it writes in the test data directory. Before each test the fixture deletes
 * that file and its .corrupt copy, fixes the clock the DLL layer reads at one UTC instant, and
 * builds a fresh service. Some tests build a second instance to check that updates, unsaved edits
 * and reloads reach other instances. Helpers build C records in memory and flatten the groups into
 * one string so that a single literal can be compared.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QStringList>
#include <QTimeZone>

#include <cstring>
#include <thread>
#include <vector>

#include "formula/QBaseService.h"
#include "services/CloudStockApi.h"
#include "services/GroupDocument.h"
#include "services/QCloudStockDll.h"
#include "services/QCloudStockService.h"
#include "support/TestEnvironment.h"

namespace {

// Expected showMessage text when a stocks record carries more than 500 codes. It is compared as
// UTF-8 against the signal argument.
const char* const kCappedMessage = "选股结果超过500只,系统将截取保留前500只!请增加选股条件缩小范围!";
// Expected showMessage text for an empty or unusable stocks record.
const char* const kNothingPicked = "没有符合条件的数据";

// Every file the service reads or writes is looked up in testsupport's data directory, so the
// tests check the same paths the service uses.
QString filePath(const char* name) { return QDir(testsupport::dataDirectory()).filePath(QString::fromLatin1(name)); }

// A file that cannot be opened yields an empty byte array, which parses to an empty object and so
// never equals a saved document.
QByteArray fileText(const char* name) {
    QFile file(filePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The data directory is created first because SetUp only removes files. ASSERT_TRUE inside a void
// helper returns only from the helper, so the calling test keeps running after a failed open.
void writeFile(const char* name, const QByteArray& text) {
    QDir().mkpath(testsupport::dataDirectory());
    QFile file(filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

// The memset zeroes every byte, including padding and the unused tail of code. strncpy bounded by
// the field size then copies at most the field and adds no terminator when the text fills it.
CloudStockCode stock(const char* code, int market) {
    CloudStockCode item;
    std::memset(&item, 0, sizeof item);
    std::strncpy(item.code, code, sizeof item.code);
    item.market = market;
    return item;
}

// The record points into the caller's vector. That is valid here because callback runs
// synchronously and returns before the vector goes away.
int deliverStocks(const std::vector<CloudStockCode>& items) {
    const CloudStockRecord record{CLOUD_STOCK_KIND_STOCKS, int32_t(items.size()), items.data()};
    return QCloudStockDll::callback(&record);
}

// Same wrapping for strategy records, used with the actions and query kinds.
int deliver(int32_t kind, const std::vector<CloudStockStrategy>& items) {
    const CloudStockRecord record{kind, int32_t(items.size()), items.data()};
    return QCloudStockDll::callback(&record);
}

// Groups as "id=name:code/market,..." joined by " | ".
QString layout(const QCloudStockService& service) {
    QStringList groups;
    for (const QJsonValue& value : service.getGroups()) {
        const QJsonObject group = value.toObject();
        QStringList codes;
        for (const QJsonValue& code : group.value("codes").toArray())
            codes << code.toObject().value("code").toString() + "/" + code.toObject().value("market_id").toString();
        // group_id goes through toVariant so that a numeric id prints as its digits rather than as
        // an empty string.
        groups << group.value("group_id").toVariant().toString() + "=" + group.value("group_name").toString() + ":" +
                      codes.join(',');
    }
    return groups.join(" | ");
}

class QCloudStockServiceTest : public ::testing::Test {
protected:
    // Removing both files lets the constructor start from no saved document. The clock is
    // installed before the service is built, so every group name it derives uses the fixed
    // instant.
    void SetUp() override {
        QFile::remove(filePath("DorivIrude.json"));
        QFile::remove(filePath("DorivIrude.json.corrupt"));
        // 2026-12-13 07:04:05 UTC is 15:04:05 in China.
        QCloudStockDll::setClock([] { return QDateTime(QDate(2026, 12, 13), QTime(7, 4, 5), Qt::UTC); });
        service = std::make_unique<QCloudStockService>();
    }
    void TearDown() override { QCloudStockDll::setClock(nullptr); }

    std::unique_ptr<QCloudStockService> service;
};

// Reading the document must not create the file. The compact form shows the fixed code and msg
// members around an empty result.
TEST_F(QCloudStockServiceTest, WithoutAFileTheServiceStartsEmptyAndWritesNothing) {
    EXPECT_EQ(QJsonDocument(service->getJson()).toJson(QJsonDocument::Compact),
              QByteArray(R"({"code":"0000","msg":"success","result":[]})"));
    EXPECT_FALSE(QFile::exists(filePath("DorivIrude.json")));
}

// The pick's group goes before the existing "old" group. Its id and name are the fixed instant in
// China time, 07:04:05 UTC plus eight hours giving 15:04:05, with a two-digit year. A second
// instance also receives updateCloudStock, and groupKeys on the cloud-stock document finds the
// pick's three codes.
TEST_F(QCloudStockServiceTest, APickBecomesTheNewestGroupNamedByChinaTimeAndIsSaved) {
    service->addGroup("old", "旧组", QVariantList{QVariantMap{{"code", "600000"}, {"market_id", "1"}}});
    QCloudStockService other;
    QSignalSpy updates(&other, &QCloudStockService::updateCloudStock);
    QSignalSpy messages(service.get(), &QCloudStockService::showMessage);
    QSignalSpy picks(service.get(), &QCloudStockService::cloudStockPicked);

    // Only the first 6 bytes of a code count; the market is at byte 12.
    EXPECT_EQ(deliverStocks({stock("600519XY", 1), stock("000001", 2), stock("1A0001", 1)}), 1);

    EXPECT_EQ(layout(*service), "26/12/13 15:04:05=26/12/13 15:04:05:600519/1,000001/2,1A0001/1 | old=旧组:600000/1");
    EXPECT_EQ(updates.count(), 1);
    ASSERT_EQ(picks.count(), 1);
    EXPECT_EQ(picks.at(0).at(0).toString(), "26/12/13 15:04:05");
    EXPECT_EQ(messages.count(), 0);
    const QJsonObject saved = QJsonDocument::fromJson(fileText("DorivIrude.json")).object();
    EXPECT_EQ(saved, service->getJson());
    const auto keys = GroupDocument::groupKeys(GroupDocument::cloudStock(), 0);
    ASSERT_TRUE(keys && keys->size() == 3u) << "the quote tables read the same document";
}

// 501 codes run from 600000 to 600500. Only the first 500 are kept, so index 499 is 600499 and
// 600500 is dropped, with exactly one capped message.
TEST_F(QCloudStockServiceTest, MoreThan500PicksAreCutTo500WithOneMessage) {
    std::vector<CloudStockCode> items;
    for (int i = 0; i < 501; ++i) items.push_back(stock(QByteArray::number(600000 + i).constData(), 1));
    QSignalSpy messages(service.get(), &QCloudStockService::showMessage);

    deliverStocks(items);

    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.at(0).at(0).toString(), QString::fromUtf8(kCappedMessage));
    const QJsonArray codes = service->getGroups().at(0).toObject().value("codes").toArray();
    ASSERT_EQ(codes.size(), 500);
    EXPECT_EQ(codes.at(499).toObject().value("code").toString(), "600499");
}

// Four unusable records each return 0 but only three raise the message, so one of them is refused
// silently. None adds a group, signals an update or writes the file.
TEST_F(QCloudStockServiceTest, AnEmptyPickTellsTheUserAndAddsNothing) {
    QSignalSpy messages(service.get(), &QCloudStockService::showMessage);
    QSignalSpy updates(service.get(), &QCloudStockService::updateCloudStock);
    const CloudStockRecord nullItems{CLOUD_STOCK_KIND_STOCKS, 3, nullptr};
    // A negative count is paired with a non-null pointer so that the count alone decides the
    // rejection.
    const CloudStockRecord negative{CLOUD_STOCK_KIND_STOCKS, -1, &nullItems};

    EXPECT_EQ(deliverStocks({}), 0);
    EXPECT_EQ(QCloudStockDll::callback(&nullItems), 0);
    EXPECT_EQ(QCloudStockDll::callback(&negative), 0);
    EXPECT_EQ(QCloudStockDll::callback(nullptr), 0);

    ASSERT_EQ(messages.count(), 3);
    EXPECT_EQ(messages.at(0).at(0).toString(), QString::fromUtf8(kNothingPicked));
    EXPECT_EQ(updates.count(), 0);
    EXPECT_TRUE(service->getGroups().isEmpty());
    EXPECT_FALSE(QFile::exists(filePath("DorivIrude.json")));
}

// Both picks arrive within the fixed second and get the same id, newest first. removeGroup with
// that shared id deletes only the first match, the newer group, and rewrites the file.
TEST_F(QCloudStockServiceTest, TwoPicksInOneSecondShareAnIdAndRemoveTakesTheNewer) {
    deliverStocks({stock("600000", 1)});
    deliverStocks({stock("000002", 2)});
    ASSERT_EQ(layout(*service), "26/12/13 15:04:05=26/12/13 15:04:05:000002/2 | 26/12/13 15:04:05=26/12/13 15:04:05:600000/1");

    service->removeGroup("26/12/13 15:04:05");

    EXPECT_EQ(layout(*service), "26/12/13 15:04:05=26/12/13 15:04:05:600000/1");
    EXPECT_EQ(QJsonDocument::fromJson(fileText("DorivIrude.json")).object(), service->getJson());
}

// fromJson loads groups without writing the file. The numeric group_id 3 never matches the text
// "3", so editGroup, removeGroup and getGroupCodes ignore it. An unknown or empty id also changes
// nothing. Only the first real edit writes the whole document, numeric group included.
TEST_F(QCloudStockServiceTest, EditsOfUnknownOrNumericIdsChangeAndWriteNothing) {
    service->fromJson(R"({"code":"0000","msg":"success","result":[
        {"group_id":3,"group_name":"数字","codes":[{"code":"600000","market_id":"1"}]},
        {"group_id":"a","group_name":"文字","codes":[]}]})");
    QSignalSpy updates(service.get(), &QCloudStockService::updateCloudStock);
    const QString before = layout(*service);

    service->editGroup("b", "新名");
    service->editGroup("3", "新名");
    service->removeGroup("3");
    service->removeGroup("");

    EXPECT_EQ(layout(*service), before);
    EXPECT_FALSE(service->getGroupCodes("3").isValid());
    EXPECT_TRUE(service->getGroupCodes("a").isValid());
    EXPECT_EQ(updates.count(), 0);
    EXPECT_FALSE(QFile::exists(filePath("DorivIrude.json")));

    service->editGroup("a", "改名");
    EXPECT_EQ(layout(*service), "3=数字:600000/1 | a=改名:");
    EXPECT_EQ(updates.count(), 1);
    EXPECT_EQ(QJsonDocument::fromJson(fileText("DorivIrude.json")).object(), service->getJson());
}

// None of the four texts parses to an object, so each leaves the groups untouched. A file holding
// "{broken" is copied to the .corrupt name, and the new instance still shows the earlier groups
// rather than the file's contents.
TEST_F(QCloudStockServiceTest, TextThatIsNoJsonObjectIsKeptOutAndAnUnreadableFileSetAside) {
    service->addGroup("g", "组", QVariantList{});
    const QString before = layout(*service);
    for (const char* text : {"nonsense", "[]", "12", "{\"result\":"}) {
        service->fromJson(QString::fromLatin1(text));
        EXPECT_EQ(layout(*service), before) << text;
    }

    writeFile("DorivIrude.json", "{broken");
    QCloudStockService reloaded;
    EXPECT_EQ(layout(reloaded), before);
    EXPECT_EQ(fileText("DorivIrude.json.corrupt"), QByteArray("{broken")) << "kept before any save replaces it";
}

TEST_F(QCloudStockServiceTest, AnEditThatCouldNotBeWrittenIsNotLostToTheNextInstance) {
    // Making the path a directory makes every save fail. The later instance still sees the edit,
    // so edits live in shared memory and not only on disk. Once the directory is gone, the next
    // edit writes the whole document.
    ASSERT_TRUE(QDir().mkpath(filePath("DorivIrude.json")));  // a directory: no file can be written there
    service->addGroup("kept", "未写入", QVariantList{});
    QCloudStockService later;
    EXPECT_EQ(layout(later), "kept=未写入:");

    ASSERT_TRUE(QDir(filePath("DorivIrude.json")).removeRecursively());
    service->editGroup("kept", "已写入");
    EXPECT_EQ(QJsonDocument::fromJson(fileText("DorivIrude.json")).object(), service->getJson());
}

// setToday fixes the day that rights are compared against. CND-TS-1 ends after that day and
// CND-TS-OLD ended the day before. The passing records show that a record whose last field is 0
// goes through without any right.
TEST_F(QCloudStockServiceTest, StrategyActionsPassOnlyWithEveryRightGranted) {
    QBaseService::setToday(QDate(2026, 12, 13));
    QBaseService().setLoginInfo(QJsonDocument::fromJson(R"({"permission":[
        {"function_id":"CND-TS-1","end_date":"2027-01-01"},
        {"function_id":"CND-TS-OLD","end_date":"2026-12-12"}]})").object());
    QSignalSpy commands(service.get(), &QCloudStockService::updateActionCmd);
    QSignalSpy messages(service.get(), &QCloudStockService::showMessage);
    const std::string longArgs(200, 'x');

    // Each accepted record becomes "id|period|args" and the batch returns 1. For MY-2, "MY-2|5|"
    // is 7 characters, so 121 x's fill the 128-character limit. A record of null fields gives
    // "|0|".
    EXPECT_EQ(deliver(CLOUD_STOCK_KIND_ACTIONS, {{L"金叉", "TS-1", "MACD>0", 33, 1},
                                                 {L"自定", "MY-2", longArgs.c_str(), 5, 0},
                                                 {nullptr, nullptr, nullptr, 0, 0}}),
              1);
    ASSERT_EQ(commands.count(), 3);
    EXPECT_EQ(commands.at(0).at(0).toString(), "TS-1|33|MACD>0");
    EXPECT_EQ(commands.at(1).at(0).toString(), "MY-2|5|" + QString(121, 'x')) << "128 characters at most";
    EXPECT_EQ(commands.at(2).at(0).toString(), "|0|");
    EXPECT_EQ(messages.count(), 0);

    commands.clear();
    // Each batch pairs a valid TS-1 with one expired or missing right. It returns 0 and emits no
    // command. It shows one message naming the failing record, and the expired and missing cases
    // use different texts.
    for (const char* id : {"TS-OLD", "TS-NONE"}) {
        EXPECT_EQ(deliver(CLOUD_STOCK_KIND_ACTIONS, {{L"金叉", "TS-1", "", 33, 1}, {L"过期", id, "", 33, 1}}), 0);
    }
    EXPECT_EQ(commands.count(), 0) << "a batch with one missing right is dropped whole";
    ASSERT_EQ(messages.count(), 2);
    EXPECT_EQ(messages.at(0).at(0).toString(), "您的“选股-过期”使用权限已过期，请续费后使用。");
    EXPECT_EQ(messages.at(1).at(0).toString(), "您没有“选股-过期”的使用权限，请开通后使用。");
    QBaseService::setToday(QDate());
}

// A query answers 1 when the right is recorded at all, so the expired TS-Q2 still answers 1. Only
// the first record counts, because the second is always TS-Q1 yet TS-Q3 answers 0. "X9" answers 0
// although CND-X9 is recorded. Queries never show a message.
TEST_F(QCloudStockServiceTest, StrategyQueryAnswersWhetherARightIsRecorded) {
    QBaseService::setToday(QDate(2026, 12, 13));
    QBaseService().setLoginInfo(QJsonDocument::fromJson(R"({"permission":[
        {"function_id":"CND-TS-Q1","end_date":"2027-01-01"},
        {"function_id":"CND-TS-Q2","end_date":"2020-01-01"},
        {"function_id":"CND-X9","end_date":"2027-01-01"}]})").object());
    QSignalSpy messages(service.get(), &QCloudStockService::showMessage);
    const struct {
        const char* id;
        int answer;
    } cases[] = {{"TS-Q1", 1}, {"TS-Q2", 1}, {"TS-Q3", 0}, {"X9", 0}, {"", 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(deliver(CLOUD_STOCK_KIND_QUERY, {{L"", c.id, "", 0, 0}, {L"", "TS-Q1", "", 0, 0}}), c.answer) << c.id;
    }
    EXPECT_EQ(deliver(CLOUD_STOCK_KIND_QUERY, {}), 0);
    EXPECT_EQ(messages.count(), 0);

    // For type 2, string items stay only when their right is recorded, so TS-Q3 is dropped. Object
    // items and empty groups stay. The compact output lists keys in sorted order, as QJsonObject
    // stores them.
    const QVariant answer = service->cloudStockResponse(QJsonDocument::fromJson(R"({"type":2,"data":[
        {"name":"a","items":["TS-Q1","TS-Q3",{"key":"TS-Q2"}]},{"items":[]}]})").object());
    EXPECT_EQ(QJsonDocument(answer.toJsonArray()).toJson(QJsonDocument::Compact),
              QByteArray(R"([{"items":["TS-Q1",{"key":"TS-Q2"}],"name":"a"},{"items":[]}])"));
    QBaseService::setToday(QDate());
}

// Type 0 data are treated like a stocks record and return 1. Type 1 data become one action
// command, with the period read from "peroid" as spelled. An unknown type answers an invalid
// QVariant.
TEST_F(QCloudStockServiceTest, TheWebFormIsProcessedLikeTheToolsRecords) {
    QSignalSpy commands(service.get(), &QCloudStockService::updateActionCmd);
    const QVariant picked = service->cloudStockResponse(QJsonDocument::fromJson(R"({"type":0,"data":[
        {"stock_code":"600036","exchange_type":"1"},{"stock_code":"300750","exchange_type":"2"}]})").object());
    EXPECT_EQ(picked.toInt(), 1);
    EXPECT_EQ(layout(*service), "26/12/13 15:04:05=26/12/13 15:04:05:600036/1,300750/2");

    service->cloudStockResponse(QJsonDocument::fromJson(
        R"({"type":1,"data":[{"name":"量比","id":"VR-1","args":"VR>2","peroid":"33","type":0}]})").object());
    ASSERT_EQ(commands.count(), 1);
    EXPECT_EQ(commands.at(0).at(0).toString(), "VR-1|33|VR>2");
    EXPECT_FALSE(service->cloudStockResponse(QJsonObject{{"type", 9}}).isValid());
}

// The callback returns 1 on the tool's thread at once. The group is added later by the test's
// event loop, so the test waits up to 5000 ms for updateCloudStock before it checks the layout.
TEST_F(QCloudStockServiceTest, APickDeliveredFromAnotherThreadIsTakenOnTheGuiThread) {
    QSignalSpy updates(service.get(), &QCloudStockService::updateCloudStock);
    int answer = -1;
    std::thread tool([&answer] {
        const CloudStockCode items[] = {stock("601318", 1)};
        const CloudStockRecord record{CLOUD_STOCK_KIND_STOCKS, 1, items};
        answer = QCloudStockDll::callback(&record);
    });
    tool.join();
    EXPECT_EQ(answer, 1);
    ASSERT_TRUE(updates.wait(5000));
    EXPECT_EQ(layout(*service), "26/12/13 15:04:05=26/12/13 15:04:05:601318/1");
}

TEST_F(QCloudStockServiceTest, WithoutTheToolShowCloudStockDoesNothing) {
    // With no tool reachable at that endpoint the call returns false and leaves the groups empty.
    EXPECT_FALSE(service->showCloudStock("app", "http://127.0.0.1:1", "u", "s", 1));
    EXPECT_TRUE(service->getGroups().isEmpty());
}

}  // namespace
