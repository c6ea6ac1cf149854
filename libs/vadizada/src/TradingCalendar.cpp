/*
 * Builds, once per process, a table of trading days (weekdays minus fixed month-day holidays) over
 * a fixed span of day numbers, plus a per-calendar-day count of earlier trading days, so a day
 * maps to its trading index with one array read. Day numbers are those of daysFromCivil. The
 * static helpers convert between China seconds-of-day, elapsed session seconds and session
 * minutes.
 */
#include "TradingCalendar.h"

#include <algorithm>

#include "ChinaTime.h"

namespace vadizada {

const TradingCalendar& TradingCalendar::instance() {
    // Built on the first call; the table is only read after that.
    static const TradingCalendar calendar;
    return calendar;
}

bool TradingCalendar::isHoliday(int month, int day) {
    if (month == 1 && day == 1) return true;
    if (month == 5 && day >= 1 && day <= 3) return true;
    if (month == 10 && day >= 1 && day <= 7) return true;
    return false;
}

TradingCalendar::TradingCalendar() {
    firstDay_ = daysFromCivil(1995, 1, 1);
    const int64_t lastDay = daysFromCivil(2069, 12, 31);
    indexByDay_.reserve(static_cast<size_t>(lastDay - firstDay_ + 1));
    for (int64_t d = firstDay_; d <= lastDay; ++d) {
        // This is pushed before the day itself can be added, so each entry counts the trading days
        // strictly before that day.
        indexByDay_.push_back(static_cast<int32_t>(days_.size()));
        const int wd = weekdayOfDay(d);
        // Weekends are dropped first, then the fixed month-day holidays; the table has no other
        // closures.
        if (wd == 0 || wd == 6) continue;
        int y, m, dd;
        civilFromDays(d, y, m, dd);
        if (isHoliday(m, dd)) continue;
        days_.push_back(d);
    }
}

bool TradingCalendar::isTradingDay(int64_t day) const {
    const int i = indexOf(day);
    return i < size() && days_[static_cast<size_t>(i)] == day;
}

int TradingCalendar::indexOf(int64_t day) const {
    if (day < firstDay_) return 0;
    const int64_t off = day - firstDay_;
    if (off >= static_cast<int64_t>(indexByDay_.size())) return size();
    return indexByDay_[static_cast<size_t>(off)];
}

int TradingCalendar::indexOnOrBefore(int64_t day) const {
    const int i = indexOf(day);
    if (i < size() && days_[static_cast<size_t>(i)] == day) return i;
    // Here the day is not a trading day, so i is the next trading day's index and i - 1 is the
    // previous one: a Saturday with 10 trading days before it gives 9.
    return std::max(0, i - 1);
}

int64_t TradingCalendar::dayAt(int index) const {
    index = std::clamp(index, 0, size() - 1);
    return days_[static_cast<size_t>(index)];
}

int TradingCalendar::sessionElapsed(int s) {
    if (s < 34200) return 0;
    if (s < 41400) return s - 34200;
    if (s < 46800) return 7200;
    // For example, 13:30 is 48600 s, giving 7200 + 1800 = 9000.
    if (s < 54000) return 7200 + (s - 46800);
    return kSessionSeconds;
}

int TradingCalendar::secondOfDayAt(int elapsed) {
    if (elapsed <= 7200) return 34200 + std::max(0, elapsed);
    // The inverse of sessionElapsed: 9000 gives 46800 + 9000 - 7200 = 48600, which is 13:30.
    return 46800 + std::min(elapsed, kSessionSeconds) - 7200;
}

int64_t TradingCalendar::minuteEndTime(int64_t day, int minute) {
    // Minute 0 ends at 09:31 (34260 s), and minute 119 ends at 11:30 (41400 s).
    return chinaTime(day, 0, 0, 0) + secondOfDayAt((minute + 1) * 60);
}

int TradingCalendar::minuteOfTime(int64_t utc) {
    const int s = chinaSecondOfDay(utc);
    if (s < 34200) return -1;
    if (s >= 54000) return kSessionMinutes;
    const int e = sessionElapsed(s);
    return std::min(e / 60, kSessionMinutes - 1);
}

}  // namespace vadizada
