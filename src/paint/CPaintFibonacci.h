#pragma once

#include <QJsonObject>

#include "paint/CPaintMethodBase.h"

// Fibonacci time lines: full-height lines on the bar centres of the start
// anchor's bar + n - 1 for each Fibonacci number n, up to the first line at
// or past the pane's right edge. Placed with one click: setting the start
// point puts the end point there too.
class CPaintFibonacci : public CPaintMethodBase {
public:
    static constexpr int kNumberCount = 20;
    static const int kNumbers[kNumberCount];

    void setStartPoint(int x, int y) override;
    bool hitTest(int x, int y) override;
    // Drawn clipped to the pane.
    void draw() override;
    QJsonObject toJson() const override;
    void drawShape(int x1, int y1, int x2, int y2) override;
    void drawAnnotation(int x1, int y1, int x2, int y2) override;

    // Pixel x of the line of Fibonacci number n (the centre of bar
    // anchor + n - 1); needs the chart's main pane.
    int lineX(int n) const;
    // Pixel x of every line drawn, in order; answers how many. None
    // without the chart's main pane.
    int linePositions(int (&xs)[kNumberCount]) const;

private:
    // Calls visit(x) for every line drawn, in order; nothing without a pane.
    template <typename Visit>
    void forEachLine(Visit visit) const;
};
