#include "app/QRoot.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>

#include "app/SingleApplication.h"

QRoot* QRoot::instance() {
    static QRoot* root = new QRoot;  // lives until the process ends
    return root;
}

void QRoot::setWindow(QObject* root) {
    m_window = qobject_cast<QQuickWindow*>(root);
}

void QRoot::setRect(float x, float y, float w, float h) {
    if (!m_window) return;
    if (!(w > kMinWidth) && !(h > kMinHeight)) return;
    const QRect current = m_window->geometry();
    if (x == current.x() && y == current.y() && w == current.width() && h == current.height()) return;
    m_window->setGeometry(static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h));
}

QPoint QRoot::getScreenRightBottom(int w, int h) const {
    QScreen* screen = m_window ? m_window->screen() : QGuiApplication::primaryScreen();
    if (!screen) return QPoint(0, 0);
    // The available area excludes panels and task bars; right() and bottom()
    // are inclusive, so the window's last pixel lands on them.
    const QRect area = screen->availableGeometry();
    return QPoint(area.right() - w + 1, area.bottom() - h + 1);
}

void QRoot::restartApp() {
    if (!m_application) return;
    m_application->close();
    // The program and its (empty) argument list travel separately, so a path
    // with spaces stays one word.
    QProcess::startDetached(QCoreApplication::applicationFilePath(), QStringList());
    QCoreApplication::exit(0);
}
