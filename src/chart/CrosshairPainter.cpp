/*
 * Draws the crosshair for one pane from a CrosshairInput: dashed lines clamped to the pane, then
 * two value boxes in the left and right margins at the pointer's row. The value comes from
 * PaneScale::valueAt and is formatted by ValueText. In the minute variant the right box instead
 * shows the percent change against ScalePainters::minuteBase. The painter state is saved once and
 * restored on both return paths.
 */
#include "chart/CrosshairPainter.h"

#include <QPainter>

#include <algorithm>

#include "chart/ChartPaintStyle.h"
#include "chart/ScalePainters.h"
#include "chart/ValueText.h"

namespace {

// Width in pixels of each margin box, one on each side of the pane.
constexpr int kBoxWidth = 60;
constexpr int kTextInset = 5;

}  // namespace

void CrosshairPainter::paint(const CrosshairInput& input, Variant variant) {
    const PaneScale& scale = input.scale;
    if (!input.painter || !scale.usable())
        return;
    const QRect& rect = scale.rect;
    const int top = rect.top();
    const int bottom = scale.bottomEdge();
    // Clamping keeps the lines inside the pane while the pointer is in a margin or over another
    // panel; a mouseY of -1 becomes top.
    const int x = std::clamp(input.mouseX, rect.left(), rect.right());
    const int y = std::clamp(input.mouseY, top, bottom);
    QPainter* painter = input.painter;
    painter->save();
    if (input.showLines) {
        QPen pen(ChartPaintStyle::crosshairLine());
        pen.setWidth(1);
        pen.setStyle(Qt::DashDotLine);
        painter->setPen(pen);
        painter->drawLine(x, top, x, bottom);
        // The horizontal line is skipped when y sits on the top or bottom edge, which includes any
        // y that was clamped there.
        if (y > top && y < bottom)
            painter->drawLine(rect.left(), y, rect.right(), y);
    }
    // This test uses the raw pointer, not the clamped one. The lines still follow a pointer
    // outside the pane, but the boxes only appear while it is inside.
    if (!rect.contains(input.mouseX, input.mouseY)) {
        painter->restore();
        return;
    }

    const float value = scale.valueAt(float(y));
    const QString left = ValueText::crosshairLabel(value, input.name, input.decimals,
                                                   ValueText::rangeDecimals(double(scale.max) - double(scale.min)));
    const QString right = variant == Variant::KLine
                              ? left
                              : ValueText::percentChange(value, ScalePainters::minuteBase(input.ctx, scale));
    painter->setFont(ChartPaintStyle::labelFont());
    const int fontHeight = painter->fontMetrics().height();
    // The box is centred on y. For example, with fontHeight 17 and y 100, boxTop = int(91.5) = 91
    // and boxHeight = int(108.5) - 91 = 17.
    int boxTop = int(y - fontHeight / 2.0);
    const int boxHeight = int(fontHeight / 2.0 + y) - boxTop;
    // A box that would run past the pane's bottom is moved up to end at rect.bottom(); the top
    // edge has no such limit.
    if (boxTop + boxHeight > rect.bottom())
        boxTop = rect.bottom() - boxHeight;

    const QColor& fill = ChartPaintStyle::crosshairBox();
    painter->fillRect(QRect(QPoint(rect.left() - kBoxWidth, boxTop), QPoint(rect.left(), boxTop + boxHeight)), fill);
    painter->fillRect(QRect(QPoint(rect.right(), boxTop), QPoint(rect.right() + kBoxWidth, boxTop + boxHeight)), fill);
    painter->setPen(ChartPaintStyle::flat());
    // The text is inset kTextInset from the pane edge: right-aligned in the left box and
    // left-aligned in the right box.
    painter->drawText(QRect(QPoint(rect.left() - kBoxWidth, boxTop), QPoint(rect.left() - kTextInset, boxTop + boxHeight)),
                      Qt::AlignRight | Qt::AlignVCenter, left);
    painter->drawText(QRect(QPoint(rect.right() + kTextInset, boxTop),
                            QPoint(rect.right() + kBoxWidth - kTextInset, boxTop + boxHeight)),
                      Qt::AlignLeft | Qt::AlignVCenter, right);
    painter->restore();
}
