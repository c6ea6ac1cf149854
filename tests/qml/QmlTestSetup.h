#pragma once

#include <QObject>
#include <QQmlEngine>

#include "BackOfficeProcess.h"
#include "KeyDriver.h"
#include "SilentServer.h"

// Prepares every Qt Quick Test run the way start-up prepares the terminal:
// a private data directory (also the engines' offline storage, so the local
// store is fresh), the registered types, the "QRoot" helper, and one back
// office on a free port shown to the tests as "backOffice" (and a server
// that never answers, "silentServer", and a keyboard for any window,
// "keys").
class QmlTestSetup : public QObject {
    Q_OBJECT
public:
    QmlTestSetup();

public slots:
    void applicationAvailable();
    void qmlEngineAvailable(QQmlEngine* engine);
    void cleanupTestCase();

private:
    BackOfficeProcess m_backOffice;
    SilentServer* m_silentServer = nullptr;
    KeyDriver m_keys;
};
