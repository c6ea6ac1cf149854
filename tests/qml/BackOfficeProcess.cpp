/*
 * Runs the back-office program as a child process for the QML tests. `start` launches it on port 0
 * with the temporary data directory and reads its merged output until it prints its listening URL.
 * It then polls `/health` until the universe has loaded; only after both steps succeed does
 * `m_baseUrl` stay set, and that is what `available` reports. `admin` runs separate one-shot
 * invocations against the same data directory. `stop`, also called by the destructor, terminates
 * the child and kills it if it lingers.
 */
#include "BackOfficeProcess.h"


#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTimer>

namespace {

#ifdef BACKOFFICE_PATH
// Empty when the build gives no path; `start` then fails with "not built".
const char* const kProgram = BACKOFFICE_PATH;
#else
const char* const kProgram = "";
#endif

// One limit serves the start, the wait for the address, the health polling and each `admin`
// command.
constexpr int kStartTimeoutMs = 30000;

}  // namespace

BackOfficeProcess::BackOfficeProcess(QObject* parent) : QObject(parent) {}

BackOfficeProcess::~BackOfficeProcess() { stop(); }

QString BackOfficeProcess::demoUser() const { return QStringLiteral("demo"); }
QString BackOfficeProcess::demoPassword() const { return QStringLiteral("demo123"); }

int BackOfficeProcess::admin(const QStringList& args) {
    // `available` is true only after a successful `start`, so `admin` needs the server up first.
    if (!available()) return -1;
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QString::fromLocal8Bit(kProgram),
                  args + QStringList{"--data-dir", m_dataDir.path(), "--pbkdf2-iterations", "1000"});
    // A timeout gives -1, and so does a crash, via the exit status check below.
    if (!process.waitForFinished(kStartTimeoutMs)) return -1;
    if (process.exitCode() != 0) qWarning("back office %s: %s", qPrintable(args.join(' ')), process.readAll().constData());
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

bool BackOfficeProcess::start() {
    const QString program = QString::fromLocal8Bit(kProgram);
    if (program.isEmpty() || !QFileInfo(program).isExecutable()) {
        m_error = QStringLiteral("back office program not built");
        return false;
    }
    m_process = std::make_unique<QProcess>();
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    // Port 0: the program picks a free port and tells it on its first line.
    // Its universe comes from the simulated exchange (seeded, demo clock),
    // as in the run command; a cheap password hash keeps the logins fast.
    m_process->start(program, {"serve", "--host", "127.0.0.1", "--port", "0", "--data-dir", m_dataDir.path(),
                                "--quote-url", "sim://local?seed=1&clock=demo", "--pbkdf2-iterations", "1000"});
    if (!m_process->waitForStarted(kStartTimeoutMs)) {
        m_error = QStringLiteral("back office did not start: ") + m_process->errorString();
        return false;
    }
    // Either helper sets `m_error`; `stop` then ends a child that started but never became ready.
    if (!waitForListening(kStartTimeoutMs) || !waitUntilAnswering(kStartTimeoutMs)) {
        stop();
        return false;
    }
    return true;
}

bool BackOfficeProcess::waitForListening(int timeoutMs) {
    static const QRegularExpression listening(QStringLiteral("listening on (http://\\S+)"));
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        // Waits in 200 ms slices and gives up early only when nothing arrived and the child has
        // exited. `m_output` accumulates, so an address line split across reads still matches.
        if (!m_process->waitForReadyRead(200) && m_process->state() != QProcess::Running) break;
        m_output += m_process->readAll();
        const QRegularExpressionMatch match = listening.match(QString::fromUtf8(m_output));
        if (match.hasMatch()) {
            m_baseUrl = match.captured(1);
            return true;
        }
    }
    m_error = QStringLiteral("back office never reported its address: ") + QString::fromUtf8(m_output);
    return false;
}

bool BackOfficeProcess::waitUntilAnswering(int timeoutMs) {
    QNetworkAccessManager manager;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        QNetworkReply* reply = manager.get(QNetworkRequest(QUrl(m_baseUrl + "/health")));
        QEventLoop loop;
        connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // Caps each health request at 2 s, so a hung request cannot block the loop past its
        // deadline.
        QTimer::singleShot(2000, &loop, &QEventLoop::quit);
        loop.exec();
        // Answering is not enough: pages, the stock pool and the reference
        // files answer 503 until the universe has loaded.
        const bool ok = reply->isFinished() && reply->error() == QNetworkReply::NoError &&
                        QJsonDocument::fromJson(reply->readAll()).object().value("result").toObject()
                                .value("securities").toInt() > 0;
        // A request still open after the cap is aborted. `ok` was already false because it had not
        // finished.
        reply->abort();
        reply->deleteLater();
        if (ok) return true;
        QEventLoop pause;
        QTimer::singleShot(100, &pause, &QEventLoop::quit);
        pause.exec();
    }
    m_error = QStringLiteral("back office does not answer at ") + m_baseUrl;
    // Clearing the address makes `available` false after a failed start.
    m_baseUrl.clear();
    return false;
}

void BackOfficeProcess::stop() {
    if (!m_process) return;
    if (m_process->state() != QProcess::NotRunning) {
        m_process->terminate();
        // Gives the child 5 s to exit after `terminate`, then kills it.
        if (!m_process->waitForFinished(5000)) {
            m_process->kill();
            m_process->waitForFinished(2000);
        }
    }
    // Resetting makes a second `stop`, such as the destructor's, return at once.
    m_process.reset();
}
