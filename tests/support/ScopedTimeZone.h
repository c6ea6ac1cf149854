#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <ctime>

// Puts the process in another time zone for the life of the object and
// restores the test environment's zone after. The tests run in China time,
// which hides any text that follows the machine's zone; this shows it.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) : m_saved(qgetenv("TZ")) {
        qputenv("TZ", zone);
        tzset();
    }
    ~ScopedTimeZone() {
        qputenv("TZ", m_saved);
        tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    QByteArray m_saved;
};
