#include "util/ChinaTimeText.h"

namespace {
constexpr int64_t kSecondsPerDay = 86400;
}

int ChinaTimeText::minuteOfDay(int64_t utcSeconds) {
    int64_t second = (utcSeconds + kOffsetSeconds) % kSecondsPerDay;
    if (second < 0) second += kSecondsPerDay;
    return int(second / 60);
}

void ChinaTimeText::writeHourMinute(int64_t utcSeconds, QString& out) {
    const int minute = minuteOfDay(utcSeconds);
    const int hour = minute / 60;
    const int rest = minute % 60;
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
