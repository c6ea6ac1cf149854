#pragma once

#include <QString>

#include <vector>

// Start-up facts and small steps shared by main() and its tests.
class AppStartup {
public:
    // Switches always appended to the process's own arguments (the user's
    // arguments come first, even when they repeat a switch).
    static constexpr int kExtraSwitchCount = 3;
    static const char* const kExtraSwitches[kExtraSwitchCount];

    // argv followed by the extra switches and a terminating null; the
    // strings are argv's own and static literals, so the vector only has to
    // outlive the application object.
    static std::vector<char*> extendedArguments(int argc, char** argv);

    // The per-user data directory; needs the application object (the path
    // follows the executable's name). Created when missing.
    static QString dataDirectory();
    // The same directory computed from argv[0], for use before the
    // application object exists (crash reporting).
    static QString dataDirectoryBeforeApplication(const char* argv0);

    // The login gate: true when the login phase stored a session
    // identifier. The login reply carries it at the top level ("sessionId");
    // "user.sessionId" is accepted as well.
    static bool loggedIn();

    static QString crashReportUrl();
    // The web domain of the information pages that the "SoftwareFlags"
    // cookie is set for; TERMINAL_WEB_DOMAIN overrides the loopback default.
    static QString webDomain();

    // "Microsoft YaHei" does not exist on Linux; map it to the installed CJK
    // family so every view that names it renders Chinese text.
    static void installFontAliases();
};
