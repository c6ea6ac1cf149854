/*
 * Start-up helpers for the terminal application. It builds the argument vector with the fixed
 * extra switches and derives the per-user data directory, both with and without the application
 * object. It also gates start-up on a stored session id, reads the web domain from the
 * environment, and aliases a font family that views name to an installed CJK one.
 */
#include "app/AppStartup.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QStandardPaths>
#include <QVariant>

#include "formula/QBaseService.h"

const char* const AppStartup::kExtraSwitches[kExtraSwitchCount] = {
    "--ppapi-flash-path=./pepflashplayer32_33_0_0_401.dll",
    "--ppapi-flash-version=33.0.0.401",
    "--disable-web-security",
};

std::vector<char*> AppStartup::extendedArguments(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    // The literals are never written through; the cast only fits the char** shape that argv has.
    for (const char* extra : kExtraSwitches) args.push_back(const_cast<char*>(extra));
    // The trailing null keeps the argv convention that the element after the last argument is
    // null.
    args.push_back(nullptr);
    return args;
}

QString AppStartup::dataDirectory() {
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    // mkpath also succeeds when the directory already exists.
    QDir().mkpath(dir);
    return dir;
}

QString AppStartup::dataDirectoryBeforeApplication(const char* argv0) {
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // Only the executable's file name is kept, with no directory part.
    return base + QLatin1Char('/') + QFileInfo(QString::fromLocal8Bit(argv0)).fileName();
}

bool AppStartup::loggedIn() {
    QBaseService base;
    // Keys are tried in order and the first non-empty value ends the search.
    for (const char* path : {"user.sessionId", "sessionId"}) {
        const QVariant value = base.getLoginValue(QString::fromLatin1(path));
        if (!value.isNull() && !value.toString().isEmpty()) return true;
    }
    return false;
}

QString AppStartup::crashReportUrl() {
    return QStringLiteral("http://127.0.0.1/crash-reporter/");
}

QString AppStartup::webDomain() {
    const QString domain = qEnvironmentVariable("TERMINAL_WEB_DOMAIN");
    // An unset variable and an empty one both fall back to the default.
    return domain.isEmpty() ? QStringLiteral("127.0.0.1") : domain;
}

void AppStartup::installFontAliases() {
    static const char* const candidates[] = {"WenQuanYi Micro Hei", "Noto Sans CJK SC", "Droid Sans Fallback"};
    const QStringList families = QFontDatabase().families();
    // Candidates are tried in listed order; the first installed one is mapped and the rest are
    // ignored, and if none is installed nothing is substituted.
    for (const char* candidate : candidates) {
        const QString family = QString::fromLatin1(candidate);
        if (families.contains(family)) {
            // Both the Latin and the Chinese spelling of the family are mapped, since views may
            // name it either way.
            QFont::insertSubstitution(QStringLiteral("Microsoft YaHei"), family);
            QFont::insertSubstitution(QStringLiteral("微软雅黑"), family);
            return;
        }
    }
}
