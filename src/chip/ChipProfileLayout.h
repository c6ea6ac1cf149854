#pragma once

#include <QPoint>
#include <QRect>

#include <cstdint>
#include <vector>

#include "chart/PaneScale.h"

class ChipCalculation;

// Where the chip profile goes: one horizontal line per pixel row from the
// left edge (x = 1), as long as the row's largest bucket relative to the
// largest visible bucket, at the row the chart puts the bucket's price on,
// so the profile lines up with the candles. Computed when the calculation,
// the chart's scale or the item's size change; painting only draws it.
//
// Lines and silhouettes are given as one-pixel-high rectangles: the raster
// engine fills rectangles about a thousand times faster than it strokes
// lines, and a silhouette filled row by row costs a tenth of a polygon.
//
// Several buckets on one row (a fine tick on a short pane) show as the
// longest of them; a later bucket wins a tie. Only buckets whose price lies
// on the axis (between its bottom and top values) are placed.
class ChipProfileLayout {
public:
    struct Silhouette {
        uint32_t colour = 0;  // 0xRRGGBB
        // The area between the left edge and the outline through the
        // snapshot's line ends (straight between the rows of two buckets),
        // one rectangle per pixel row; empty when the row has no snapshot.
        std::vector<QRect> rows;
    };

    // axis: the chart's price scale with its rectangle in item coordinates.
    void compute(const ChipCalculation& calc, const PaneScale& axis, int itemWidth);

    // Type 0: buckets below the close's bucket; types 1 and 2: none.
    const std::vector<QRect>& belowClose() const { return m_belowClose; }
    // Type 0: the buckets from the close's upwards; types 1 and 2: every bucket.
    const std::vector<QRect>& atOrAboveClose() const { return m_atOrAbove; }
    // Type 0: the average cost's bucket, drawn again over the profile.
    bool hasAverageLine() const { return m_hasAverageLine; }
    const QRect& averageLine() const { return m_averageLine; }
    // Types 1 and 2: one per row of the active table, in table order.
    const std::vector<Silhouette>& silhouettes() const { return m_silhouettes; }
    // Visible buckets (first, last), or (0, -1) when none is on the axis.
    int firstVisible() const { return m_first; }
    int lastVisible() const { return m_last; }

private:
    struct Row {
        int y;
        int length;
        bool belowClose;
    };

    void clear();
    bool findVisible(const ChipCalculation& calc, const PaneScale& axis);
    int rowOf(int bucket) const { return m_rowOfBucket[size_t(bucket - m_first)]; }
    int lengthOf(double value) const;
    void placeRows(const std::vector<double>& values, int closeBucket);
    void placeSilhouette(const std::vector<double>& values, Silhouette& into);
    static void fillBelow(const std::vector<QPoint>& outline, std::vector<QRect>& rows);

    std::vector<QRect> m_belowClose;
    std::vector<QRect> m_atOrAbove;
    bool m_hasAverageLine = false;
    QRect m_averageLine;
    std::vector<Silhouette> m_silhouettes;
    std::vector<Row> m_rows;
    std::vector<int> m_rowOfBucket;  // for buckets m_first .. m_last
    std::vector<QPoint> m_outline;   // reused for every silhouette
    int m_first = 0;
    int m_last = -1;
    int m_width = 0;
    double m_largest = 0.0;
};
