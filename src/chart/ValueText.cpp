/*
 * Formats chart values as text. Price panes, identified by the names "KLINE" and "MLINE", use the
 * given decimals. Every other pane goes through withUnits, which scales large values to 亿 or 万.
 * fixed strips the sign from a negative zero, and rangeDecimals derives an indicator pane's
 * decimals from its value span.
 */
#include "chart/ValueText.h"

#include <algorithm>
#include <cmath>

bool ValueText::isPricePane(const QString& paneName) {
    return paneName == QLatin1String("KLINE") || paneName == QLatin1String("MLINE");
}

QString ValueText::scaleLabel(float value, const QString& paneName, int decimals, int paneDecimals) {
    if (isPricePane(paneName))
        return fixed(value, decimals);
    // Scale labels give one decimal to a value with a unit; crosshair labels give two.
    return withUnits(value, std::max(paneDecimals, 2), 1);
}

QString ValueText::crosshairLabel(float value, const QString& paneName, int decimals, int paneDecimals) {
    if (isPricePane(paneName))
        return fixed(value, decimals);
    return withUnits(value, std::max(paneDecimals, 2), 2);
}

QString ValueText::withUnits(float value, int plainDecimals, int unitDecimals) {
    // The comparisons are strict and positive only: 10000 stays "10000.00", 150000 becomes "15.0万"
    // with one unit decimal, and a negative value is never given a unit.
    if (value > 100000000.0f)
        return fixed(double(value) / 100000000.0, unitDecimals) + QStringLiteral("亿");
    if (value > 10000.0f)
        return fixed(double(value) / 10000.0, unitDecimals) + QStringLiteral("万");
    return fixed(value, plainDecimals);
}

QString ValueText::percentChange(float value, float base) {
    // Example: value 10.4 against base 10 gives "4.00%".
    return fixed((double(value) - double(base)) / double(base) * 100.0, 2) + QLatin1Char('%');
}

QString ValueText::fixed(double value, int decimals) {
    QString text = QString::number(value, 'f', decimals);
    // "-0.00" qualifies, since every character after the sign is '0' or '.', so -0.001 at two
    // decimals reads "0.00".
    if (text.startsWith(QLatin1Char('-')) &&
        std::all_of(text.cbegin() + 1, text.cend(), [](QChar c) { return c == QLatin1Char('0') || c == QLatin1Char('.'); }))
        text.remove(0, 1);
    return text;
}

int ValueText::decimalsOf(const QuoteCodeInfo& info) { return std::clamp(int(info.decimal), 0, 6); }

int ValueText::rangeDecimals(double span) {
    constexpr int kLeast = 2, kMost = 6;
    if (!(span > 0.0) || !std::isfinite(span))
        return kLeast;
    // The small allowance keeps a float range such as 0.0099999998 at the
    // decimals of 0.01.
    return std::clamp(int(std::ceil(-std::log10(span) - 1e-4)) + 1, kLeast, kMost);
}
