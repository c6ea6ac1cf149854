#pragma once

#include <QJsonObject>

#include "paint/CPaintGoldenSplit.h"
#include "paint/CPaintThreePoint.h"

// "大趋势线": the two legs of a three-point figure and, once the end point is
// set, golden-ratio levels projecting the first leg's rise from the end
// point: an embedded golden split from (x2, y2) to (x2, y2 + ym - y1), in
// the figure's pen.
class CPaintTrendLine : public CPaintThreePoint {
public:
    CPaintTrendLine();

    // The legs, then the golden levels.
    bool hitTest(int x, int y) override;
    QJsonObject toJson() const override;
    void drawShape(int x1, int y1, int x2, int y2) override;

    const CPaintGoldenSplit& goldenSplit() const { return m_golden; }

private:
    bool hasProjection() const { return hasStartPoint() && hasMidPoint() && hasEndPoint(); }
    // The golden split's points for the current pixels, with the figure's
    // chart, pane and pen.
    void placeProjection();

    CPaintGoldenSplit m_golden;
};
