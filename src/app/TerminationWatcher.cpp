#include "app/TerminationWatcher.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The self-pipe: the handler may only write(); the event loop reads.
int g_fds[2] = {-1, -1};
std::atomic<bool> g_requested{false};

void onTerminationSignal(int) {
    g_requested.store(true);
    const char byte = 1;
    if (g_fds[0] >= 0) {
        const ssize_t ignored = ::write(g_fds[0], &byte, 1);
        (void)ignored;
    }
}

}  // namespace

void TerminationWatcher::installHandlers() {
    if (g_fds[0] >= 0) return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_fds) != 0) return;
    ::fcntl(g_fds[0], F_SETFL, O_NONBLOCK);
    ::fcntl(g_fds[1], F_SETFL, O_NONBLOCK);
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(sig, &action, nullptr);
}

TerminationWatcher::TerminationWatcher(QObject* parent) : QObject(parent) {
    if (g_fds[1] < 0) return;
    m_notifier = new QSocketNotifier(g_fds[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationWatcher::onSignal);
    // A signal that arrived before the event loop existed is already waiting
    // in the pipe; the notifier reports it as soon as the loop runs.
}

bool TerminationWatcher::terminationRequested() { return g_requested.load(); }

void TerminationWatcher::onSignal() {
    char buffer[16];
    while (::read(g_fds[1], buffer, sizeof buffer) > 0) {
    }
    QCoreApplication::exit(0);
}
