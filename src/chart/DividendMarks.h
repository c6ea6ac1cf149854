#pragma once

#include <QJsonObject>
#include <QString>

#include <cstddef>

#include "chart/DividendPoint.h"

// Turns dividend events into the mark group the chart's mark strip shows:
// { "name": "分红", "data": [ one text mark per event ] }.
class DividendMarks {
public:
    static const QString& groupName();  // "分红"

    // The Chinese description of one event: cash dividend, rights issue and
    // bonus shares per ten shares, each part only when it is above zero.
    static QString describe(const DividendPoint& point);

    // The mark item of one event: a red "q" text mark with its description.
    static QJsonObject markItem(const DividendPoint& point);

    // The whole group for count events (none when points is null).
    static QJsonObject group(const DividendPoint* points, size_t count);

    // pattern's %1 filled with value in general format with two significant
    // digits ("3.5", "12"), all whole-number digits kept where that format
    // would switch to an exponent.
    static QString fill(const QString& pattern, double value);

private:
    static int significantDigits(double value);
};
