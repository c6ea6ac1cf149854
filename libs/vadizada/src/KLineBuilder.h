// Builds K-line bars of every period from the daily history, past minute
// bars and the live day, with forward or backward price adjustment.
#pragma once

#include <vector>

#include "SimMarket.h"

namespace vadizada {

class KLineBuilder {
public:
    static bool isDayPeriod(int period) {
        return period == QUOTE_PERIOD_DAY || period == QUOTE_PERIOD_WEEK || period == QUOTE_PERIOD_MONTH;
    }
    static int minutesOf(int period);
    // Oldest trading day minute K-lines reach back to, relative to the live day.
    static constexpr int kMinuteHistoryDays = 500;

    KLineBuilder(SimMarket& market, int security, int period, int adjust);

    // Day periods: every bar of the history and the live day.
    void dayBars(std::vector<QuoteKPoint>& out);
    // Minute periods: the bars of trading days [fromDay, live day].
    void minuteBars(int fromDay, std::vector<QuoteKPoint>& out);
    // Bars of the live day's own period (day periods: the last bar; minute
    // periods: every bar of the live day).
    void liveBars(std::vector<QuoteKPoint>& out);
    // Minute periods: the first trading day index that holds `bars` bars
    // before the live day's bars, at the oldest the history's limit.
    int firstDayFor(int bars) const;
    int oldestMinuteDay() const;

private:
    double factorOn(int date) const;
    void addDay(const DayBar& d, std::vector<QuoteKPoint>& out, int& lastKey, double& prevClose);
    void addMinuteDay(int dayIndex, const MinuteBar* bars, int count, float preClose, std::vector<QuoteKPoint>& out,
                      double& prevClose);
    bool liveDayBar(DayBar& out) const;

    SimMarket& m_;
    int sec_;
    int period_;
    int adjust_;
    const Security& s_;
    const SecurityHistory& h_;
};

}  // namespace vadizada
