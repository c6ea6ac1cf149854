// The exchange calendar: weekdays without the fixed national holidays, and
// the two daily sessions 09:30-11:30 and 13:00-15:00 (240 minutes).
#pragma once

#include <cstdint>
#include <vector>

namespace vadizada {

class TradingCalendar {
public:
    static constexpr int kSessionMinutes = 240;
    static constexpr int kSessionSeconds = kSessionMinutes * 60;

    static const TradingCalendar& instance();

    bool isTradingDay(int64_t day) const;
    // Number of trading days before `day` in the table (so the trading day
    // itself has that index); days outside the table clamp to its ends.
    int indexOf(int64_t day) const;
    // Index of the last trading day on or before `day`.
    int indexOnOrBefore(int64_t day) const;
    int64_t dayAt(int index) const;
    int size() const { return static_cast<int>(days_.size()); }

    // Seconds of trading elapsed on a day at a China second-of-day: 0 before
    // 09:30, 7200 over lunch, 14400 from 15:00 on.
    static int sessionElapsed(int secondOfDay);
    // China second-of-day at which `elapsed` seconds of trading are done
    // (7200 maps to 11:30).
    static int secondOfDayAt(int elapsed);
    // UTC end time of session minute m (0..239) on a China day.
    static int64_t minuteEndTime(int64_t day, int minute);
    // Session minute (0..239) that contains a UTC time on its day, -1 before
    // the session, 240 after it; lunch belongs to minute 119's end.
    static int minuteOfTime(int64_t utc);

private:
    TradingCalendar();
    static bool isHoliday(int month, int day);

    int64_t firstDay_ = 0;
    std::vector<int64_t> days_;       // trading day numbers, ascending
    std::vector<int32_t> indexByDay_; // per calendar day from firstDay_: trading days before it
};

}  // namespace vadizada
