/*
 * Converts time stamps (seconds since 1970) to China wall-clock fields by adding the fixed
 * eight-hour offset. minuteOfDay and date work by integer arithmetic with a correction for stamps
 * before 1970. dateTime, now and format use Qt with the same fixed offset, and parse runs the
 * other way.
 */
#include "util/ChinaTimeText.h"

namespace {
constexpr int64_t kSecondsPerDay = 86400;
}

int ChinaTimeText::minuteOfDay(int64_t utcSeconds) {
    // C++ % keeps the sign of its left operand, so a stamp before 1970 gives a negative remainder
    // that needs the correction on the next line. Example: -30000 becomes local -1200, remainder
    // -1200, plus 86400 is 85200, minute 1420, which is 23:40.
    int64_t second = (utcSeconds + kOffsetSeconds) % kSecondsPerDay;
    if (second < 0) second += kSecondsPerDay;
    return int(second / 60);
}

void ChinaTimeText::writeHourMinute(int64_t utcSeconds, QString& out) {
    const int minute = minuteOfDay(utcSeconds);
    const int hour = minute / 60;
    const int rest = minute % 60;
    // minuteOfDay is always in 0..1439, so hour and minute each have exactly two digits and five
    // characters suffice.
    out.resize(5);
    QChar* d = out.data();
    d[0] = QLatin1Char(char('0' + hour / 10));
    d[1] = QLatin1Char(char('0' + hour % 10));
    d[2] = QLatin1Char(':');
    d[3] = QLatin1Char(char('0' + rest / 10));
    d[4] = QLatin1Char(char('0' + rest % 10));
}

QString ChinaTimeText::hourMinute(int64_t utcSeconds) {
    QString out;
    writeHourMinute(utcSeconds, out);
    return out;
}

QDate ChinaTimeText::date(int64_t utcSeconds) {
    // 2440588 is the Julian day number of 1970-01-01.
    constexpr qint64 kJulianDayOf1970 = 2440588;
    int64_t local = utcSeconds + kOffsetSeconds;
    int64_t day = local / kSecondsPerDay;
    // Division truncates toward zero, so a negative local time is moved back one day. Example:
    // local -1200 gives day 0, corrected to -1, which is 1969-12-31.
    if (local % kSecondsPerDay < 0) --day;
    return QDate::fromJulianDay(kJulianDayOf1970 + day);
}

QDateTime ChinaTimeText::dateTime(int64_t utcSeconds) {
    return QDateTime::fromSecsSinceEpoch(qint64(utcSeconds), Qt::OffsetFromUTC, int(kOffsetSeconds));
}

QDateTime ChinaTimeText::now() { return QDateTime::currentDateTimeUtc().toOffsetFromUtc(int(kOffsetSeconds)); }

QString ChinaTimeText::format(int64_t utcSeconds, const QString& pattern) {
    return dateTime(utcSeconds).toString(pattern);
}

// Qt reads the text on the machine's clock; its date and time are taken as
// they stand and placed in China time, so a daylight-saving gap of the
// machine's zone cannot shift them.
qint64 ChinaTimeText::parse(const QString& text, const QString& pattern) {
    const QDateTime read = QDateTime::fromString(text, pattern);
    if (!read.isValid())
        return QDateTime().toSecsSinceEpoch();
    // The read date and time are rebuilt at the fixed offset, so the result does not depend on the
    // machine's zone.
    return QDateTime(read.date(), read.time(), Qt::OffsetFromUTC, int(kOffsetSeconds)).toSecsSinceEpoch();
}
