#pragma once

#include <QJsonObject>
#include <QPolygon>
#include <QRect>

#include "paint/CPaintMethodBase.h"

// A filled red arrow pointing up at the point, in a 11 x 14 box whose
// top-left corner is (x - 5, y - 7). The arrow is always red: its pen
// colour is set again on every draw, whatever colour the menu chose. Placed
// with one click: setting the start point puts the end point there too.
class CPaintUpArrow : public CPaintMethodBase {
public:
    static constexpr uint32_t kColor = 0xFF0000u;
    static constexpr int kWidth = 11;
    static constexpr int kHeight = 14;

    void setStartPoint(int x, int y) override;
    bool hitTest(int x, int y) override;
    // Drawn clipped to the pane.
    void draw() override;
    QJsonObject toJson() const override;
    void drawShape(int x1, int y1, int x2, int y2) override;
    void drawAnnotation(int x1, int y1, int x2, int y2) override;

    // The box of an arrow placed at (x, y) and the outline drawn in it.
    static QRect box(int x, int y);
    static QPolygon outline(const QRect& box);
};
