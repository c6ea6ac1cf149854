// Process entry: crash reporting, the quote library check, the web engine,
// the single-instance guard, QML type registration, then the login phase and
// (once somebody logged in) the main phase with the quote engine running on
// its own thread.

#include <QNetworkCookie>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickWindow>
#include <QTranslator>
#include <QWebEngineCookieStore>
#include <QQuickWebEngineProfile>
#include <QtWebEngine/qtwebengineglobal.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "app/AppStartup.h"
#include "app/CrashReporter.h"
#include "app/HWebEngineUrlRequestInterceptor.h"
#include "app/MainPhaseServices.h"
#include "app/QRoot.h"
#include "app/QmlTypes.h"
#include "app/SingleApplication.h"
#include "app/TerminationWatcher.h"
#include "formula/QBaseService.h"
#include "vadizada.h"

namespace {

QString identityValue(const char* key) {
    QBaseService base;  // short-lived: every instance shares the process-wide stores
    return base.getBaseInfoValue(QString::fromLatin1(key)).toString();
}

void installCrashReporting(const char* argv0) {
    CrashReporter::Config config;
    config.appName = identityValue("appName");
    config.appVersion = identityValue("appVer");
    config.reportUrl = AppStartup::crashReportUrl();
    config.reportDir = AppStartup::dataDirectoryBeforeApplication(argv0) + QStringLiteral("/crash-reports");
    CrashReporter::install(config);  // a failure leaves the program without crash reports, nothing more
}

void installWebProfile() {
    QQuickWebEngineProfile* profile = QQuickWebEngineProfile::defaultProfile();
    // No parent: the interceptor lives until the process ends, as the profile does.
    profile->setUrlRequestInterceptor(new HWebEngineUrlRequestInterceptor);
    QNetworkCookie cookie(HWebEngineUrlRequestInterceptor::kSoftwareFlagsName,
                          HWebEngineUrlRequestInterceptor::kSoftwareFlagsValue);
    cookie.setDomain(AppStartup::webDomain());
    profile->cookieStore()->setCookie(cookie, QUrl());
}

// Runs one QML phase: loads `url` into a fresh engine with the data directory
// as offline storage and runs the event loop until the last window closes.
void runPhase(SingleApplication& app, const QUrl& url, bool isMain) {
    auto engine = std::make_unique<QQmlApplicationEngine>();
    engine->setOfflineStoragePath(AppStartup::dataDirectory());
    QObject::connect(
        engine.get(), &QQmlApplicationEngine::objectCreated, &app,
        [&app, url](QObject* object, const QUrl& objectUrl) {
            if (auto* window = qobject_cast<QQuickWindow*>(object)) {
                app.setWindow(window);
            } else if (!object && objectUrl == url) {
                QCoreApplication::exit(-1);
                app.setWindow(nullptr);
            } else {
                app.setWindow(nullptr);
            }
        },
        Qt::QueuedConnection);
    engine->load(url);
    if (isMain) {
        const QList<QObject*> roots = engine->rootObjects();
        QRoot* root = QRoot::instance();
        if (!roots.isEmpty()) root->setWindow(roots.first());
        engine->rootContext()->setContextProperty(QStringLiteral("QRoot"), root);
        root->setApplication(&app);
    }
    app.exec();
    if (isMain) {
        QRoot::instance()->setWindow(nullptr);
        QRoot::instance()->setApplication(nullptr);
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    installCrashReporting(argv[0]);
    TerminationWatcher::installHandlers();

    if (!__quote_version_check(1, 19, 0)) {
        std::fputs("vadizada version error\n", stderr);
        return 1;
    }

    std::vector<char*> extendedArgs = AppStartup::extendedArguments(argc, argv);
    int extendedArgc = argc + AppStartup::kExtraSwitchCount;

    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QtWebEngine::initialize();

    SingleApplication app(identityValue("appName"), extendedArgc, extendedArgs.data());
    if (app.isRunning()) return 0;  // the running instance has been told to come forward

    TerminationWatcher terminationWatcher;
    AppStartup::installFontAliases();

    QTranslator translator;
    if (translator.load(QStringLiteral(":/cn.qm"))) app.installTranslator(&translator);

    installWebProfile();
    registerQmlTypes();

    runPhase(app, QUrl(QStringLiteral("qrc:/qml/LoginView.qml")), false);

    // Nobody logged in, or the terminal was asked to stop during login.
    if (!AppStartup::loggedIn() || TerminationWatcher::terminationRequested()) return 0;

    MainPhaseServices services;
    services.start();
    runPhase(app, QUrl(QStringLiteral("qrc:/qml/main.qml")), true);
    services.stop();
    return 0;
}
