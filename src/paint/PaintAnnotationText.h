#pragma once

#include <QString>

class PaintPen;

// The labels figures write beside their shapes (ratios, prices, distances,
// bar times): a box whose top-left corner is the given point, as wide as
// the text and 18 pixels high, the text left-aligned and vertically centred
// in a solid 1-pixel pen of the figure's colour, in the chart's label font.
class PaintAnnotationText {
public:
    static constexpr int kHeight = 18;
    static constexpr int kMaxLength = 128;

    // Draws through pen's painter; nothing without one. Texts longer than
    // kMaxLength characters are cut there.
    static void draw(const PaintPen& pen, int x, int y, const QString& text);
    // Width of the box draw() would use for text.
    static int width(const QString& text);
};
