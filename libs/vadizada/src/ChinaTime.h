// China time (UTC+8, no daylight saving) without the process time zone:
// the market calendar must not depend on the machine's TZ setting.
#pragma once

#include <cstdint>

namespace vadizada {

constexpr int64_t kChinaOffsetSeconds = 8 * 3600;

// Days since 1970-01-01 of a proleptic Gregorian date.
int64_t daysFromCivil(int year, int month, int day);
// Inverse of daysFromCivil.
void civilFromDays(int64_t days, int& year, int& month, int& day);

// yyyymmdd <-> day number.
int64_t dayOfDate(int date);
int dateOfDay(int64_t day);

// China calendar day (days since 1970-01-01) of a UTC time.
int64_t chinaDayOf(int64_t utcSeconds);
// China date yyyymmdd of a UTC time.
int chinaDateOf(int64_t utcSeconds);
// Seconds since China midnight of a UTC time.
int chinaSecondOfDay(int64_t utcSeconds);
// UTC time of a China day number and a time of day.
int64_t chinaTime(int64_t day, int hour, int minute, int second = 0);
// 0 Sunday .. 6 Saturday.
int weekdayOfDay(int64_t day);

// Parses "YYYY-MM-DD[THH:MM[:SS]]" (China time) or decimal seconds since
// 1970. False on anything else.
bool parseChinaTime(const char* text, int64_t& out);

}  // namespace vadizada
