/*
 * Builds the chart's dividend mark group as JSON. group() wraps one markItem per event, and each
 * item's "detailed" text comes from describe(), which joins the above-zero amounts through fill().
 * Every amount except the rights price is multiplied by ten, giving figures per ten shares.
 */
#include "chart/DividendMarks.h"

#include <QJsonArray>

#include <cmath>

const QString& DividendMarks::groupName() {
    static const QString name = QStringLiteral("分红");
    return name;
}

int DividendMarks::significantDigits(double value) {
    // Two significant digits; at 100 and above the general format would
    // print an exponent ("1.2e+02"), so the whole-number digits are kept.
    const double magnitude = std::fabs(value);
    // For example, 123.4 gives floor(2.09) + 1 = 3 digits and prints "123", while 3.456 keeps 2
    // digits and prints "3.5". NaN and infinity fall through to 2.
    if (std::isfinite(magnitude) && magnitude >= 100.0)
        return int(std::floor(std::log10(magnitude))) + 1;
    return 2;
}

QString DividendMarks::fill(const QString& pattern, double value) {
    return pattern.arg(value, 0, 'g', significantDigits(value));
}

QString DividendMarks::describe(const DividendPoint& point) {
    QString text;
    // For example, cash of 0.35 per share becomes "红利3.5元". Each later part starts with a space,
    // so without cash the text begins with that space.
    if (point.cash > 0)
        text += fill(QStringLiteral("红利%1元"), point.cash * 10);
    if (point.rights_shares > 0)
        text += fill(QStringLiteral(" 配股%1股"), point.rights_shares * 10);
    if (point.rights_price > 0)
        text += fill(QStringLiteral(" 配股价%1元"), point.rights_price);
    if (point.bonus_shares > 0)
        text += fill(QStringLiteral(" 送转%1股"), point.bonus_shares * 10);
    return text;
}

QJsonObject DividendMarks::markItem(const DividendPoint& point) {
    QJsonObject item;
    item.insert(QStringLiteral("time"), qint64(point.time));
    item.insert(QStringLiteral("type"), QStringLiteral("text"));
    item.insert(QStringLiteral("color"), QStringLiteral("#FF0000"));
    item.insert(QStringLiteral("content"), QStringLiteral("q"));
    item.insert(QStringLiteral("url"), QString());
    item.insert(QStringLiteral("detailed"), describe(point));
    return item;
}

QJsonObject DividendMarks::group(const DividendPoint* points, size_t count) {
    QJsonArray data;
    // A null points array yields an empty "data" array and does not read count.
    for (size_t i = 0; points && i < count; ++i)
        data.append(markItem(points[i]));
    QJsonObject json;
    json.insert(QStringLiteral("name"), groupName());
    json.insert(QStringLiteral("data"), data);
    return json;
}
