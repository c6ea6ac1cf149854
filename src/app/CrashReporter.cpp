/*
 * Writes a crash report when the process dies on a fatal signal. install does every step that
 * allocates in advance: it builds the report path and a text header, copies them into fixed static
 * buffers, warms up backtrace and registers onFatalSignal for each of kFatalSignals. The handler
 * then only opens, writes and closes the file, adding the signal number and a backtrace, and
 * re-raises the signal. lastError and reportPath describe the install from ordinary code.
 */
#include "app/CrashReporter.h"

#include <QDateTime>
#include <QDir>

#include <csignal>
#include <cstring>
#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGILL, SIGFPE};
constexpr size_t kPathCapacity = 4096;
constexpr size_t kHeaderCapacity = 2048;

// Filled by install and read by the handler; the fixed sizes keep all allocation out of the
// handler.
char g_reportPath[kPathCapacity];
char g_header[kHeaderCapacity];
size_t g_headerLength = 0;
// Set and read only from ordinary code, never from the handler.
QString g_lastError;

void writeAll(int fd, const char* data, size_t length) {
    while (length > 0) {
        const ssize_t n = ::write(fd, data, length);
        // A failed or zero-length write ends the report early rather than retrying, since an error
        // here cannot be reported.
        if (n <= 0) return;
        data += n;
        length -= static_cast<size_t>(n);
    }
}

// Formats the number by hand, without printf-style calls, which are not async-signal-safe; for 15,
// digits gathers '5' then '1', and the reversed copy writes "15".
void writeSignalNumber(int fd, int sig) {
    char digits[16];
    int n = 0;
    unsigned value = static_cast<unsigned>(sig);
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value && n < 15);
    char out[16];
    for (int i = 0; i < n; ++i) out[i] = digits[n - 1 - i];
    writeAll(fd, out, static_cast<size_t>(n));
}

void onFatalSignal(int sig) {
    // O_TRUNC replaces any earlier file at this path; the name was fixed at install from the time
    // stamp and process id.
    const int fd = ::open(g_reportPath, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd >= 0) {
        writeAll(fd, g_header, g_headerLength);
        writeAll(fd, "signal: ", 8);
        writeSignalNumber(fd, sig);
        writeAll(fd, "\nbacktrace:\n", 12);
        void* frames[64];
        // At most 64 frames are recorded; deeper stacks are cut off.
        const int count = ::backtrace(frames, 64);
        ::backtrace_symbols_fd(frames, count, fd);
        ::close(fd);
    }
    // Restore the default action and re-raise so the exit status and any
    // core dump stay what they would have been.
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

bool copyInto(char* target, size_t capacity, const QByteArray& text) {
    // Room must remain for the terminating null, so text exactly capacity bytes long is refused.
    if (static_cast<size_t>(text.size()) >= capacity) return false;
    std::memcpy(target, text.constData(), static_cast<size_t>(text.size()));
    target[text.size()] = '\0';
    return true;
}

}  // namespace

bool CrashReporter::install(const Config& config) {
    g_lastError.clear();
    if (!QDir().mkpath(config.reportDir)) {
        g_lastError = QStringLiteral("cannot create the report directory %1").arg(config.reportDir);
        return false;
    }
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString path = QDir(config.reportDir)
                             .filePath(QStringLiteral("crash-%1-%2.txt").arg(stamp).arg(::getpid()));
    const QByteArray header = QStringLiteral("application: %1\nversion: %2\nreport url: %3\nflags: 0x%4\n")
                                  .arg(config.appName, config.appVersion, config.reportUrl)
                                  .arg(config.handlerFlags, 0, 16)
                                  .toUtf8();
    if (!copyInto(g_reportPath, kPathCapacity, path.toLocal8Bit()) ||
        !copyInto(g_header, kHeaderCapacity, header)) {
        g_lastError = QStringLiteral("report path or header too long");
        return false;
    }
    // The length excludes the null that copyInto appends, so the handler writes only the header
    // text.
    g_headerLength = static_cast<size_t>(header.size());

    // backtrace() loads its unwinder lazily; doing that now keeps the first
    // call inside the handler from allocating.
    void* warmUp[1];
    ::backtrace(warmUp, 1);

    struct sigaction action {};
    action.sa_handler = onFatalSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESETHAND restores the default action on entry, so a second fault inside the handler ends
    // the process instead of re-entering it.
    action.sa_flags = SA_RESETHAND;
    for (int sig : kFatalSignals) {
        if (::sigaction(sig, &action, nullptr) != 0) {
            g_lastError = QStringLiteral("sigaction failed for signal %1").arg(sig);
            return false;
        }
    }
    return true;
}

QString CrashReporter::lastError() { return g_lastError; }

// The path is chosen at install, so it names where a report would go even when no crash has
// happened.
QString CrashReporter::reportPath() { return QString::fromLocal8Bit(g_reportPath); }
