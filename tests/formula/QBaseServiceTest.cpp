/*
 * Tests the parts of QBaseService outside the formula catalogue: base information, dotted-path
 * lookups into login data and server addresses, permission records with end dates, the message box
 * shown by checkPermission, parameter rounding and the own-group file. State set through one
 * instance is read through a fresh instance, so login data, permissions and groups outlive the
 * object that stored them. Permission tests fix today through a static setter and clear it in
 * TearDown. Own-group tests delete the group file and its .corrupt copy first so each test begins
 * with nothing stored.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QMessageBox>
#include <QTimer>

#include <cmath>
#include <limits>

#include "formula/QBaseService.h"
#include "util/HFileIO.h"
#include "util/HUtil.h"

namespace {

// Invalid JSON yields an empty object, since fromJson returns a null document on error.
QJsonObject parse(const char* json) {
    return QJsonDocument::fromJson(json).object();
}

// ---- base information and path lookup --------------------------------------

TEST(QBaseServiceInfo, BaseInformationNamesTheApplication) {
    QBaseService service;
    // The name and version are fixed strings; pcID must equal the CPU id HUtil reports on this
    // machine.
    const QJsonObject info = service.getBaseInfo();
    EXPECT_EQ(info.value("appName").toString(), "TAVIKStockPro");
    EXPECT_EQ(info.value("appVer").toString(), "tavik_winpc_tax1_1.000006");
    EXPECT_EQ(info.value("pcID").toString(), HUtil().getCpuId());
    EXPECT_EQ(service.getBaseInfoValue("appName").toString(), "TAVIKStockPro");
    // A path that continues past a plain string value gives an invalid QVariant.
    EXPECT_FALSE(service.getBaseInfoValue("appName.x").isValid());
}

// The expected kind of a looked-up value; Invalid means nothing was found, and Null means a JSON
// null was found.
enum class Kind { Invalid, Null, Text, Number, Bool, Object, Array };

struct PathCase {
    const char* path;
    Kind kind;
    // Null for rows whose value has no plain text form, which skips the text comparison.
    const char* text;  // the value as text, for plain values
};

class LoginPathTable : public ::testing::TestWithParam<PathCase> {
protected:
    static void SetUpTestSuite() {
        // The login data is set once, through a temporary. Every row reads it through another
        // fresh instance.
        QBaseService().setLoginInfo(parse(R"({
            "sessionId": "S-1", "result": "true", "flag": true, "none": null,
            "user": {"id": "u1", "sid": 7, "endDate": "2030-01-01", "tags": ["a", "b"], "empty": {}},
            "menus": [{"id": 1}, {"id": 2}]
        })"));
    }
};

TEST_P(LoginPathTable, Looks) {
    const PathCase& c = GetParam();
    const QVariant value = QBaseService().getLoginValue(c.path);
    switch (c.kind) {
    case Kind::Invalid: EXPECT_FALSE(value.isValid()); break;
    case Kind::Null: EXPECT_TRUE(value.isValid() && value.isNull()); break;
    case Kind::Text: EXPECT_EQ(value.userType(), QMetaType::QString); break;
    // A JSON number may come back as LongLong or Double, so both are accepted.
    case Kind::Number: EXPECT_TRUE(value.userType() == QMetaType::LongLong || value.userType() == QMetaType::Double); break;
    case Kind::Bool: EXPECT_EQ(value.userType(), QMetaType::Bool); break;
    case Kind::Object: EXPECT_EQ(value.userType(), QMetaType::QJsonObject); break;
    case Kind::Array: EXPECT_EQ(value.userType(), QMetaType::QJsonArray); break;
    }
    if (c.text) {
        // Compared after toString: user.sid's 7 reads as "7" and the bool flag as "true".
        EXPECT_EQ(value.toString(), QString::fromUtf8(c.text));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Paths, LoginPathTable,
    ::testing::Values(PathCase{"sessionId", Kind::Text, "S-1"}, PathCase{"user.id", Kind::Text, "u1"},
                      PathCase{"user.sid", Kind::Number, "7"}, PathCase{"flag", Kind::Bool, "true"},
                      PathCase{"none", Kind::Null, nullptr}, PathCase{"user", Kind::Object, nullptr},
                      PathCase{"menus", Kind::Array, nullptr}, PathCase{"user.tags", Kind::Array, nullptr},
                      PathCase{"user.missing", Kind::Invalid, nullptr}, PathCase{"missing", Kind::Invalid, nullptr},
                      PathCase{"nouser.id", Kind::Invalid, nullptr},
                      PathCase{"sessionId.id", Kind::Invalid, nullptr},   // through a text
                      PathCase{"menus.id", Kind::Invalid, nullptr},       // through an array
                      PathCase{"user.empty.x", Kind::Invalid, nullptr},   // through an empty object
                      PathCase{"", Kind::Invalid, nullptr}));

TEST(QBaseServicePaths, ArraysKeepTheirElements) {
    QBaseService service;
    service.setServerAddress(parse(R"({"url": {"quote": [{"url": "127.0.0.1:7709", "name": "main", "type": "tcp"}],
                                               "login": "http://127.0.0.1/login"}})"));
    // Arrays come back whole as QJsonArray, read here through a new instance.
    const QJsonArray quote = QBaseService().getServerAddressValue("url.quote").toJsonArray();
    ASSERT_EQ(quote.size(), 1);
    EXPECT_EQ(quote.at(0).toObject().value("name").toString(), "main");
    EXPECT_EQ(QBaseService().getServerAddressValue("url.login").toString(), "http://127.0.0.1/login");
    EXPECT_FALSE(QBaseService().getServerAddressValue("url.update1").isValid());
}

// A login without "user" answers invalid for user.id but still serves sessionId.
TEST(QBaseServicePaths, LoginWithoutUserAnswersInvalid) {
    QBaseService service;
    service.setLoginInfo(parse(R"({"sessionId": "S-2"})"));
    EXPECT_FALSE(service.getLoginValue("user.id").isValid());
    EXPECT_EQ(service.getLoginValue("sessionId").toString(), "S-2");
    service.setLoginInfo(QJsonObject());
    // isNull holds for both an invalid and a null QVariant, so this only shows that S-2 is gone
    // after an empty login.
    EXPECT_TRUE(service.getLoginValue("sessionId").isNull());
}

// ---- permissions -----------------------------------------------------------

class QBaseServicePermissions : public ::testing::Test {
protected:
    // With today fixed at 2024-06-15, end dates before, on and after it decide the results below.
    void SetUp() override { QBaseService::setToday(QDate(2024, 6, 15)); }
    void TearDown() override { QBaseService::setToday(QDate()); }

    // Runs checkPermission and captures the message box it shows (closing it).
    bool checkAndCapture(const QString& id, const QString& name, QString* shown) {
        // Cleared first, so a call that shows no box leaves an empty string.
        shown->clear();
        QTimer poll;
        // Polls every 10 ms while checkPermission's modal box runs its own event loop. When a box
        // is found, its text is copied and the box accepted so the call can return. The timer
        // stops when it goes out of scope at return.
        QObject::connect(&poll, &QTimer::timeout, [shown] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                *shown = box->text();
                box->accept();
            }
        });
        poll.start(10);
        return QBaseService().checkPermission(id, name);
    }
};

TEST_F(QBaseServicePermissions, EndDateDecidesGrantedOrExpired) {
    QBaseService service;
    service.setLoginInfo(parse(R"({"permission": [
        {"function_id": "P-TODAY", "end_date": "2024-06-15"},
        {"function_id": "P-YESTERDAY", "end_date": "2024-06-14"},
        {"function_id": "P-TOMORROW", "end_date": "2024-06-16 00:00:00"},
        {"function_id": "P-SLASH", "end_date": "2025/1/2"},
        {"function_id": "P-BAD", "end_date": "soon"},
        {"function_id": "P-NODATE"},
        {"function_id": "", "end_date": "2099-01-01"},
        "not an object", 42
    ]})"));

    struct Expect { const char* id; bool has; bool recorded; };
    // An end_date on today or later grants, even with a time suffix or in y/m/d slash form. An
    // unparsable date or no date leaves the id recorded but not granted. An unknown id is neither
    // granted nor recorded, and an empty id is granted without a record.
    const Expect table[] = {{"P-TODAY", true, true},     {"P-YESTERDAY", false, true}, {"P-TOMORROW", true, true},
                            {"P-SLASH", true, true},     {"P-BAD", false, true},       {"P-NODATE", false, true},
                            {"P-UNKNOWN", false, false}, {"", true, false}};
    for (const Expect& e : table) {
        EXPECT_EQ(service.hasPermission(e.id), e.has) << e.id;
        EXPECT_EQ(service.isPermissionRecorded(e.id), e.recorded) << e.id;
    }
}

TEST_F(QBaseServicePermissions, LaterLoginsUpdateButNeverForget) {
    QBaseService service;
    // Permissions are merged across logins. An id in a later login gets its new end date, an id
    // absent from it keeps its old one, and a login with no permission list changes nothing.
    service.setLoginInfo(parse(R"({"permission": [{"function_id": "L-A", "end_date": "2024-12-31"},
                                                  {"function_id": "L-B", "end_date": "2024-01-01"}]})"));
    service.setLoginInfo(parse(R"({"permission": [{"function_id": "L-B", "end_date": "2024-12-31"}]})"));
    EXPECT_TRUE(service.hasPermission("L-A"));  // not in the second login, still granted
    EXPECT_TRUE(service.hasPermission("L-B"));  // renewed
    service.setLoginInfo(parse(R"({"permission": [{"function_id": "L-A", "end_date": "2024-06-14"}]})"));
    EXPECT_FALSE(service.hasPermission("L-A"));  // now expired
    EXPECT_TRUE(service.isPermissionRecorded("L-A"));
    service.setLoginInfo(parse(R"({"sessionId": "x"})"));
    EXPECT_TRUE(service.hasPermission("L-B"));
}

TEST_F(QBaseServicePermissions, CheckTellsTheUserWhyAndNamesTheFunction) {
    // Set through a temporary; checkAndCapture checks through another fresh instance.
    QBaseService().setLoginInfo(parse(R"({"permission": [{"function_id": "C-OK", "end_date": "2030-01-01"},
                                                         {"function_id": "C-OLD", "end_date": "2020-01-01"}]})"));
    QString shown;
    EXPECT_TRUE(checkAndCapture("C-OK", QStringLiteral("选股-趋势"), &shown));
    // A granted id and an empty id both pass without showing any box, so shown stays empty after
    // both.
    EXPECT_TRUE(checkAndCapture("", QStringLiteral("任意"), &shown));
    EXPECT_TRUE(shown.isEmpty());

    EXPECT_FALSE(checkAndCapture("C-OLD", QStringLiteral("选股-趋势"), &shown));
    // The box text must equal permissionMessage for the matching state and name, and it must
    // contain the function name.
    EXPECT_EQ(shown, QBaseService::permissionMessage(QBaseService::PermissionState::Expired, QStringLiteral("选股-趋势")));
    EXPECT_TRUE(shown.contains(QStringLiteral("选股-趋势")) && shown.contains(QStringLiteral("过期")));

    EXPECT_FALSE(checkAndCapture("C-NONE", QStringLiteral("资金流向"), &shown));
    EXPECT_EQ(shown, QBaseService::permissionMessage(QBaseService::PermissionState::Missing, QStringLiteral("资金流向")));
    EXPECT_TRUE(shown.contains(QStringLiteral("资金流向")) && shown.contains(QStringLiteral("没有")));

    // With an empty name, the message must still contain the id so the user learns which function
    // is meant.
    EXPECT_FALSE(checkAndCapture("C-NONE", "", &shown));
    EXPECT_TRUE(shown.contains("C-NONE"));
}

// ---- parameter rounding ----------------------------------------------------

struct RoundCase {
    double value;
    // False means roundParamValue rejects the input; expected is then never compared.
    bool ok;
    float expected;
};

class ParamRounding : public ::testing::TestWithParam<RoundCase> {};

TEST_P(ParamRounding, KeepsFourSignificantDigits) {
    // A sentinel, compared only when the call reports success.
    float rounded = -999.0f;
    EXPECT_EQ(QBaseService::roundParamValue(GetParam().value, &rounded), GetParam().ok);
    if (GetParam().ok) {
        EXPECT_EQ(rounded, GetParam().expected);
    }
}

// Values are kept to four significant digits (-3.14159 becomes -3.142). 3.4e38 is still within
// float range and accepted, while ±1e39 lies beyond it and is rejected, like infinity and NaN.
INSTANTIATE_TEST_SUITE_P(Values, ParamRounding,
                         ::testing::Values(RoundCase{12.345, true, 12.35f}, RoundCase{12345.0, true, 12340.0f},
                                           RoundCase{0.1, true, 0.1f}, RoundCase{-3.14159, true, -3.142f},
                                           RoundCase{100.0, true, 100.0f}, RoundCase{0.0, true, 0.0f},
                                           RoundCase{3.4e38, true, 3.4e38f}, RoundCase{1e39, false, 0.0f},
                                           RoundCase{-1e39, false, 0.0f},
                                           RoundCase{std::numeric_limits<double>::infinity(), false, 0.0f},
                                           RoundCase{std::nan(""), false, 0.0f}));

// ---- own formula groups ----------------------------------------------------

class OwnGroups : public ::testing::Test {
protected:
    // Both the group file and its .corrupt copy are removed, so each test starts with nothing
    // stored.
    void SetUp() override {
        QFile::remove(path());
        QFile::remove(path() + ".corrupt");
    }
    static QString path() { return HFileIO().getDefaultPath() + "/formula_group_own.json"; }
    static QByteArray fileBytes() {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Builds a group with an empty permission. Stored entries are compared as whole objects, so
    // the expected ones must carry that key too.
    static QJsonObject group(const char* name, const QStringList& formulas) {
        return QJsonObject{{"name", name}, {"formulas", QJsonArray::fromStringList(formulas)}, {"permission", ""}};
    }
};

TEST_F(OwnGroups, AddRenameRemove) {
    QBaseService service;
    EXPECT_TRUE(service.getLoadLocalFormulaGroup().isEmpty());
    ASSERT_TRUE(service.addLocalFormulaGroup(group("趋势", {"MA", "MACD"})));
    ASSERT_TRUE(service.addLocalFormulaGroup(group("摆动", {"KDJ"})));
    // A second group with an existing name is accepted. Lookups and edits by that name then act on
    // the first of the two.
    ASSERT_TRUE(service.addLocalFormulaGroup(group("趋势", {"BOLL"})));  // same name: edits touch the first
    EXPECT_EQ(QBaseService().getFormulaGroup(QStringLiteral("趋势")), QStringList({"MA", "MACD"}));

    ASSERT_TRUE(service.editLocalFormulaGroup(QStringLiteral("趋势"), QStringLiteral("我的趋势")));
    ASSERT_TRUE(service.removeLocalFormulaGroup(QStringLiteral("摆动")));

    const QJsonArray groups = QBaseService().getLoadLocalFormulaGroup();
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(groups.at(0).toObject(), group("我的趋势", {"MA", "MACD"}));
    EXPECT_EQ(groups.at(1).toObject(), group("趋势", {"BOLL"}));
    EXPECT_EQ(service.getFormulaGroup(QStringLiteral("我的趋势")), QStringList({"MA", "MACD"}));
    EXPECT_EQ(service.getFormulaGroup(QStringLiteral("摆动")), QStringList());
    EXPECT_EQ(service.getFormulaGroupNames(), groups);
    // The file is written indented, so array elements start on their own line after four spaces.
    EXPECT_TRUE(fileBytes().contains("\n    {")) << "written indented";
}

TEST_F(OwnGroups, UnknownNamesWriteNothing) {
    QBaseService service;
    ASSERT_TRUE(service.addLocalFormulaGroup(group("A", {"MA"})));
    const QByteArray before = fileBytes();
    // Editing or removing an unknown name returns false and leaves the file byte for byte as it
    // was.
    EXPECT_FALSE(service.editLocalFormulaGroup("B", "C"));
    EXPECT_FALSE(service.removeLocalFormulaGroup("B"));
    EXPECT_EQ(fileBytes(), before);
}

TEST_F(OwnGroups, CorruptFileReadsEmptyAndIsKeptAsideBeforeReplacing) {
    HFileIO().writedFileDefaultPath("formula_group_own.json", "[{\"name\": \"A\", ");
    QBaseService service;
    // A truncated file reads as no groups. A failed remove neither rewrites it nor copies it
    // aside.
    EXPECT_TRUE(service.getLoadLocalFormulaGroup().isEmpty());
    EXPECT_FALSE(service.removeLocalFormulaGroup("A"));
    EXPECT_EQ(fileBytes(), "[{\"name\": \"A\", ");
    EXPECT_FALSE(QFile::exists(path() + ".corrupt"));

    // The first successful write moves the old bytes to the .corrupt file and then stores only the
    // new group.
    ASSERT_TRUE(service.addLocalFormulaGroup(group("B", {"KDJ"})));
    EXPECT_EQ(service.getLoadLocalFormulaGroup().size(), 1);
    EXPECT_EQ(HFileIO().readFileDefaultPath("formula_group_own.json.corrupt"), "[{\"name\": \"A\", ");

    // Valid JSON that is an object rather than an array also reads as no groups.
    HFileIO().writedFileDefaultPath("formula_group_own.json", "{\"not\": \"an array\"}");
    EXPECT_TRUE(service.getLoadLocalFormulaGroup().isEmpty());
}

}  // namespace
