/*
 * Turns a chip calculation's bucket values into one-pixel-high rectangles at the rows where the
 * chart draws each bucket's price. compute clears the last result and calls findVisible, which
 * fixes the visible bucket range and caches each bucket's row. It then scales every length against
 * the largest visible bucket. The plain type gets rows split at the close's bucket and an average
 * line; the other types get unsplit rows and one filled silhouette per period of the active table.
 * rowOf indexes from m_first, so it only works after findVisible has succeeded.
 */
#include "chip/ChipProfileLayout.h"

#include <algorithm>
#include <cmath>

#include "chip/ChipCalculation.h"

namespace {
// Every line and silhouette starts at this x, so a row of length n spans n + 1 pixels.
constexpr int kLeft = 1;

// The pixels x = kLeft .. kLeft + length of row y.
QRect line(int y, int length) { return QRect(kLeft, y, length + 1, 1); }
}  // namespace

// Silhouettes keep their count and colour here and only lose their rows; compute resizes them
// afterwards.
void ChipProfileLayout::clear() {
    m_belowClose.clear();
    m_atOrAbove.clear();
    m_hasAverageLine = false;
    m_rows.clear();
    m_rowOfBucket.clear();
    m_first = 0;
    m_last = -1;
    m_largest = 0.0;
    for (Silhouette& s : m_silhouettes)
        s.rows.clear();
}

void ChipProfileLayout::compute(const ChipCalculation& calc, const PaneScale& axis, int itemWidth) {
    clear();
    // Lengths are scaled so the largest visible bucket gets itemWidth - kLeft, and never less than
    // 0.
    m_width = std::max(itemWidth - kLeft, 0);
    const ChipPeriodTable* table = calc.chipType() != ChipCalculation::Plain ? calc.activeTable() : nullptr;
    // Sized before any early return, so silhouettes() matches the table even when nothing is on
    // the axis.
    m_silhouettes.resize(table ? table->size() : 0);
    if (!findVisible(calc, axis))
        return;
    const std::vector<double>& buckets = calc.buckets();
    // Only visible buckets set the scale, so buckets off the axis cannot shorten the profile; if
    // all are 0 or below, nothing is placed.
    for (int j = m_first; j <= m_last; ++j)
        m_largest = std::max(m_largest, buckets[size_t(j)]);
    if (m_largest <= 0.0)
        return;

    if (!table) {
        placeRows(buckets, calc.closeBucket());
        const int average = calc.bucketOf(calc.averageCost());
        // The average line needs its bucket above m_first and at most m_last, and a length of at
        // least one pixel.
        const int length = average > m_first && average <= m_last ? lengthOf(buckets[size_t(average)]) : 0;
        if (length > 0) {
            m_hasAverageLine = true;
            m_averageLine = line(rowOf(average), length);
        }
        return;
    }
    // No bucket index is below -1, so every row goes to m_atOrAbove.
    placeRows(buckets, -1);
    for (size_t k = 0; k < table->size(); ++k) {
        const ChipPeriod& period = (*table)[k];
        m_silhouettes[k].colour = period.colour;
        // placeSilhouette indexes the snapshot with bucket indices, so a snapshot of another size
        // is skipped and its silhouette stays empty apart from its colour.
        if (period.sum > 0.0 && period.snapshot.size() == buckets.size())
            placeSilhouette(period.snapshot, m_silhouettes[k]);
    }
}

// Returns false, leaving (0, -1), when there are no buckets, the axis is unusable or no price lies
// within [min, max].
bool ChipProfileLayout::findVisible(const ChipCalculation& calc, const PaneScale& axis) {
    const int count = int(calc.buckets().size());
    if (count == 0 || !axis.usable())
        return false;
    int first = count, last = -1;
    for (int j = 0; j < count; ++j) {
        const double price = calc.bucketPrice(j);
        if (price < double(axis.min) || price > double(axis.max))
            continue;
        first = std::min(first, j);
        last = j;
    }
    if (last < 0)
        return false;
    m_first = first;
    m_last = last;
    for (int j = first; j <= last; ++j)
        m_rowOfBucket.push_back(int(axis.row(float(calc.bucketPrice(j)))));
    return true;
}

