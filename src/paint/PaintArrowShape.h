#pragma once

#include <QPolygon>
#include <QRect>

class PaintPen;

// The outline of the one-click arrow marks: a filled arrow in a box of
// width x height whose top-left corner is (x - 5, y - 7) for an arrow placed
// at (x, y). The head is 7 pixels deep with its tip 5 pixels from the box's
// left edge; the shaft is inset 2 pixels on either side. A downward arrow is
// the upward one mirrored top to bottom within its box.
class PaintArrowShape {
public:
    enum class Direction { Up, Down };

    PaintArrowShape(Direction direction, int width, int height);

    QRect box(int x, int y) const;
    QPolygon outline(const QRect& box) const;
    // Fills the arrow placed at (x, y) with the pen's colour.
    void fill(PaintPen& pen, int x, int y) const;

private:
    Direction m_direction;
    int m_width;
    int m_height;
};
