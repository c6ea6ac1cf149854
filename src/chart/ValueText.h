#pragma once

#include <QString>

#include "vadizada.h"

// Value texts of the scale labels and crosshair boxes. Prices of the main
// K-line and minute panes are written with the security's decimals; the
// values of every other pane are shortened with "亿" above 100000000 and
// "万" above 10000, and written below that with the decimals their pane's
// range needs (two at least).
class ValueText {
public:
    static QString scaleLabel(float value, const QString& paneName, int decimals, int paneDecimals = 2);
    static QString crosshairLabel(float value, const QString& paneName, int decimals, int paneDecimals = 2);
    // A change against base in percent with two decimals: "4.00%".
    static QString percentChange(float value, float base);
    // Fixed-point text that never reads "-0.00": a value that rounds to
    // zero is written without a sign.
    static QString fixed(double value, int decimals);
    // Decimal places of a security, limited to 0..6 (a zeroed block gives 0).
    static int decimalsOf(const QuoteCodeInfo& info);
    // Decimals of an indicator pane spanning `span`: two, or as many as give
    // the span two significant digits (0.024 gives three), at most six. Grid
    // lines of up to eight levels then lie more than one last digit apart,
    // so their labels differ.
    static int rangeDecimals(double span);
    static bool isPricePane(const QString& paneName);

private:
    static QString withUnits(float value, int plainDecimals, int unitDecimals);
};
