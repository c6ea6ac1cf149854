// Qt Quick Test runner for the QML side of the shell: the compiled types are
// registered exactly as start-up registers them.

#include <QtQuickTest>

#include <QQmlEngine>

#include "app/QmlTypes.h"
#include "support/TestEnvironment.h"

class Setup : public QObject {
    Q_OBJECT
public:
    Setup() {
        testsupport::preparePrivateEnvironment();
        registerQmlTypes();
    }
};

QUICK_TEST_MAIN_WITH_SETUP(shell_qml, Setup)

#include "QmlRegistrationTestMain.moc"
