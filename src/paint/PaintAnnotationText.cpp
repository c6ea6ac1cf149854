/*
 * Draws figure labels in the chart's label font with a solid 1-pixel pen. Texts are cut to
 * kMaxLength characters first.
 */
#include "paint/PaintAnnotationText.h"

#include <QFontMetrics>
#include <QPainter>

#include "chart/ChartPaintStyle.h"
#include "paint/PaintPen.h"

namespace {

QString limited(const QString& text) {
    return text.size() > PaintAnnotationText::kMaxLength ? text.left(PaintAnnotationText::kMaxLength) : text;
}

}  // namespace

int PaintAnnotationText::width(const QString& text) {
    return QFontMetrics(ChartPaintStyle::labelFont()).horizontalAdvance(limited(text));
}

void PaintAnnotationText::draw(const PaintPen& pen, int x, int y, const QString& text) {
    QPainter* painter = pen.painter();
    if (!painter)
        return;
    const QString shown = limited(text);
    const QFont saved = painter->font();
    painter->setFont(ChartPaintStyle::labelFont());
    // The box width is measured with the painter device's metrics. width() uses the default
    // metrics, so the two can differ on other devices.
    const int boxWidth = QFontMetrics(painter->font(), painter->device()).horizontalAdvance(shown);
    PaintPen solid = pen;
    solid.setStyle(PaintPen::kSolid);
    // The copy makes the label solid and thin however the figure's own line is styled.
    solid.setWidth(1);
    solid.drawText(QRect(x, y, boxWidth, kHeight), Qt::AlignLeft | Qt::AlignVCenter, shown);
    painter->setFont(saved);
}
