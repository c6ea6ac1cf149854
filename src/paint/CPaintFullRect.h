#pragma once

#include <QJsonObject>
#include <QString>

#include "paint/CPaintMethodBase.h"

// The interval of the interval statistics: a full-height band between two
// bars, each end labelled with its bar time ("yyyy-MM-dd HH:mm") 30 pixels
// above the pane bottom. The chart owns one; it is not offered in the
// drawing-tool panel.
class CPaintFullRect : public CPaintMethodBase {
public:
    static constexpr int kLabelRise = 30;     // label height above the pane bottom
    static constexpr int kLabelGap = 2;       // label distance right of its bar
    static constexpr int kLabelBackOff = 64;  // second label's offset left of its bar when it would overflow
    static constexpr int kFillAlpha = 48;     // band fill: the pen colour at this opacity

    bool hitTest(int x, int y) override;
    // Drawn clipped to the pane.
    void draw() override;
    QJsonObject toJson() const override;
    void drawShape(int x1, int y1, int x2, int y2) override;
    void drawAnnotation(int x1, int y1, int x2, int y2) override;

    // Both bars are chosen: the interval can be measured.
    bool isComplete() const { return hasStartPoint() && hasEndPoint(); }
    // Bar indices of the two ends, in the order they were placed.
    int startIndex() const { return m_start.index; }
    int endIndex() const { return m_end.index; }
    // Puts the two ends on bars startBar and endBar of data set 0 (keeping
    // their prices) and recomputes the pixels. Bars outside the set are
    // ignored (answer false).
    bool placeOnBars(int startBar, int endBar);

    // Label text of a bar time, local time.
    static QString timeLabel(uint32_t time);
    // Left x of the second label for a bar at x2 whose label is labelWidth
    // wide in a pane ending at right.
    static int secondLabelX(int x2, int labelWidth, int right);
};
