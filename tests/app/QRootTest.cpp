/*
 * Drives the QRoot singleton against a real window. It checks setRect for its size threshold and
 * truncation, setWindow for ignoring non-windows, and getScreenRightBottom for corner placement.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QQuickWindow>
#include <QScreen>

#include "app/QRoot.h"

namespace {

struct RectCase {
    const char* name;
    float x, y, w, h;
    QRect expected;  // the window's geometry afterwards
};

class QRootTest : public ::testing::TestWithParam<RectCase> {};

// Cases that expect this geometry are the ones setRect leaves alone.
const QRect kStart(10, 20, 700, 500);

TEST_P(QRootTest, SetRectHonoursTheMinimumAndTruncates) {
    QQuickWindow window;
    window.setGeometry(kStart);
    QRoot::instance()->setWindow(&window);
    const RectCase& c = GetParam();
    QRoot::instance()->setRect(c.x, c.y, c.w, c.h);
    EXPECT_EQ(window.geometry(), c.expected) << c.name;
    // Detaches the window before it goes out of scope, because the singleton outlives each test.
    QRoot::instance()->setWindow(nullptr);
}

// The cases pin the rule: a rectangle is applied only when its width exceeds 600 or its height
// exceeds 480. So 600×480 itself is refused while 300×481 is accepted.
INSTANTIATE_TEST_SUITE_P(
    Thresholds, QRootTest,
    ::testing::Values(
        RectCase{"both small", 0, 0, 500, 400, kStart},
        RectCase{"exactly the minimum", 0, 0, 600, 480, kStart},
        RectCase{"wide enough", 0, 0, 800, 400, QRect(0, 0, 800, 400)},
        RectCase{"tall enough", 5, 6, 300, 481, QRect(5, 6, 300, 481)},
        RectCase{"fractions truncate", 1.9f, 2.9f, 900.7f, 600.2f, QRect(1, 2, 900, 600)},
        RectCase{"unchanged", 10, 20, 700, 500, kStart}),
    [](const ::testing::TestParamInfo<RectCase>& info) {
        // Parameter names may not contain spaces, so "both small" becomes "both_small".
        std::string n = info.param.name;
        for (char& ch : n) if (ch == ' ') ch = '_';
        return n;
    });

TEST(QRootHelpers, NonWindowRootIsIgnoredAndRestartWithoutApplicationDoesNothing) {
    QObject notAWindow;
    QRoot::instance()->setWindow(&notAWindow);
    EXPECT_EQ(QRoot::instance()->window(), nullptr);
    QRoot::instance()->setRect(0, 0, 900, 900);  // no window: nothing to do, no crash
    QRoot::instance()->restartApp();              // no application handed over yet
    SUCCEED();
}

TEST(QRootHelpers, PopUpSitsFlushInTheBottomRightCorner) {
    QQuickWindow window;
    window.setGeometry(kStart);
    QRoot::instance()->setWindow(&window);
    const QRect area = window.screen()->availableGeometry();
    // The returned point is a top-left corner chosen so that a 300×200 pop-up's right and bottom
    // edges meet those of the available area.
    const QPoint p = QRoot::instance()->getScreenRightBottom(300, 200);
    EXPECT_EQ(p.x() + 300, area.x() + area.width());
    EXPECT_EQ(p.y() + 200, area.y() + area.height());
    QRoot::instance()->setWindow(nullptr);
}

}  // namespace
