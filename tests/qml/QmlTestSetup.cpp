/*
 * Qt Quick Test drives these members in a fixed order: the constructor before the application
 * object exists, applicationAvailable once it does, qmlEngineAvailable for each engine, and
 * cleanupTestCase at the end. Everything published to an engine is therefore created in
 * applicationAvailable, before any engine asks for it.
 */
#include "QmlTestSetup.h"

#include <QCoreApplication>
#include <QDir>
#include <QQmlContext>

#include "app/QRoot.h"
#include "app/QmlTypes.h"
#include "support/TestEnvironment.h"

QmlTestSetup::QmlTestSetup() {
    // Before the application object exists, so the data location follows.
    testsupport::preparePrivateEnvironment();
}

void QmlTestSetup::applicationAvailable() {
    // The data directory follows the program's name, as in the terminal.
    QCoreApplication::setApplicationName(QStringLiteral("TAVIKStockPro"));
    // Created before any engine opens its offline storage in it.
    QDir().mkpath(testsupport::dataDirectory());
    registerQmlTypes();
    m_backOffice.start();
    // Parented to this setup object, so the server lives as long as the setup does.
    m_silentServer = new SilentServer(this);
}

void QmlTestSetup::qmlEngineAvailable(QQmlEngine* engine) {
    engine->setOfflineStoragePath(testsupport::dataDirectory());
    engine->rootContext()->setContextProperty(QStringLiteral("QRoot"), QRoot::instance());
    engine->rootContext()->setContextProperty(QStringLiteral("backOffice"), &m_backOffice);
    engine->rootContext()->setContextProperty(QStringLiteral("silentServer"), m_silentServer);
    engine->rootContext()->setContextProperty(QStringLiteral("keys"), &m_keys);
    engine->rootContext()->setContextProperty(QStringLiteral("testDataDirectory"), testsupport::dataDirectory());
}

void QmlTestSetup::cleanupTestCase() { m_backOffice.stop(); }
