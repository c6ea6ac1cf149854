#pragma once

#include "paint/CPaintLine.h"

// "线段": the segment between two points. Also the stroke other figures
// embed for their legs and fitted lines.
class CPaintSegment : public CPaintLine {
public:
    CPaintSegment() = default;

    bool hitTest(int x, int y) override;
    QJsonObject toJson() const override;
    void fromJson(const QJsonObject& node) override;
    void drawShape(int x1, int y1, int x2, int y2) override;
    // A segment carries no annotation.
    void drawAnnotation(int x1, int y1, int x2, int y2) override;

    // For an owning figure: takes the owner's pixels as they are, newer than
    // any anchor (the next update() keeps them). Owners pass points that may
    // lie outside the window, which a round trip through bar anchors would
    // pull back onto the visible bars.
    void placePixels(int x1, int y1, int x2, int y2);
    // An owning figure draws the segment for one paint: chart, painter and
    // pane, the points, update() and draw(); the painter is dropped after.
    void drawFor(const CPaintMethodBase& owner, int x1, int y1, int x2, int y2);
    // The segment as a part of another figure: no handles, no drawing of its
    // own on update, the owner's pen.
    void becomePart();
    void copyPen(const PaintPen& pen);
};
