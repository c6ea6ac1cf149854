#pragma once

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
};
