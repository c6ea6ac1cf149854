// Two real processes knock on the same instance name.

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Each test gets a private temporary directory and an environment that points every per-user path
// into it; processes are started with that environment.
class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_tmp.isValid());
        // Local socket names live in the temporary directory; a private one
        // keeps these tests away from any terminal the developer is running.
        m_env = QProcessEnvironment::systemEnvironment();
        m_env.insert("TMPDIR", m_tmp.path());
        // Data and configuration paths move as well, so the launched programs neither read nor
        // write the developer's own files.
        m_env.insert("XDG_DATA_HOME", m_tmp.path() + "/data");
        m_env.insert("XDG_CONFIG_HOME", m_tmp.path() + "/config");
        m_env.insert("XDG_RUNTIME_DIR", m_tmp.path());
        // The offscreen platform lets the windowed processes run without a display.
        m_env.insert("QT_QPA_PLATFORM", "offscreen");
        m_env.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }

    void start(QProcess& process, const QString& program, const QStringList& args) {
        process.setProcessEnvironment(m_env);
        // Separate channels keep standard error out of the lines the tests compare.
        process.setProcessChannelMode(QProcess::SeparateChannels);
        process.start(program, args);
        ASSERT_TRUE(process.waitForStarted(5000));
    }

    // Waits until a whole line is buffered. On timeout it returns "", which fails the caller's
    // comparison instead of hanging the test.
    static QString readLine(QProcess& process, int timeoutMs = 10000) {
        while (!process.canReadLine()) {
            if (!process.waitForReadyRead(timeoutMs)) return QString();
        }
        return QString::fromLocal8Bit(process.readLine()).trimmed();
    }

    // Kills a process that is still running, so none outlives its test.
    static void finish(QProcess& process) {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }

    // Leaves a socket file behind with nobody listening, as a crashed
    // instance does.
    void leaveStaleSocket(const QString& name) {
        const QByteArray path = QDir(m_tmp.path()).filePath(name).toLocal8Bit();
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(fd, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        // The path plus its terminating zero must fit in sun_path. Because addr is zero-filled,
        // copying without the terminator still ends the string.
        ASSERT_LT(static_cast<size_t>(path.size()), sizeof(addr.sun_path));
        memcpy(addr.sun_path, path.constData(), static_cast<size_t>(path.size()));
        // Binding creates the socket file; closing it without listening leaves the file with
        // nobody accepting, as a crashed owner does.
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
        ::close(fd);
        ASSERT_TRUE(QFile::exists(QString::fromLocal8Bit(path)));
    }

    QTemporaryDir m_tmp;
    QProcessEnvironment m_env;
};

// The probe prints "server" once it owns the name. A second probe prints "duplicate" and exits
// with code 0, and the first then reports the knock along with its visibility.
TEST_F(SingleInstanceTest, SecondInstanceHandsOverAndTheFirstComesForward) {
    QProcess first;
    start(first, PROBE_PATH, {"probe-key"});
    ASSERT_EQ(readLine(first), "server");

    QProcess second;
    start(second, PROBE_PATH, {"probe-key", "any text at all"});
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(QString::fromLocal8Bit(second.readAllStandardOutput()).trimmed(), "duplicate");

    EXPECT_EQ(readLine(first), "knocked visible=1");
    finish(first);
}

TEST_F(SingleInstanceTest, StaleNameOfACrashedInstanceIsTakenOver) {
    leaveStaleSocket("stale-key");

    QProcess first;
    start(first, PROBE_PATH, {"stale-key"});
    // The leftover socket file must not stop the first probe from taking the name.
    ASSERT_EQ(readLine(first), "server");

    QProcess second;
    start(second, PROBE_PATH, {"stale-key"});
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(QString::fromLocal8Bit(second.readAllStandardOutput()).trimmed(), "duplicate");
    EXPECT_EQ(readLine(first), "knocked visible=1");
    finish(first);
}

TEST_F(SingleInstanceTest, TerminalStartedTwiceDefersToTheRunningOne) {
    // The probe holds the terminal's own instance name, standing in for a
    // terminal that is already running.
    QProcess running;
    start(running, PROBE_PATH, {"TAVIKStockPro"});
    ASSERT_EQ(readLine(running), "server");

    QProcess terminal;
    // Run with no arguments, the terminal must find its name taken, knock on the running owner,
    // and exit normally with code 0.
    start(terminal, TERMINAL_PATH, {});
    ASSERT_TRUE(terminal.waitForFinished(30000));
    EXPECT_EQ(terminal.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(terminal.exitCode(), 0);
    EXPECT_EQ(readLine(running), "knocked visible=1");
    finish(running);
}

TEST_F(SingleInstanceTest, TerminalAskedToStopDuringLoginEndsAtTheLoginGate) {
    // Nobody answers at the control address, so the login window waits for
    // its user; a termination request must still end the process cleanly.
    m_env.insert("TERMINAL_CONTROL_URL", "http://127.0.0.1:9/v3clientcontrol");
    QProcess terminal;
    start(terminal, TERMINAL_PATH, {});
    const QString instanceSocket = QDir(m_tmp.path()).filePath("TAVIKStockPro");
    // Polls for up to 300 × 20 ms = 6 s until the terminal has created its instance socket.
    for (int i = 0; i < 300 && !QFile::exists(instanceSocket); ++i) QThread::msleep(20);
    ASSERT_TRUE(QFile::exists(instanceSocket)) << "the terminal never took its instance name";
    QThread::msleep(500);  // let the login view come up
    // terminate() sends SIGTERM. The test expects a normal exit with code 0 and prints standard
    // error if that does not happen.
    terminal.terminate();
    ASSERT_TRUE(terminal.waitForFinished(30000));
    EXPECT_EQ(terminal.exitStatus(), QProcess::NormalExit) << terminal.readAllStandardError().constData();
    EXPECT_EQ(terminal.exitCode(), 0) << terminal.readAllStandardError().constData();
}

// With --crash the probe dies on a signal. It must still write exactly one crash-*.txt report in
// the given directory, and its exit status must remain a crash exit.
TEST_F(SingleInstanceTest, FatalSignalLeavesAReportAndKeepsItsExitStatus) {
    const QString reports = m_tmp.path() + "/reports";
    QProcess crashing;
    start(crashing, PROBE_PATH, {"--crash", reports});
    ASSERT_TRUE(crashing.waitForFinished(10000));
    EXPECT_EQ(crashing.exitStatus(), QProcess::CrashExit);
    const QStringList files = QDir(reports).entryList({"crash-*.txt"}, QDir::Files);
    ASSERT_EQ(files.size(), 1);
    QFile report(QDir(reports).filePath(files.first()));
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(report.readAll());
    EXPECT_TRUE(text.contains("application: probe-app")) << text.toStdString();
    EXPECT_TRUE(text.contains("report url: http://127.0.0.1/crash-reporter/")) << text.toStdString();
    EXPECT_TRUE(text.contains("signal: 6")) << text.toStdString();
    EXPECT_TRUE(text.contains("backtrace:")) << text.toStdString();
}

}  // namespace
