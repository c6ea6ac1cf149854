/*
 * Implements the output colour rules, using the record's colour or else the palette, and the pen
 * rules, using the record's width and dash style or a fixed one-pixel width.
 */
#include "chart/OutputStyle.h"

#include "chart/ChartPainters.h"
#include "chart/ChartPaintStyle.h"

QColor OutputStyle::resolve(const FmlOpHead& head) {
    if (head.color == 0)
        return ChartPainters::nextPaletteColour();
    return ChartPaintStyle::fromBgr(head.color);
}

QPen OutputStyle::pen(const FmlOpHead& head, const QColor& colour) {
    QPen pen(colour);
    // A zero or negative thickness gives Qt pen width 0, a cosmetic one-pixel line.
    pen.setWidth(head.thickness > 0.0f ? int(head.thickness) : 0);
    pen.setStyle(head.style == FML_STYLE_DOTTED ? Qt::DashDotLine : Qt::SolidLine);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

QPen OutputStyle::thin(const QColor& colour) {
    QPen pen(colour);
    pen.setWidth(1);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}
