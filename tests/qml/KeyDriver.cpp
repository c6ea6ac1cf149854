/*
 * Sends synthetic QTest key events to the object it is given, acting only when that object is a
 * QWindow and otherwise doing nothing, so tests can drive any window they hold.
 */
#include "KeyDriver.h"

#include <QGuiApplication>
#include <QTest>
#include <QWindow>

void KeyDriver::click(QObject* window, int key, int modifiers) {
    if (auto* w = qobject_cast<QWindow*>(window)) {
        QTest::keyClick(w, static_cast<Qt::Key>(key), static_cast<Qt::KeyboardModifiers>(modifiers));
    }
}

void KeyDriver::type(QObject* window, const QString& text) {
    auto* w = qobject_cast<QWindow*>(window);
    if (!w) return;
    for (const QChar c : text) QTest::keyClick(w, c.toLatin1());
}

void KeyDriver::activate(QObject* window) {
    if (auto* w = qobject_cast<QWindow*>(window)) {
        w->requestActivate();
        // Waits up to 2000 ms for activation; the result is not checked, so a window that never
        // activates only costs the delay.
        QTest::qWaitForWindowActive(w, 2000);
    }
}
