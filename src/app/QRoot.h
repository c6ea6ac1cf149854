#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QQuickWindow>

class SingleApplication;

// Process-wide window helper, exposed to the main view as "QRoot": moves and
// resizes the main window, places pop-ups at the bottom right of the screen
// and restarts the program.
class QRoot : public QObject {
    Q_OBJECT
public:
    static QRoot* instance();

    Q_INVOKABLE void setWindow(QObject* root);
    Q_INVOKABLE void setRect(float x, float y, float w, float h);
    Q_INVOKABLE QPoint getScreenRightBottom(int w, int h) const;
    Q_INVOKABLE void restartApp();

    void setApplication(SingleApplication* app) { m_application = app; }
    QQuickWindow* window() const { return m_window; }

    // The smallest size setRect accepts: it ignores a rectangle unless it is
    // wider than this or taller than the height.
    static constexpr int kMinWidth = 600;
    static constexpr int kMinHeight = 480;

private:
    QRoot() = default;

    QPointer<QQuickWindow> m_window;
    SingleApplication* m_application = nullptr;
};
