/*
 * Entry point that runs the view_tests QML suite with ViewTestSetup's hooks.
 */
#include <QtQuickTest>

#include "ViewTestSetup.h"

QUICK_TEST_MAIN_WITH_SETUP(view_tests, ViewTestSetup)
