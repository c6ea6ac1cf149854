#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include "chart/KData.h"

// The statistics of a range of bars of a chart's set 0, as the interval
// statistics dialog shows them: bar counts, start and end price, extremes,
// change, amplitude, volume, amount and turnover, plus every bar's date for
// the dialog's date pickers.
class IntervalStatistics {
public:
    // Limits [start, end] to the bars of a set of count bars (a range given
    // end first is turned round); false when no bar of the set is left in it.
    static bool limitRange(int count, int& start, int& end);

    // The statistics object of bars start..end (both valid indices, start <=
    // end): "dates", "sdate", "edate", "array1", "array2". Prices are written
    // with `decimals` places.
    static QJsonObject compute(const KDataSet& set, int start, int end, int decimals);

    // "yyyy-MM-dd" of a bar's time in local time.
    static QString dateText(const KData& bar);

    // Fixed-point text, "-" when the value is exactly 0.
    static QString fixedText(double value, int decimals);
    // 2 decimals followed by "%" ("-%" for exactly 0).
    static QString percentText(double value);
    // Above 100000000 in 亿, above 10000 in 万 (2 decimals), else whole.
    static QString amountText(double value);
    // "%1个".
    static QString countText(int count);

private:
    static QJsonObject entry(const QString& name, const QString& value);
};
