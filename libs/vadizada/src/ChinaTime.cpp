/*
 * Converts between UTC seconds, day numbers counted from 1970-01-01 and yyyymmdd dates in China
 * time using integer arithmetic only. The civil conversions work on 400-year eras so both
 * directions stay exact for negative days. The China helpers shift by the fixed eight-hour offset
 * and divide with a floor, so instants before the epoch land on the right day.
 */
#include "ChinaTime.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace vadizada {

// Howard Hinnant's days_from_civil algorithm.
int64_t daysFromCivil(int year, int month, int day) {
    // January and February count as months of the previous year, so the leap day falls at the end
    // of the counted year; tracing 1970-01-01 gives era 4, year-of-era 369, day-of-year 306 and
    // result 0.
    const int64_t y = static_cast<int64_t>(year) - (month <= 2 ? 1 : 0);
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t mp = (month + 9) % 12;
    const int64_t doy = (153 * mp + 2) / 5 + day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void civilFromDays(int64_t days, int& year, int& month, int& day) {
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t doe = days - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

int64_t dayOfDate(int date) { return daysFromCivil(date / 10000, date / 100 % 100, date % 100); }

int dateOfDay(int64_t day) {
    int y, m, d;
    civilFromDays(day, y, m, d);
    return y * 10000 + m * 100 + d;
}

// Rounds toward minus infinity: floorDiv(-1, 86400) is -1, where plain division would give 0.
static int64_t floorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

int64_t chinaDayOf(int64_t utcSeconds) { return floorDiv(utcSeconds + kChinaOffsetSeconds, 86400); }

int chinaDateOf(int64_t utcSeconds) { return dateOfDay(chinaDayOf(utcSeconds)); }

int chinaSecondOfDay(int64_t utcSeconds) {
    // UTC second 0 gives 28800, eight o'clock China time.
    return static_cast<int>(utcSeconds + kChinaOffsetSeconds - chinaDayOf(utcSeconds) * 86400);
}

int64_t chinaTime(int64_t day, int hour, int minute, int second) {
    return day * 86400 + hour * 3600 + minute * 60 + second - kChinaOffsetSeconds;
}

int weekdayOfDay(int64_t day) {
    // 1970-01-01 was a Thursday.
    return static_cast<int>(((day % 7) + 7 + 4) % 7);
}

static bool readNumber(const char*& p, int digits, int& out) {
    out = 0;
    for (int i = 0; i < digits; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(p[i]))) return false;
        out = out * 10 + (p[i] - '0');
    }
    p += digits;
    return true;
}

bool parseChinaTime(const char* text, int64_t& out) {
    if (!text || !*text) return false;
    const char* p = text;
    bool allDigits = true;
    for (const char* q = text; *q; ++q)
        if (!std::isdigit(static_cast<unsigned char>(*q))) allDigits = false;
    if (allDigits) {
        // An all-digit text of up to 12 characters is taken as seconds since 1970; longer ones are
        // rejected.
        if (std::strlen(text) > 12) return false;
        out = std::strtoll(text, nullptr, 10);
        return true;
    }
    int y, mo, d, h = 0, mi = 0, s = 0;
    // Each field must have exactly its digit count; readNumber stops at the terminating NUL
    // because it is not a digit.
    if (!readNumber(p, 4, y) || *p++ != '-' || !readNumber(p, 2, mo) || *p++ != '-' || !readNumber(p, 2, d))
        return false;
    // The time of day is optional and defaults to midnight; seconds are optional too.
    if (*p == 'T' || *p == ' ') {
        ++p;
        if (!readNumber(p, 2, h) || *p++ != ':' || !readNumber(p, 2, mi)) return false;
        if (*p == ':') {
            ++p;
            if (!readNumber(p, 2, s)) return false;
        }
    }
    if (*p) return false;
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 59) return false;
    out = chinaTime(daysFromCivil(y, mo, d), h, mi, s);
    return true;
}

}  // namespace vadizada
