/*
 * Builds deterministic daily bars for the formula tests. simulatedYear runs a seeded random walk
 * with drifting volatility and hands each day's raw prices to dayBar, which rounds them to cents
 * and derives date, time, average, amount and previous close. indicatorFixture then overwrites
 * chosen bars of a 120-day walk with flat, limit-up and doji days.
 */
#include "DailyBars.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <algorithm>
#include <cmath>
#include <random>

namespace formulatest {

namespace {

// Rounds to two decimals, e.g. 12.3456 becomes 12.35.
float cents(double price) { return static_cast<float>(std::round(price * 100.0) / 100.0); }

Bar dayBar(int index, double open, double high, double low, double close, double vol, float previousClose) {
    // Index counts calendar days from the start date, weekends included, and the time is 15:00
    // local; index 0 gives date 20230103.
    const QDate day = QDate(2023, 1, 3).addDays(index);
    Bar bar;
    bar.time = static_cast<uint32_t>(QDateTime(day, QTime(15, 0)).toSecsSinceEpoch());
    bar.date = day.year() * 10000 + day.month() * 100 + day.day();
    bar.open = cents(open);
    bar.close = cents(close);
    // High and low are widened after rounding, so they always enclose open and close.
    bar.high = std::max({cents(high), bar.open, bar.close});
    bar.low = std::min({cents(low), bar.open, bar.close});
    bar.vol = static_cast<float>(std::round(vol));
    bar.avg = cents((bar.high + bar.low + bar.close) / 3.0);
    bar.amount = bar.vol * bar.avg;
    bar.pClose = previousClose;
    return bar;
}

}  // namespace

std::vector<Bar> simulatedYear(unsigned seed, int days) {
    std::mt19937 random(seed);
    std::normal_distribution<double> noise(0.0, 1.0);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<Bar> bars;
    double close = 8.0 + 20.0 * unit(random);
    double volatility = 0.02;
    for (int i = 0; i < days; ++i) {
        // Volatility changes multiplicatively each day and stays within 0.008 to 0.06.
        volatility = std::clamp(volatility * std::exp(0.15 * noise(random)), 0.008, 0.06);
        const double open = close * (1.0 + 0.3 * volatility * noise(random));
        const double next = std::max(1.0, open * (1.0 + volatility * noise(random) + 0.0004));
        const double high = std::max(open, next) * (1.0 + volatility * std::fabs(noise(random)) * 0.5);
        const double low = std::min(open, next) * (1.0 - volatility * std::fabs(noise(random)) * 0.5);
        const double spike = unit(random) < 0.05 ? 3.0 : 1.0;
        const double vol = 1.0e6 * spike * (0.5 + unit(random)) * (1.0 + 10.0 * volatility);
        // The first bar's previous close is the rounded starting price; every later bar takes the
        // stored close of the bar before it.
        bars.push_back(dayBar(i, open, high, low, next, vol, bars.empty() ? cents(close) : bars.back().close));
        close = bars.back().close;
    }
    return bars;
}

std::vector<Bar> indicatorFixture() {
    std::vector<Bar> bars = simulatedYear(20240607, 120);
    const float frozen = bars[59].close;
    for (int i = 60; i < 75; ++i) {  // suspended: one price, no trades
        Bar& bar = bars[size_t(i)];
        bar.open = bar.high = bar.low = bar.close = bar.avg = frozen;
        bar.vol = bar.amount = 0.0f;
        bar.pClose = frozen;
    }
    // The first bar after the suspension looks back to the frozen price.
    bars[75].pClose = frozen;
    Bar& limitUp = bars[90];  // opens at the limit and never trades lower
    // E.g. a bar-89 close of 10.00 gives 11.00 for all four prices.
    limitUp.open = limitUp.high = limitUp.low = limitUp.close = cents(bars[89].close * 1.1);
    bars[91].pClose = limitUp.close;
    for (int i : {30, 100}) bars[size_t(i)].open = bars[size_t(i)].close;  // doji
    return bars;
}

}  // namespace formulatest
