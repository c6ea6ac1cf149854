#pragma once

#include <QObject>
#include <QString>

// Types into any window of the test, not only the one holding the test
// case (the terminal's views open windows of their own). Shown to the
// tests as "keys".
class KeyDriver : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // One press and release of `key` with `modifiers` (Qt.ControlModifier, ...).
    Q_INVOKABLE void click(QObject* window, int key, int modifiers = 0);
    // Types the characters of `text` one by one.
    Q_INVOKABLE void type(QObject* window, const QString& text);
    // Makes `window` the focused window, as a user's click would.
    Q_INVOKABLE void activate(QObject* window);
};
