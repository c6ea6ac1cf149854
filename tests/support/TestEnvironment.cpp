#include "support/TestEnvironment.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdlib>
#include <ctime>

namespace testsupport {

QString preparePrivateEnvironment() {
    static QTemporaryDir root;  // lives for the whole process
    const QByteArray base = root.path().toLocal8Bit();
    QDir().mkpath(root.path() + "/data");
    QDir().mkpath(root.path() + "/config");
    setenv("XDG_DATA_HOME", (base + "/data").constData(), 1);
    setenv("XDG_CONFIG_HOME", (base + "/config").constData(), 1);
    setenv("HOME", base.constData(), 1);
    // China time unless a case asks for another zone to show that its
    // texts do not follow the machine's clock.
    const char* zone = getenv("TERMINAL_TEST_ZONE");
    setenv("TZ", zone && *zone ? zone : "Asia/Shanghai", 1);
    tzset();
    if (!getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (!getenv("QT_QUICK_BACKEND")) setenv("QT_QUICK_BACKEND", "software", 1);
    return root.path();
}

QString dataDirectory() {
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
}

}  // namespace testsupport
