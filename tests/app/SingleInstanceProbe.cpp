// A minimal program around SingleApplication for the two-process tests:
// prints "server" or "duplicate" after the instance check, and "knocked"
// whenever another instance announces itself. With "--crash DIR" it
// installs the crash reporter into DIR and aborts.

#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/AppStartup.h"
#include "app/CrashReporter.h"

#include "app/SingleApplication.h"

int main(int argc, char** argv) {
    if (argc > 2 && std::strcmp(argv[1], "--crash") == 0) {
        CrashReporter::Config config;
        config.appName = QStringLiteral("probe-app");
        config.appVersion = QStringLiteral("1");
        config.reportUrl = AppStartup::crashReportUrl();
        config.reportDir = QString::fromLocal8Bit(argv[2]);
        if (!CrashReporter::install(config)) return 2;
        std::abort();
    }
    const QString key = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("probe");
    SingleApplication app(key, argc, argv);
    if (app.isRunning()) {
        std::puts("duplicate");
        return 0;
    }
    QWindow window;
    window.resize(320, 200);
    window.show();
    app.setWindow(&window);
    QObject::connect(&app, &SingleApplication::anotherInstanceStarted, [&window] {
        std::printf("knocked visible=%d\n", window.isVisible() ? 1 : 0);
        std::fflush(stdout);
    });
    std::puts("server");
    std::fflush(stdout);
    QTimer::singleShot(20000, &app, &QCoreApplication::quit);  // never outlive a broken test
    return app.exec();
}
