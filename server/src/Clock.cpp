/*
 * Turns epoch seconds into fixed UTC+8 calendar text and checks such text by hand. formatDate and
 * formatDateTime shift the seconds by a constant offset and break them down with gmtime_r, so the
 * host's time-zone setting never affects the result. isValidDate parses and range-checks the
 * digits itself, and isValidDateTime reuses it for its first ten characters.
 */
#include "Clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace backoffice {

namespace {

// China time has been UTC+8 without daylight saving since 1991; fixing the
// offset keeps dates independent of the host's time-zone setting.
constexpr int64_t kChinaOffsetSeconds = 8 * 3600;

// Adding the offset before gmtime_r gives UTC+8 fields: 0 seconds becomes 08:00:00 on the first
// day of 1970.
std::tm localTime(int64_t seconds) {
    std::time_t t = static_cast<std::time_t>(seconds + kChinaOffsetSeconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    return tm;
}

// Reads count decimal digits from start into value and stops with false at the first non-digit;
// callers check the text's length first so every index is in range.
bool digitsAt(const std::string& text, size_t start, size_t count, int& value) {
    value = 0;
    for (size_t i = start; i < start + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

// Gregorian rule: 2000 is a leap year, 1900 is not.
bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

}  // namespace

std::string Clock::formatDate(int64_t seconds) {
    std::tm tm = localTime(seconds);
    char buffer[48];
    // tm_year counts from 1900 and tm_mon from 0, hence the additions.
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    return buffer;
}

std::string Clock::formatDateTime(int64_t seconds) {
    std::tm tm = localTime(seconds);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buffer;
}

bool Clock::isValidDate(const std::string& text) {
    // The shape is checked before any digit is read, so digitsAt never indexes past the string.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    int year, month, day;
    if (!digitsAt(text, 0, 4, year) || !digitsAt(text, 5, 2, month) || !digitsAt(text, 8, 2, day)) return false;
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1900 || month < 1 || month > 12 || day < 1) return false;
    // February gains a day only in leap years: "2024-02-29" has limit 29 and passes, "2023-02-29"
    // has limit 28 and fails.
    int limit = days[month - 1] + (month == 2 && isLeapYear(year) ? 1 : 0);
    return day <= limit;
}

bool Clock::isValidDateTime(const std::string& text) {
    if (text.size() != 19 || text[10] != ' ' || text[13] != ':' || text[16] != ':') return false;
    if (!isValidDate(text.substr(0, 10))) return false;
    int hour, minute, second;
    if (!digitsAt(text, 11, 2, hour) || !digitsAt(text, 14, 2, minute) || !digitsAt(text, 17, 2, second)) return false;
    // A second of 60 is accepted, so a leap second such as "23:59:60" passes.
    return hour < 24 && minute < 60 && second < 61;
}

int64_t SystemClock::now() const {
    using namespace std::chrono;
    // The cast truncates to whole seconds.
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace backoffice
