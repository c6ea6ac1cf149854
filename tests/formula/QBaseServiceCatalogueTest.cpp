// The formula catalogue half of QBaseService, on the process-wide registry
// filled by the start-up step.
#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QJsonDocument>

#include "formula/FormulaService.h"
#include "formula/FormulaSetUp.h"
#include "formula/QBaseService.h"
#include "util/HFileIO.h"

namespace {

// QJsonDocument::fromJson gives a null document on a syntax error, so bad text yields an empty
// object here.
QJsonObject parse(const char* json) { return QJsonDocument::fromJson(json).object(); }

// Every file lives in HFileIO's default directory, the same one handed to setUpFormulas.
QString dataPath(const QString& name) { return HFileIO().getDefaultPath() + "/" + name; }

// Returns an empty array both for a missing file and for an empty one. That is why the start-up
// test checks existence separately.
QByteArray fileBytes(const QString& name) {
    QFile file(dataPath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// WriteOnly truncates any earlier content. A failed open stops only this helper, through ASSERT.
void writeFile(const QString& name, const QByteArray& bytes) {
    QFile file(dataPath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Collects each entry's "name"; an entry without one contributes an empty string.
QStringList names(const QJsonArray& entries) {
    QStringList out;
    for (const QJsonValue& e : entries) out << e.toObject().value("name").toString();
    return out;
}

// Builds {"args": [{"value": v}, ...]}, the shape setFormulaParam reads its values from, in the
// given order.
QJsonObject args(std::initializer_list<QJsonValue> values) {
    QJsonArray list;
    for (const QJsonValue& v : values) list.append(QJsonObject{{"value", v}});
    return QJsonObject{{"args", list}};
}

class Catalogue : public ::testing::Test {
protected:
    // Start-up: a parameter file from an earlier session and the server's
    // formula list the login view saved.
    static void SetUpTestSuite() {
        // The first line is the completion flag ("1"; a "0" is ignored, as a later test shows).
        // Each further line is a name followed by tab-ended values: MACD gets 10, 8 and 30, and
        // 泽岐标 gets 55.
        writeFile("index.param", "1\nMACD\t10\t8\t30\t\n泽岐标\t55\t\n");
        writeFile("formula.json", R"({"code": 0, "result": [{"name": "x"}]})");
        // Runs once for the whole suite and fills the process-wide registry that every test here
        // reads.
        formula::setUpFormulas(HFileIO().getDefaultPath());
    }

    void SetUp() override {
        // A fixed today makes end-date comparisons repeatable. Removing the own-group file makes
        // each test start with no own groups.
        QBaseService::setToday(QDate(2024, 6, 15));
        QFile::remove(dataPath("formula_group_own.json"));
    }
    void TearDown() override {
        // QDate() clears the fixed date. Parameters are reset to their defaults because the
        // registry outlives each test, so a value set in one test would otherwise leak into the
        // next.
        QBaseService::setToday(QDate());
        for (const formula::FormulaFactoryPtr& f : formula::FormulaService::instance().formulas())
            f->params() = f->defaultParams();
    }
};

TEST_F(Catalogue, StartUpRegistersOnceAppliesTheParameterFileAndEmptiesTheServerList) {
    formula::FormulaService& registry = formula::FormulaService::instance();
    // After start-up there are 47 registered formulas and 12 built-in groups.
    EXPECT_EQ(registry.formulas().size(), 47u);
    EXPECT_EQ(registry.groups().size(), 12u);
    // The saved server list is emptied but the file itself is kept.
    EXPECT_EQ(fileBytes("formula.json"), QByteArray());
    EXPECT_TRUE(QFile::exists(dataPath("formula.json")));

    // The second set-up reads a file with only the MACD line. The count is unchanged and MACD's
    // first and third values are still 10 and 30.
    writeFile("index.param", "1\nMACD\t10\t8\t30\t\n");
    formula::setUpFormulas(HFileIO().getDefaultPath());  // a second call registers nothing twice
    EXPECT_EQ(registry.formulas().size(), 47u);
    EXPECT_EQ(registry.find("MACD")->params()[0].value, 10.0f);
    EXPECT_EQ(registry.find("MACD")->params()[2].value, 30.0f);
}

// A parameter file whose flag was never set (the write stopped before its
// end) is ignored at the next start.
TEST_F(Catalogue, AnInterruptedParameterFileIsIgnoredAtTheNextStart) {
    // The flag is 0, so neither line is applied and both formulas keep their default parameters.
    writeFile("index.param", "0\nMACD\t3\t4\t5\t\nBOLL\t7\t\n");
    formula::setUpFormulas(HFileIO().getDefaultPath());
    EXPECT_EQ(QBaseService().getFormula("MACD"), QBaseService().getFormulaDefault("MACD"));
    EXPECT_EQ(QBaseService().getFormula("BOLL"), QBaseService().getFormulaDefault("BOLL"));
}

// Flag 0 gives 15 main-chart formulas and flag 1 gives 27 pane formulas; 15 + 27 = 42 is what flag
// 2 returns, and -1 gives the same list. Order is kept, as the first-names checks show.
TEST_F(Catalogue, FormulaNamesByFlag) {
    QBaseService service;
    EXPECT_EQ(names(service.getFormulaNames(0, false)).mid(0, 5), QStringList({"MA", "MA2", "MBOLL", "BBI", "EXPMA"}));
    EXPECT_EQ(service.getFormulaNames(0, false).size(), 15);
    EXPECT_EQ(service.getFormulaNames(1, false).size(), 27);
    EXPECT_EQ(names(service.getFormulaNames(1, false)).mid(0, 3), QStringList({"分时成交", "VOL", "MACD"}));
    EXPECT_EQ(service.getFormulaNames(2, false).size(), 42) << "every formula but the five base series";
    EXPECT_EQ(service.getFormulaNames(-1, false), service.getFormulaNames(2, false));
    EXPECT_FALSE(names(service.getFormulaNames(2, false)).contains("KLINE"));
    // Each entry carries its permission id; open formulas such as VOL carry an empty string.
    EXPECT_EQ(service.getFormulaNames(1, false).at(13).toObject(),
              (QJsonObject{{"name", QStringLiteral("资金动向")}, {"permission", "FML-ZJDX"}}));
    EXPECT_EQ(service.getFormulaNames(1, false).at(1).toObject(), (QJsonObject{{"name", "VOL"}, {"permission", ""}}));
}

TEST_F(Catalogue, PermissionFilterKeepsOpenAndGrantedFormulas) {
    QBaseService service;
    // With today fixed at 2024-06-15, an end_date equal to today still grants and one a day
    // earlier does not. A formula whose id never appears in the permission list is dropped.
    service.setLoginInfo(parse(R"({"permission": [{"function_id": "FML-ZJDX", "end_date": "2024-06-15"},
                                                  {"function_id": "FML-HJJCD", "end_date": "2024-06-14"},
                                                  {"function_id": "FML-ZEQ", "end_date": "2025-01-01"}]})"));
    const QStringList panes = names(service.getFormulaNames(1, true));
    EXPECT_TRUE(panes.contains("MACD"));
    EXPECT_TRUE(panes.contains(QStringLiteral("资金动向"))) << "granted today";
    EXPECT_FALSE(panes.contains(QStringLiteral("黄金交叉点"))) << "expired yesterday";
    EXPECT_FALSE(panes.contains(QStringLiteral("分时决策"))) << "never granted";
    EXPECT_TRUE(panes.contains(QStringLiteral("泽岐标副图")));
    EXPECT_EQ(panes.size(), 13 + 2);
    // The main-chart list keeps its five open formulas and adds 泽岐标, whose FML-ZEQ grant runs into
    // 2025.
    EXPECT_EQ(names(service.getFormulaNames(0, true)),
              QStringList({"MA", "MA2", "MBOLL", "BBI", "EXPMA", QStringLiteral("泽岐标")}));
}

TEST_F(Catalogue, ParametersCurrentAndDefault) {
    QBaseService service;
    // The 12/26 values read here rely on TearDown having reset the parameters set by earlier
    // tests.
    const QJsonArray macd = service.getFormula("MACD").toJsonArray();
    ASSERT_EQ(macd.size(), 3);
    EXPECT_EQ(macd.at(0).toObject(), (QJsonObject{{"name", "SHORT"}, {"value", 12}, {"min", 2}, {"max", 200}}));
    EXPECT_EQ(macd.at(2).toObject().value("name").toString(), "LONG");
    // KLINE gives a valid but empty array, so "no parameters" can be told apart from an unknown
    // name. Lookup is case-sensitive: "macd" is invalid.
    EXPECT_TRUE(service.getFormula("KLINE").toJsonArray().isEmpty());
    EXPECT_TRUE(service.getFormula("KLINE").isValid());
    EXPECT_FALSE(service.getFormula("macd").isValid());
    EXPECT_FALSE(service.getFormulaDefault("nothing").isValid());

    // Two values overwrite only the first two parameters; the third keeps its 26. The defaults
    // stay as they were read before the change.
    ASSERT_TRUE(service.setFormulaParam("MACD", args({6.0, 5.0})));
    EXPECT_EQ(service.getFormula("MACD").toJsonArray().at(1).toObject().value("value").toDouble(), 5.0);
    EXPECT_EQ(service.getFormula("MACD").toJsonArray().at(2).toObject().value("value").toDouble(), 26.0);
    EXPECT_EQ(service.getFormulaDefault("MACD").toJsonArray(), macd);
}

TEST_F(Catalogue, SetParamRoundsToFourSignificantDigitsAndRewritesTheFile) {
    QBaseService service;
    struct Row { QJsonValue value; double stored; };
    // Each row pairs an input with the value stored. 12.345 becomes 12.35, 12345 becomes 12340,
    // and a padded numeric string is accepted. Values out of float range or not numeric (1e39,
    // "abc", null, true) are not stored, so the reset value 26 remains. setFormulaParam still
    // reports true for those.
    const Row rows[] = {{12.345, 12.35}, {12345, 12340}, {QStringLiteral(" 7.5 "), 7.5}, {0.015, 0.015},
                        {1e39, 26}, {QStringLiteral("abc"), 26}, {QJsonValue(), 26}, {true, 26}};
    for (const Row& row : rows) {
        // Resetting to 26 before each row makes a rejected input show up as 26.
        formula::FormulaService::instance().find("BOLL")->params()[0].value = 26;
        ASSERT_TRUE(service.setFormulaParam("BOLL", args({row.value})));
        EXPECT_EQ(service.getFormula("BOLL").toJsonArray().at(0).toObject().value("value").toDouble(), row.stored)
            << row.value.toVariant().toString().toStdString();
    }
    service.setFormulaParam("BOLL", args({12.345, 99}));  // extra values are not used
    // The rewritten file starts with the "1" completion flag, and BOLL's line holds the single
    // rounded value.
    EXPECT_TRUE(fileBytes("index.param").startsWith("1\n"));
    EXPECT_TRUE(fileBytes("index.param").contains("\nBOLL\t12.35\t\n"));

    // A separate service registered from scratch loads the written file and must see 12.35, so the
    // written form can be loaded back.
    formula::FormulaService fresh;
    formula::registerBuiltinFormulas(fresh);
    ASSERT_TRUE(fresh.loadParams(QFile::encodeName(QBaseService::paramFilePath()).toStdString()));
    EXPECT_EQ(fresh.find("BOLL")->params()[0].value, 12.35f);
}

TEST_F(Catalogue, SetParamOfAnUnknownFormulaStillRewritesTheFile) {
    // With no parameter file present, a call with an unknown name still returns true. It writes a
    // file that begins with the flag and a MLINE line with no values.
    QFile::remove(QBaseService::paramFilePath());
    EXPECT_TRUE(QBaseService().setFormulaParam("NOSUCH", args({1.0})));
    EXPECT_TRUE(fileBytes("index.param").startsWith("1\nMLINE\t\n"));
}

TEST_F(Catalogue, BuiltInGroupsComeBeforeOwnGroups) {
    QBaseService service;
    ASSERT_TRUE(service.addLocalFormulaGroup(
        QJsonObject{{"name", "mine"}, {"formulas", QJsonArray{"KDJ", "RSI"}}, {"permission", ""}}));
    ASSERT_TRUE(service.addLocalFormulaGroup(QJsonObject{{"name", "BBI"}, {"formulas", QJsonArray{"MA"}}}));
    const QJsonArray groups = service.getFormulaGroupNames();
    // Twelve built-in groups followed by the two own ones give 14 entries. Index 11 is the last
    // built-in group and index 12 the first own group.
    ASSERT_EQ(groups.size(), 14);
    EXPECT_EQ(groups.at(0).toObject(), (QJsonObject{{"name", "BBI"}, {"permission", ""}}));
    EXPECT_EQ(groups.at(2).toObject(),
              (QJsonObject{{"name", QStringLiteral("泽岐标")}, {"permission", "FML-ZEQ"}}));
    EXPECT_EQ(groups.at(11).toObject().value("name").toString(), QStringLiteral("BS决策"));
    EXPECT_EQ(groups.at(12).toObject().value("formulas").toArray(), (QJsonArray{"KDJ", "RSI"}));

    EXPECT_EQ(service.getFormulaGroup(QStringLiteral("泽岐标")),
              QStringList({QStringLiteral("泽岐标"), QStringLiteral("泽岐标副图"), "VOL"}));
    // The own group "BBI" is stored and listed, but lookup by that name answers with the built-in
    // group of the same name.
    EXPECT_EQ(service.getFormulaGroup("BBI"), QStringList{"BBI"}) << "the built-in group answers first";
    EXPECT_EQ(service.getFormulaGroup("mine"), QStringList({"KDJ", "RSI"}));
    // An unknown group name gives an empty list rather than an error.
    EXPECT_EQ(service.getFormulaGroup("none"), QStringList());
}

}  // namespace
