#pragma once

#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// The real back-office program for the QML tests: started on 127.0.0.1 at a
// free port with a fresh database (the seeded demo account included) and the
// simulated exchange's universe, stopped with the test run. When the program was not built
// `available` is false and the tests that need it skip.
class BackOfficeProcess : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool available READ available CONSTANT)
    Q_PROPERTY(QString baseUrl READ baseUrl CONSTANT)
    Q_PROPERTY(QString controlUrl READ controlUrl CONSTANT)
    Q_PROPERTY(QString error READ error CONSTANT)
public:
    explicit BackOfficeProcess(QObject* parent = nullptr);
    ~BackOfficeProcess() override;

    // Starts the program and waits until it answers; false (with `error`)
    // when it could not be started in time.
    bool start();
    void stop();

    bool available() const { return !m_baseUrl.isEmpty(); }
    QString baseUrl() const { return m_baseUrl; }
    QString controlUrl() const { return m_baseUrl.isEmpty() ? QString() : m_baseUrl + "/v3clientcontrol"; }
    QString error() const { return m_error; }

    // Runs one administration command of the program on the same database
    // ("user-add", "session-end", "notice-add", ...); answers its exit status
    // (-1 when it could not run).
    Q_INVOKABLE int admin(const QStringList& args);

    // The demo account the program seeds into a fresh database.
    Q_INVOKABLE QString demoUser() const;
    Q_INVOKABLE QString demoPassword() const;

private:
    bool waitForListening(int timeoutMs);
    bool waitUntilAnswering(int timeoutMs);

    QTemporaryDir m_dataDir;
    std::unique_ptr<QProcess> m_process;
    QString m_baseUrl;
    QString m_error;
    QByteArray m_output;
};
