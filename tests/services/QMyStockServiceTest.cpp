/*
 * Tests QMyStockService, which edits one watch-list document: a result array of groups, each with
 * group_id, group_name and codes made of code and market_id pairs. Every instance shares that
 * document, so a change through one is seen and signalled by all the others, and loading kDocument
 * in SetUp resets the state for each test. The tests cover lookup by code and market, id matching
 * by text, adding, removing and moving securities and groups, group-name checks, new-id numbering,
 * and the version counter that follows each change.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QStringList>

#include <functional>
#include <string>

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

// Because the document is shared, the fixture's own instance is enough to reset it, and a local
// instance in a test sees the same data.
class QMyStockServiceTest : public ::testing::Test {
protected:
    void SetUp() override { service.fromJson(QString::fromUtf8(kDocument)); }

    // Groups are addressed by their position in result. An index past the end reads as an empty
    // codes array.
    QJsonArray codesOf(int group) const {
        return service.getJson().value("result").toArray().at(group).toObject().value("codes").toArray();
    }

    // Each group as "id:code/market_id,code/market_id", groups joined by
    // " | ", so one literal shows the whole document.
    std::string layout() const {
        QStringList groups;
        for (const QJsonValue& group : service.getJson().value("result").toArray()) {
            QStringList codes;
            for (const QJsonValue& entry : group.toObject().value("codes").toArray()) {
                codes << entry.toObject().value("code").toString() + "/" + entry.toObject().value("market_id").toString();
            }
            // group_id goes through toVariant so that group 3's numeric id prints as "3".
            groups << group.toObject().value("group_id").toVariant().toString() + ":" + codes.join(",");
        }
        return groups.join(" | ").toStdString();
    }

    QMyStockService service;
};

// Six texts that are not a JSON object leave the document as it was. An object replaces the whole
// document and keeps unknown members such as extra.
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

// The other instance sees data loaded through service, and its own reload empties the lookups of
// service and the static document() alike.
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
    // Each case gives the expected answer from isExist and getGroup and, when set, the id of the
    // first group holding the security.
    const Case cases[] = {
        {"600000", 1, true, "1"},   // first group of two holding it
        {"600519", 1, true, "2"},
        {"600000", 2, false, nullptr},
        {"000001", 2, true, "1"},
        {"300750", 0, true, nullptr},  // "x" counts as market 0; that group's id is a number
        {"300750", 2, false, nullptr},
        {"", 0, false, nullptr},
    };
    // getGroup returns the first group that holds the code under the same market. Group 3's id is
    // a number, so toString would read it as empty and that case skips the id check.
    for (const Case& c : cases) {
        EXPECT_EQ(service.isExist(c.code, c.market), c.exists) << c.code << "/" << c.market;
        const QVariant group = service.getGroup(c.code, c.market);
        EXPECT_EQ(group.isValid(), c.exists) << c.code;
        if (c.groupId) EXPECT_EQ(group.toJsonObject().value("group_id").toString(), QString(c.groupId));
    }
}

// getGroupIndex compares ids as text, so the numeric id 3 is never found and the empty id matches
// nothing.
TEST_F(QMyStockServiceTest, GroupIndexComparesTextIds) {
    EXPECT_EQ(service.getGroupIndex("1"), 0);
    EXPECT_EQ(service.getGroupIndex("2"), 1);
    EXPECT_EQ(service.getGroupIndex("3"), -1);  // the id is the number 3
    EXPECT_EQ(service.getGroupIndex(""), -1);
}

// addStock inserts at the front of the group's codes and stores the market as text. Group 0 grows
// from 2 to 4 codes, and each add signals once on both instances.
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

// A security already in the group and indexes outside 0..2 leave the document equal and raise no
// signal.
TEST_F(QMyStockServiceTest, AddThatChangesNothingDoesNotSignal) {
    QSignalSpy spy(&service, &QMyStockService::updateMyStock);
    const QJsonObject before = service.getJson();
    service.addStock(2, "600519", 1);  // already in group 2
    service.addStock(3, "601318", 1);  // index equal to the group count
    service.addStock(-1, "601318", 1);
    EXPECT_EQ(service.getJson(), before);
    EXPECT_EQ(spy.count(), 0);
}

// removeStock deletes only the first match, in group 0, which drops from 2 to 1 code while group 1
// keeps 2. A wrong market or an unknown code changes nothing.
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

// renameGroup returns the group's id for an index in range and an invalid QVariant otherwise. A
// rename emits version changes but no updateMyStock.
TEST_F(QMyStockServiceTest, RenameAnswersTheGroupId) {
    QSignalSpy spy(&service, &QMyStockService::updateMyStock);
    EXPECT_EQ(service.renameGroup(1, "长线").toString(), "2");
    EXPECT_EQ(service.getJson().value("result").toArray().at(1).toObject().value("group_name").toString(), "长线");
    EXPECT_FALSE(service.renameGroup(3, "x").isValid());
    EXPECT_FALSE(service.renameGroup(-1, "x").isValid());
    EXPECT_EQ(spy.count(), 0);
}

// The new id is one more than the largest id that reads as a whole non-negative decimal, text or
// number. "0012" counts as 12, giving 13. " 9", "abc", -4, 8.5 and a 20-digit text are skipped.
// With no such id the answer is "1". The group is appended last with its id as text.
TEST_F(QMyStockServiceTest, NewGroupsTakeTheNextNumericId) {
    struct Case {
        const char* name;
        const char* document;
        const char* id;
    };
    const Case cases[] = {
        {"empty document", "{}", "1"},
        {"no groups", R"({"result": []})", "1"},
        {"text and number ids", R"({"result": [{"group_id": "1"}, {"group_id": "2"}, {"group_id": 3}]})", "4"},
        {"gaps and leading zeros", R"({"result": [{"group_id": "0012"}, {"group_id": "abc"}, {"group_id": "7"}]})", "13"},
        {"no numeric id", R"({"result": [{"group_id": "abc"}, {"group_id": " 9"}, {"group_id": -4}, {}]})", "1"},
        {"fractions and huge ids are not numbers",
         R"({"result": [{"group_id": 8.5}, {"group_id": "99999999999999999999"}, {"group_id": "5"}]})", "6"},
    };
    for (const Case& c : cases) {
        service.fromJson(c.document);
        const int groupsBefore = service.getJson().value("result").toArray().size();
        EXPECT_EQ(service.addGroup("新组").toStdString(), c.id) << c.name;
        const QJsonArray groups = service.getJson().value("result").toArray();
        ASSERT_EQ(groups.size(), groupsBefore + 1) << c.name;
        const QJsonObject added = groups.last().toObject();
        EXPECT_EQ(added, (QJsonObject{{"group_id", c.id}, {"group_name", "新组"}, {"codes", QJsonArray()}})) << c.name;
    }
}

// Accepted names are 1 to 32 characters counted by code point, so 32 astral characters pass even
// though they take 64 UTF-16 units. Tab, newline and 0x7F refuse the name, while spaces are kept.
// A refused name returns an empty id and leaves the document unchanged.
TEST_F(QMyStockServiceTest, GroupNamesAreCheckedLikeTheBackOffice) {
    struct Case {
        const char* name;
        QString groupName;
        bool accepted;
    };
    const QString astral = QString::fromUcs4(U"\U0001F600");  // two UTF-16 units, one character
    const Case cases[] = {
        {"empty", "", false},
        {"32 characters", QString(32, QChar(0x80A1)), true},
        {"33 characters", QString(33, QChar(0x80A1)), false},
        {"32 astral characters", astral.repeated(32), true},
        {"33 astral characters", astral.repeated(33), false},
        {"a tab", "长\t线", false},
        {"a newline", "长线\n", false},
        {"delete", QString("a") + QChar(0x7F), false},
        {"spaces", " 长 线 ", true},
    };
    for (const Case& c : cases) {
        service.fromJson(QString::fromUtf8(kDocument));
        const QJsonObject before = service.getJson();
        const QString id = service.addGroup(c.groupName);
        EXPECT_EQ(!id.isEmpty(), c.accepted) << c.name;
        if (!c.accepted) EXPECT_EQ(service.getJson(), before) << c.name;
    }
}

// removeGroup returns the removed group's id as text, so the numeric 3 comes back as "3". An
// out-of-range index returns "" and emits nothing, and top-level members such as msg stay.
TEST_F(QMyStockServiceTest, RemoveGroupTakesItsSecurities) {
    QSignalSpy spy(&service, &QMyStockService::updateMyStock);
    EXPECT_EQ(service.removeGroup(1), "2");
    EXPECT_EQ(layout(), "1:600000/1,000001/2 | 3:300750/x");
    EXPECT_FALSE(service.isExist("600519", 1));
    EXPECT_EQ(service.removeGroup(1), "3");  // a numeric id answered as text
    EXPECT_EQ(spy.count(), 2);

    for (int outOfRange : {1, -1, 100}) EXPECT_EQ(service.removeGroup(outOfRange), "") << outOfRange;
    EXPECT_EQ(layout(), "1:600000/1,000001/2");
    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(service.getJson().value("msg").toString(), "success");
}

// moveStock drops every copy of the security, then inserts it at the position in the target group.
// The position is clamped: below 0 means the front, past the end means the end. It returns true,
// with one signal, only when the layout changes. An absent security is added, and a moved entry
// keeps its own market text, so "x" survives a move made with market 0.
TEST_F(QMyStockServiceTest, MoveStockPlacesTheSecurityInItsTargetGroup) {
    struct Case {
        const char* name;
        const char* code;
        int market;
        int group;
        int position;
        bool changed;
        const char* layout;
    };
    const char* const unchanged = "1:600000/1,000001/2 | 2:600000/1,600519/1 | 3:300750/x";
    const Case cases[] = {
        {"to the front", "000001", 2, 0, 0, true, "1:000001/2,600000/1 | 2:600000/1,600519/1 | 3:300750/x"},
        {"to its own place", "000001", 2, 0, 1, false, unchanged},
        {"past the end: its own place", "000001", 2, 0, 7, false, unchanged},
        {"negative: the front", "600519", 1, 1, -3, true, "1:600000/1,000001/2 | 2:600519/1,600000/1 | 3:300750/x"},
        // Both copies go: a security sits in one group at most afterwards.
        {"held twice", "600000", 1, 0, 1, true, "1:000001/2,600000/1 | 2:600519/1 | 3:300750/x"},
        {"across groups", "600519", 1, 0, 1, true, "1:600000/1,600519/1,000001/2 | 2:600000/1 | 3:300750/x"},
        {"absent: added", "601318", 1, 2, 1, true, "1:600000/1,000001/2 | 2:600000/1,600519/1 | 3:300750/x,601318/1"},
        {"the entry keeps its own market text", "300750", 0, 0, 1, true,
         "1:600000/1,300750/x,000001/2 | 2:600000/1,600519/1 | 3:"},
        {"group index equal to the count", "600519", 1, 3, 0, false, unchanged},
        {"negative group index", "600519", 1, -1, 0, false, unchanged},
    };
    for (const Case& c : cases) {
        service.fromJson(QString::fromUtf8(kDocument));
        QSignalSpy spy(&service, &QMyStockService::updateMyStock);
        EXPECT_EQ(service.moveStock(c.code, c.market, c.group, c.position), c.changed) << c.name;
        EXPECT_EQ(layout(), c.layout) << c.name;
        EXPECT_EQ(spy.count(), c.changed ? 1 : 0) << c.name;
    }
}

// Every change moves `version` once, on every instance; updateMyStock comes
// only from the list edits.
TEST_F(QMyStockServiceTest, VersionFollowsEveryChangeOfTheDocument) {
    // The counter is read through the Qt property system on another instance, and must agree with
    // version() on the instance that was edited.
    QMyStockService other;
    QSignalSpy versionSpy(&other, &QMyStockService::versionChanged);
    QSignalSpy listSpy(&other, &QMyStockService::updateMyStock);
    struct Step {
        const char* name;
        std::function<void()> edit;
        int versions;
        int listEdits;
    };
    // fromJson and renameGroup move version without updateMyStock. Each no-op (the same document,
    // the same name, a held security, a refused name, a move to its own place, an out-of-range
    // index) moves neither.
    const Step steps[] = {
        {"fromJson of another document", [&] { service.fromJson(R"({"result": [{"group_id": "1", "codes": []}]})"); }, 1, 0},
        {"fromJson of the same document", [&] { service.fromJson(R"({"result": [{"group_id": "1", "codes": []}]})"); }, 0, 0},
        {"fromJson of no object", [&] { service.fromJson("[]"); }, 0, 0},
        {"renameGroup", [&] { service.renameGroup(0, "长线"); }, 1, 0},
        {"renameGroup to the same name", [&] { service.renameGroup(0, "长线"); }, 0, 0},
        {"addStock", [&] { service.addStock(0, "600000", 1); }, 1, 1},
        {"addStock of a held security", [&] { service.addStock(0, "600000", 1); }, 0, 0},
        {"addGroup", [&] { service.addGroup("短线"); }, 1, 1},
        {"addGroup refused", [&] { service.addGroup(""); }, 0, 0},
        {"moveStock", [&] { service.moveStock("600000", 1, 1, 0); }, 1, 1},
        {"moveStock to its place", [&] { service.moveStock("600000", 1, 1, 0); }, 0, 0},
        {"removeStock", [&] { service.removeStock("600000", 1); }, 1, 1},
        {"removeGroup", [&] { service.removeGroup(1); }, 1, 1},
        {"removeGroup out of range", [&] { service.removeGroup(1); }, 0, 0},
    };
    for (const Step& step : steps) {
        const int before = other.property("version").toInt();
        versionSpy.clear();
        listSpy.clear();
        step.edit();
        EXPECT_EQ(other.property("version").toInt() - before, step.versions) << step.name;
        EXPECT_EQ(service.version(), other.version()) << step.name;
        EXPECT_EQ(versionSpy.count(), step.versions) << step.name;
        EXPECT_EQ(listSpy.count(), step.listEdits) << step.name;
    }
}

// With no result member, lookups find nothing and addStock and removeStock leave the document as
// the empty object.
TEST_F(QMyStockServiceTest, EmptyDocumentAnswersNothing) {
    service.fromJson("{}");
    EXPECT_FALSE(service.isExist("600000", 1));
    EXPECT_EQ(service.getGroupIndex("1"), -1);
    service.addStock(0, "600000", 1);
    service.removeStock("600000", 1);
    EXPECT_EQ(service.getJson(), QJsonObject());
}

}  // namespace
