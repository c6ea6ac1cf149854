#include <gtest/gtest.h>

#include <QApplication>

#include "support/TestEnvironment.h"

int main(int argc, char** argv) {
    testsupport::preparePrivateEnvironment();
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    // The program's data directory follows its executable name; tests use
    // the same name so paths match what the terminal writes.
    QCoreApplication::setApplicationName("TAVIKStockPro");
    return RUN_ALL_TESTS();
}
