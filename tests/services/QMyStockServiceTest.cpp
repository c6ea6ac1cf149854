#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>

#include "services/QMyStockService.h"

namespace {

// Three groups; 600000 sits in groups "1" and "2", group "3" has a numeric
// id and a code whose market is no decimal text.
const char* const kDocument = R"({
  "code": "0000", "msg": "success",
  "result": [
    {"group_id": "1", "group_name": "自选股1",
     "codes": [{"code": "600000", "market_id": "1"}, {"code": "000001", "market_id": "2"}]},
    {"group_id": "2", "group_name": "自选股2",
     "codes": [{"code": "600000", "market_id": "1"}, {"code": "600519", "market_id": "1"}]},
    {"group_id": 3, "group_name": "自选股3",
     "codes": [{"code": "300750", "market_id": "x"}]}
  ]})";

class QMyStockServiceTest : public ::testing::Test {
protected:
    void SetUp() override { service.fromJson(QString::fromUtf8(kDocument)); }

    QJsonArray codesOf(int group) const {
        return service.getJson().value("result").toArray().at(group).toObject().value("codes").toArray();
    }

    QMyStockService service;
};

TEST_F(QMyStockServiceTest, FromJsonReplacesOnlyWithAnObject) {
    const QJsonObject before = service.getJson();
    for (const char* bad : {"", "not json", "[1,2]", "\"text\"", "{\"result\": [", "42"}) {
        service.fromJson(QString::fromUtf8(bad));
        EXPECT_EQ(service.getJson(), before) << bad;
    }
    service.fromJson(R"({"result": [], "extra": 1})");
    EXPECT_EQ(service.getJson().value("extra").toInt(), 1);
    EXPECT_TRUE(service.getJson().value("result").toArray().isEmpty());
}

TEST_F(QMyStockServiceTest, EveryInstanceSharesTheDocument) {
    QMyStockService other;
    EXPECT_TRUE(other.isExist("600519", 1));
    other.fromJson(R"({"result": []})");
    EXPECT_FALSE(service.isExist("600519", 1));
    EXPECT_TRUE(QMyStockService::document().value("result").toArray().isEmpty());
}

TEST_F(QMyStockServiceTest, LookupMatchesCodeAndMarket) {
    struct Case {
        const char* code;
        int market;
        bool exists;
        const char* groupId;
    };
    const Case cases[] = {
        {"600000", 1, true, "1"},   // first group of two holding it
        {"600519", 1, true, "2"},
        {"600000", 2, false, nullptr},
        {"000001", 2, true, "1"},
        {"300750", 0, true, nullptr},  // "x" counts as market 0; that group's id is a number
        {"300750", 2, false, nullptr},
        {"", 0, false, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(service.isExist(c.code, c.market), c.exists) << c.code << "/" << c.market;
        const QVariant group = service.getGroup(c.code, c.market);
        EXPECT_EQ(group.isValid(), c.exists) << c.code;
        if (c.groupId) EXPECT_EQ(group.toJsonObject().value("group_id").toString(), QString(c.groupId));
    }
}

TEST_F(QMyStockServiceTest, GroupIndexComparesTextIds) {
    EXPECT_EQ(service.getGroupIndex("1"), 0);
    EXPECT_EQ(service.getGroupIndex("2"), 1);
    EXPECT_EQ(service.getGroupIndex("3"), -1);  // the id is the number 3
    EXPECT_EQ(service.getGroupIndex(""), -1);
}

TEST_F(QMyStockServiceTest, AddPutsTheNewestFirstAndSignalsEveryInstance) {
    QMyStockService other;
    QSignalSpy spy(&service, &QMyStockService::updateMyStock);
    QSignalSpy otherSpy(&other, &QMyStockService::updateMyStock);
    service.addStock(0, "601318", 1);
    service.addStock(0, "000858", 2);
    ASSERT_EQ(codesOf(0).size(), 4);
    EXPECT_EQ(codesOf(0).at(0).toObject().value("code").toString(), "000858");
    EXPECT_EQ(codesOf(0).at(0).toObject().value("market_id"), QJsonValue("2"));  // market as text
    EXPECT_EQ(codesOf(0).at(1).toObject().value("code").toString(), "601318");
    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(otherSpy.count(), 2);
    EXPECT_EQ(service.getJson().value("code").toString(), "0000");  // other members stay
}

TEST_F(QMyStockServiceTest, AddThatChangesNothingDoesNotSignal) {
    QSignalSpy spy(&service, &QMyStockService::updateMyStock);
    const QJsonObject before = service.getJson();
    service.addStock(2, "600519", 1);  // already in group 2
    service.addStock(3, "601318", 1);  // index equal to the group count
    service.addStock(-1, "601318", 1);
    EXPECT_EQ(service.getJson(), before);
    EXPECT_EQ(spy.count(), 0);
}

TEST_F(QMyStockServiceTest, RemoveTakesOnlyTheFirstMatch) {
    QSignalSpy spy(&service, &QMyStockService::updateMyStock);
    service.removeStock("600000", 1);
    EXPECT_EQ(codesOf(0).size(), 1);
    EXPECT_EQ(codesOf(1).size(), 2);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_TRUE(service.isExist("600000", 1));  // still in the second group

    service.removeStock("600000", 2);  // wrong market: nothing
    service.removeStock("999999", 1);
    EXPECT_EQ(spy.count(), 1);
}

TEST_F(QMyStockServiceTest, RenameAnswersTheGroupId) {
    QSignalSpy spy(&service, &QMyStockService::updateMyStock);
    EXPECT_EQ(service.renameGroup(1, "长线").toString(), "2");
    EXPECT_EQ(service.getJson().value("result").toArray().at(1).toObject().value("group_name").toString(), "长线");
    EXPECT_FALSE(service.renameGroup(3, "x").isValid());
    EXPECT_FALSE(service.renameGroup(-1, "x").isValid());
    EXPECT_EQ(spy.count(), 0);
}

TEST_F(QMyStockServiceTest, EmptyDocumentAnswersNothing) {
    service.fromJson("{}");
    EXPECT_FALSE(service.isExist("600000", 1));
    EXPECT_EQ(service.getGroupIndex("1"), -1);
    service.addStock(0, "600000", 1);
    service.removeStock("600000", 1);
    EXPECT_EQ(service.getJson(), QJsonObject());
}

}  // namespace
