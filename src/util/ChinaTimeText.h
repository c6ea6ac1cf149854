#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>

// Clock texts of market times. Market times are China time (UTC+8, no
// daylight saving) wherever the terminal runs, so the machine's time zone
// never reaches these texts.
class ChinaTimeText {
public:
    static constexpr int64_t kOffsetSeconds = 8 * 3600;

    // Minutes since China midnight of a time stamp (seconds since 1970).
    static int minuteOfDay(int64_t utcSeconds);
    // Writes "HH:mm" of a time stamp into `out`, reusing its buffer: no
    // allocation once `out` has held five characters.
    static void writeHourMinute(int64_t utcSeconds, QString& out);
    static QString hourMinute(int64_t utcSeconds);

    // The China calendar date of a time stamp; plain arithmetic, no
    // allocation, so it suits a per-bar loop.
    static QDate date(int64_t utcSeconds);
    // The China wall clock of a time stamp, and of now.
    static QDateTime dateTime(int64_t utcSeconds);
    static QDateTime now();
    // A time stamp in a QDateTime format ("yyyy-MM-dd HH:mm", …) as read in China.
    static QString format(int64_t utcSeconds, const QString& pattern);
    // The time stamp of a text in `pattern` read as China time; Qt's
    // invalid value (QDateTime().toSecsSinceEpoch()) when it does not parse.
    static qint64 parse(const QString& text, const QString& pattern);
};
