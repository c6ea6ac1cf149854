/*
 * Checks the start-up helpers: the argument list built for the engine, the data directory, font
 * aliasing for a Windows font name, and the login gate that needs a session identifier.
 */
#include <gtest/gtest.h>

#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>

#include <QJsonDocument>
#include <QJsonObject>

#include "app/AppStartup.h"
#include "formula/QBaseService.h"
#include "app/HWebEngineUrlRequestInterceptor.h"

namespace {

TEST(AppStartup, SwitchesFollowTheUsersArgumentsEvenWhenRepeated) {
    char a0[] = "TAVIKStockPro";
    char a1[] = "--disable-web-security";
    char* argv[] = {a0, a1, nullptr};
    const std::vector<char*> args = AppStartup::extendedArguments(2, argv);
    // The list holds the program name and the user's switch, then the extra switches, then a
    // terminating null. The user's switch is appended again after the extras even though it was
    // already given.
    ASSERT_EQ(args.size(), 2u + AppStartup::kExtraSwitchCount + 1u);
    EXPECT_STREQ(args[0], "TAVIKStockPro");
    EXPECT_STREQ(args[1], "--disable-web-security");
    EXPECT_STREQ(args[2], "--ppapi-flash-path=./pepflashplayer32_33_0_0_401.dll");
    EXPECT_STREQ(args[3], "--ppapi-flash-version=33.0.0.401");
    EXPECT_STREQ(args[4], "--disable-web-security");
    EXPECT_EQ(args[5], nullptr);
}

TEST(AppStartup, DataDirectoryFollowsTheExecutableName) {
    const QString before = AppStartup::dataDirectoryBeforeApplication("/opt/x/TAVIKStockPro");
    EXPECT_TRUE(before.endsWith("/TAVIKStockPro")) << before.toStdString();
    EXPECT_EQ(AppStartup::dataDirectory(), before);
}

TEST(AppStartup, TheWindowsFontNameRendersWithAnInstalledChineseFamily) {
    AppStartup::installFontAliases();
    QFont font(QStringLiteral("Microsoft YaHei"));
    font.setPixelSize(12);
    const QFontInfo info(font);
    // The alias maps the name to an installed family, and that family must contain the CJK glyph
    // checked below.
    EXPECT_NE(info.family(), QStringLiteral("Microsoft YaHei"));
    EXPECT_TRUE(QFontMetrics(font).inFont(QChar(0x91D1)));  // 金
}

// A session identifier counts at the top level or inside "user". An empty one keeps the gate shut,
// as does result "false".
TEST(AppStartup, LoginGateOpensOnlyWithASessionIdentifier) {
    struct Case { const char* reply; bool open; };
    const Case cases[] = {
        {R"({})", false},
        {R"({"result":"false","info":"bad password"})", false},
        {R"({"result":"true","sessionId":""})", false},
        {R"({"result":"true","sessionId":"abc","user":{"id":"1","sid":"s"}})", true},
        {R"({"result":"true","user":{"id":"1","sessionId":"abc"}})", true},
    };
    QBaseService base;
    for (const Case& c : cases) {
        base.setLoginInfo(QJsonDocument::fromJson(c.reply).object());
        EXPECT_EQ(AppStartup::loggedIn(), c.open) << c.reply;
    }
    // Leaves empty login info behind for whatever runs next.
    base.setLoginInfo(QJsonObject());
}

}  // namespace
