#pragma once

#include <QApplication>
#include <QPointer>
#include <QWindow>

class QLocalServer;

// The process's application object. On construction it knocks on a named
// local socket: when another instance answers, it hands over one text and
// reports itself as a duplicate; otherwise it becomes the server that later
// instances knock on, and raises its window when they do.
class SingleApplication : public QApplication {
    Q_OBJECT
public:
    SingleApplication(const QString& key, int& argc, char** argv);

    bool isRunning() const { return m_running; }
    void setWindow(QWindow* window) { m_window = window; }
    QWindow* window() const { return m_window; }

    // Gives up the instance name (before a restart, so the new process can
    // take it).
    void close();

Q_SIGNALS:
    // Another instance knocked; emitted after the window was brought forward.
    void anotherInstanceStarted();

private Q_SLOTS:
    void newLocalConnection();

private:
    void checkForRunningInstance();
    void becomeServer();
    void raiseWindow();

    QPointer<QWindow> m_window;
    bool m_running = false;
    QLocalServer* m_localServer = nullptr;
    QString m_serverName;
};
