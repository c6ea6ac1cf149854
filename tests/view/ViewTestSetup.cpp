#include "ViewTestSetup.h"

#include <QCoreApplication>
#include <QDir>
#include <QQmlContext>
#include <QQmlEngine>

#include "app/QRoot.h"
#include "app/QmlTypes.h"
#include "formula/FormulaSetUp.h"
#include "quote/QuoteEngineThread.h"
#include "quote/StockDictionary.h"
#include "support/TestEnvironment.h"

ViewTestSetup::ViewTestSetup() {
    // Before the application object exists, so the data location follows.
    testsupport::preparePrivateEnvironment();
}

ViewTestSetup::~ViewTestSetup() = default;

void ViewTestSetup::applicationAvailable() {
    QCoreApplication::setApplicationName(QStringLiteral("TAVIKStockPro"));
    QDir().mkpath(testsupport::dataDirectory());
    registerQmlTypes();
    formula::setUpFormulas(testsupport::dataDirectory());
    // Listens for the code table before the engine sends it, so views find
    // securities by code as in the terminal.
    StockDictionary::instance();
    m_engine = std::make_unique<QuoteEngineThread>(QuoteEngineThread::defaultServer());
    m_engine->start();
}

void ViewTestSetup::qmlEngineAvailable(QQmlEngine* engine) {
    engine->setOfflineStoragePath(testsupport::dataDirectory());
    engine->rootContext()->setContextProperty(QStringLiteral("QRoot"), QRoot::instance());
    engine->rootContext()->setContextProperty(QStringLiteral("testDataDirectory"), testsupport::dataDirectory());
}

// The engine stops before the QML engine goes, which is how the terminal
// ends too; replies still being delivered are served.
void ViewTestSetup::cleanupTestCase() {
    if (m_engine)
        m_engine->stop();
}
