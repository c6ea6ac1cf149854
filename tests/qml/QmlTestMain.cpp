/*
 * Runs the qml_tests suite, with QmlTestSetup preparing each engine.
 */
#include <QtQuickTest>

#include "QmlTestSetup.h"

QUICK_TEST_MAIN_WITH_SETUP(qml_tests, QmlTestSetup)
