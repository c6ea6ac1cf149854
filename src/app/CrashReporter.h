#pragma once

#include <QString>

// Writes a short report into the data directory when the process dies of a
// fatal signal (segmentation fault, abort, bus error, illegal instruction,
// floating-point trap), then lets the signal take its normal course.
//
// Everything the handler needs is prepared at install time: inside a signal
// handler only async-signal-safe calls are allowed, so it formats nothing
// and allocates nothing.
class CrashReporter {
public:
    struct Config {
        QString appName;
        QString appVersion;
        QString reportUrl;    // where reports would be uploaded; recorded in each report
        QString reportDir;    // the directory reports are written into
        unsigned handlerFlags = 0x1FFF | (1u << 23);
    };

    // Returns false, with the reason in lastError(), when the handler could
    // not be installed; the program carries on without crash reporting.
    static bool install(const Config& config);
    static QString lastError();
    // The path the next report goes to (for tests and for the log).
    static QString reportPath();
};