// Truncates toward zero: with m_width 200 and m_largest 50, a value of 12.5 gives 50 and a value
// below 0.25 gives 0.
int ChipProfileLayout::lengthOf(double value) const {
    if (value <= 0.0 || m_largest <= 0.0)
        return 0;
    return int(value * m_width / m_largest);
}

// Rows from the lowest visible bucket upwards; a bucket on the row of the
// one before it replaces it when it is at least as long.
void ChipProfileLayout::placeRows(const std::vector<double>& values, int closeBucket) {
    for (int j = m_first; j <= m_last; ++j) {
        const double value = values[size_t(j)];
        if (value <= 0.0)
            continue;
        // A winning later bucket brings its own belowClose flag, so a merged row is classed by the
        // bucket that is shown.
        const Row row{rowOf(j), lengthOf(value), j < closeBucket};
        if (!m_rows.empty() && m_rows.back().y == row.y) {
            if (row.length >= m_rows.back().length)
                m_rows.back() = row;
            continue;
        }
        m_rows.push_back(row);
    }
    // Each row is split into the two lists only after merging.
    for (const Row& row : m_rows) {
        (row.belowClose ? m_belowClose : m_atOrAbove).push_back(line(row.y, row.length));
    }
}

// The outline starts at the left edge on the first bucket's row and passes through each bucket's
// line end. Ends on the same row keep the farther one. It closes at the left edge on the last row,
// and fillBelow fills it. m_outline is reused to save allocations.
void ChipProfileLayout::placeSilhouette(const std::vector<double>& values, Silhouette& into) {
    std::vector<QPoint>& points = m_outline;
    points.clear();
    points.emplace_back(kLeft, rowOf(m_first));
    for (int j = m_first; j <= m_last; ++j) {
        const QPoint end(kLeft + lengthOf(values[size_t(j)]), rowOf(j));
        // The size check keeps the starting left-edge point from being merged into the first
        // bucket's end.
        if (points.size() > 1 && points.back().y() == end.y()) {
            if (end.x() >= points.back().x())
                points.back() = end;
            continue;
        }
        points.push_back(end);
    }
    points.emplace_back(kLeft, rowOf(m_last));
    fillBelow(points, into.rows);
}

// The outline runs upwards (its rows never grow); every pixel row it spans
// gets the rectangle from the left edge to the outline, the farthest point
// where the outline touches the row twice.
void ChipProfileLayout::fillBelow(const std::vector<QPoint>& outline, std::vector<QRect>& rows) {
    // Width - 1 is the stored length, so on a repeated row the longer length wins: a width of 31
    // (length 30) is replaced when x is 41.
    const auto reach = [&rows](int y, int x) {
        if (x <= kLeft)
            return;  // no area: a polygon would fill nothing there either
        if (!rows.empty() && rows.back().y() == y) {
            if (x - kLeft > rows.back().width() - 1)
                rows.back() = line(y, x - kLeft);
            return;
        }
        rows.push_back(line(y, x - kLeft));
    };
    for (size_t i = 0; i + 1 < outline.size(); ++i) {
        const QPoint a = outline[i], b = outline[i + 1];
        reach(a.y(), a.x());
        // Interpolates the rows strictly between a and b with integer division: for a = (1, 100)
        // and b = (21, 90), row 95 reaches 1 + 20 * 5 / 10 = 11.
        for (int y = a.y() - 1; y > b.y(); --y)
            reach(y, a.x() + (b.x() - a.x()) * (a.y() - y) / (a.y() - b.y()));
        // Each inner point is reached twice, as b and then as the next a; reach merges the two.
        reach(b.y(), b.x());
    }
}
