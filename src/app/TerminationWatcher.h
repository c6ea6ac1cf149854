#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM, SIGINT and SIGHUP into an orderly end of the running event
// loop, so a terminal asked to stop (by a session manager, the run script or
// Ctrl+C) goes through its normal shut-down: the main view is destroyed, the
// quote engine stops and its thread is joined.
//
// installHandlers() belongs at the very start of main(): a signal that
// arrives before the application object exists is kept and acted on once
// watch() runs.
class TerminationWatcher : public QObject {
    Q_OBJECT
public:
    static void installHandlers();
    // Starts acting on the signals; needs the application object.
    explicit TerminationWatcher(QObject* parent = nullptr);

    // True once a termination signal arrived; later phases are skipped.
    static bool terminationRequested();

private Q_SLOTS:
    void onSignal();

private:
    QSocketNotifier* m_notifier = nullptr;
};
