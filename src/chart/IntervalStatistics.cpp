/*
 * Computes the JSON for the interval statistics dialog from a range of bars. limitRange normalises
 * the requested range first. compute then makes one pass with totalsOf, derives change and
 * amplitude against the close of the bar before the range, and formats each figure into name/value
 * entries split over two arrays. The text helpers fix the number formats: "-" for exact zeros, and
 * 亿 or 万 units for large amounts.
 */
#include "chart/IntervalStatistics.h"

#include <algorithm>
#include <utility>

#include "chart/ValueText.h"
#include "util/ChinaTimeText.h"

namespace {

// One pass over the range.
struct RangeTotals {
    // These zeros are never used as extremes, because totalsOf seeds highest and lowest from the
    // first bar.
    float highest = 0.0f;
    float lowest = 0.0f;
    double volume = 0.0;
    double amount = 0.0;
    float turnover = 0.0f;
    int rising = 0;
    int flat = 0;
    int falling = 0;
};

RangeTotals totalsOf(const KDataSet& set, int start, int end) {
    RangeTotals t;
    // Seeding from bar start's own high and low makes the max/min correct for any price, including
    // negative ones. start must be a valid index.
    t.highest = set[size_t(start)].high;
    t.lowest = set[size_t(start)].low;
    for (int i = start; i <= end; ++i) {
        const KData& bar = set[size_t(i)];
        t.highest = std::max(t.highest, bar.high);
        t.lowest = std::min(t.lowest, bar.low);
        t.volume += double(bar.vol);
        t.amount += double(bar.sum);
        t.turnover += bar.turnover;
        // Equal open and close count as flat, so rising + falling + flat always equals the number
        // of bars.
        if (bar.close > bar.open)
            ++t.rising;
        else if (bar.close < bar.open)
            ++t.falling;
        else
            ++t.flat;
    }
    return t;
}

// value / base * 100, 0 when there is no base to compare with.
double percentOf(double value, double base) { return base != 0.0 ? value / base * 100.0 : 0.0; }

}  // namespace

bool IntervalStatistics::limitRange(int count, int& start, int& end) {
    if (start > end)
        std::swap(start, end);
    // For example, count 10 with start 12 and end -3 swaps to -3..12, clamps to 0..9 and returns
    // true. With count 0, end becomes -1 and the result is false.
    start = std::max(start, 0);
    end = std::min(end, count - 1);
    return start >= 0 && start < count && end >= 0 && end < count && start <= end;
}

// A K-line bar carries its China calendar date already; a minute bar's date
// field is its time, so its date comes from the time.
QString IntervalStatistics::dateText(const KData& bar) {
    // A minute bar has date equal to time, so it takes the time branch; a date of zero or below
    // does too. The K-line branch splits the packed value back into year offset, month and day.
    if (uint32_t(bar.date) != bar.time && bar.date > 0) {
        const int year = bar.date / 10000 + 1900;
        const int month = bar.date / 100 % 100;
        const int day = bar.date % 100;
        return QString::asprintf("%04d-%02d-%02d", year, month, day);
    }
    return ChinaTimeText::format(bar.time, QStringLiteral("yyyy-MM-dd"));
}

QString IntervalStatistics::fixedText(double value, int decimals) {
    // Only an exact zero becomes "-"; any tiny nonzero value is printed with the given decimals.
    if (value == 0.0)
        return QStringLiteral("-");
    return ValueText::fixed(value, decimals);
}

QString IntervalStatistics::percentText(double value) { return fixedText(value, 2) + QLatin1Char('%'); }

QString IntervalStatistics::amountText(double value) {
    // The thresholds are strict: exactly 100000000 falls to the 万 branch and prints "10000.00万".
    if (value > 100000000.0)
        return ValueText::fixed(value / 100000000.0, 2) + QStringLiteral("亿");
    if (value > 10000.0)
        return ValueText::fixed(value / 10000.0, 2) + QStringLiteral("万");
    return ValueText::fixed(value, 0);
}

QString IntervalStatistics::countText(int count) { return QStringLiteral("%1个").arg(count, 0, 10); }

QJsonObject IntervalStatistics::entry(const QString& name, const QString& value) {
    QJsonObject item;
    item.insert(QStringLiteral("name"), name);
    item.insert(QStringLiteral("vol"), value);
    return item;
}

QJsonObject IntervalStatistics::compute(const KDataSet& set, int start, int end, int decimals) {
    const RangeTotals t = totalsOf(set, start, end);
    // The start price is the close of the bar before the range. At start 0 there is no such bar,
    // so bar 0's own close is used and the change is measured from the range's first close.
    const KData& before = set[size_t(start > 0 ? start - 1 : 0)];
    const double startPrice = double(before.close);
    const double endPrice = double(set[size_t(end)].close);
    const double change = endPrice - startPrice;
    const double amplitude = double(t.highest) - double(t.lowest);

    QJsonArray dates;
    // The dates cover the whole set, not only the range, so the pickers can offer every bar.
    for (const KData& bar : set)
        dates.append(dateText(bar));

    QJsonArray array1;
    array1.append(entry(QStringLiteral("总数"), countText(end - start + 1)));
    array1.append(entry(QStringLiteral("阴线"), countText(t.falling)));
    array1.append(entry(QStringLiteral("起始价"), fixedText(startPrice, decimals)));
    array1.append(entry(QStringLiteral("最高"), fixedText(double(t.highest), decimals)));
    // For example, with start price 10, end price 11, high 11.5 and low 9.8, a change of 1 gives
    // 涨幅 "10.00%" and an amplitude of 1.7 gives 振幅 "17.00%".
    array1.append(entry(QStringLiteral("涨幅"), percentText(percentOf(change, startPrice))));
    array1.append(entry(QStringLiteral("振幅"), percentText(percentOf(amplitude, startPrice))));
    array1.append(entry(QStringLiteral("成交量"), amountText(t.volume)));

    QJsonArray array2;
    array2.append(entry(QStringLiteral("阳线"), countText(t.rising)));
    array2.append(entry(QStringLiteral("平线"), countText(t.flat)));
    array2.append(entry(QStringLiteral("终止价"), fixedText(endPrice, decimals)));
    array2.append(entry(QStringLiteral("最低"), fixedText(double(t.lowest), decimals)));
    array2.append(entry(QStringLiteral("涨跌"), fixedText(change, decimals)));
    // Turnover is summed as percentages already, so it is not scaled again.
    array2.append(entry(QStringLiteral("换手率"), percentText(double(t.turnover))));
    array2.append(entry(QStringLiteral("成交金额"), amountText(t.amount)));

    QJsonObject json;
    json.insert(QStringLiteral("dates"), dates);
    json.insert(QStringLiteral("sdate"), dateText(set[size_t(start)]));
    json.insert(QStringLiteral("edate"), dateText(set[size_t(end)]));
    json.insert(QStringLiteral("array1"), array1);
    json.insert(QStringLiteral("array2"), array2);
    return json;
}
