#include "chart/ValueText.h"

#include <algorithm>

bool ValueText::isPricePane(const QString& paneName) {
    return paneName == QLatin1String("KLINE") || paneName == QLatin1String("MLINE");
}

QString ValueText::scaleLabel(float value, const QString& paneName, int decimals) {
    if (isPricePane(paneName))
        return fixed(value, decimals);
    if (value > 10000.0f)
        return withUnits(value, 1);
    return fixed(value, 2);
}

QString ValueText::crosshairLabel(float value, const QString& paneName, int decimals) {
    if (isPricePane(paneName))
        return fixed(value, decimals);
    return withUnits(value, 2);
}

QString ValueText::withUnits(float value, int decimals) {
    if (value > 100000000.0f)
        return fixed(double(value) / 100000000.0, decimals) + QStringLiteral("亿");
    if (value > 10000.0f)
        return fixed(double(value) / 10000.0, decimals) + QStringLiteral("万");
    return fixed(value, decimals);
}

QString ValueText::percentChange(float value, float base) {
    return fixed((double(value) - double(base)) / double(base) * 100.0, 2) + QLatin1Char('%');
}

QString ValueText::fixed(double value, int decimals) {
    QString text = QString::number(value, 'f', decimals);
    if (text.startsWith(QLatin1Char('-')) && text.count(QLatin1Char('0')) == text.size() - 1 - (decimals > 0 ? 1 : 0))
        text.remove(0, 1);
    return text;
}

int ValueText::decimalsOf(const QuoteCodeInfo& info) { return std::clamp(int(info.decimal), 0, 6); }
