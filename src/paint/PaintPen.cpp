/*
 * Implements the pen's primitives on a QPainter: each one builds a QPen from the stored colour,
 * style and width, sets it for a single call, and lets a scoped guard put back the painter's
 * previous pen and brush. Primitives that use a brush set it explicitly, so a brush left by
 * earlier drawing never fills an outline.
 */
#include "paint/PaintPen.h"

#include <QPainter>

namespace {

// Saves the painter's pen and brush for the lifetime of one primitive.
class PenGuard {
public:
    // The guard reads the pen and brush at construction, so it needs a non-null painter; each
    // caller checks for one first.
    explicit PenGuard(QPainter* painter) : m_painter(painter), m_pen(painter->pen()), m_brush(painter->brush()) {}
    ~PenGuard() {
        m_painter->setPen(m_pen);
        m_painter->setBrush(m_brush);
    }
    PenGuard(const PenGuard&) = delete;
    PenGuard& operator=(const PenGuard&) = delete;

private:
    QPainter* m_painter;
    QPen m_pen;
    QBrush m_brush;
};

Qt::PenStyle penStyle(int style) {
    // Only Qt::SolidLine through Qt::DashDotDotLine (1 to 5) pass through; 0 and any other number
    // draw solid.
    if (style >= int(Qt::SolidLine) && style <= int(Qt::DashDotDotLine))
        return Qt::PenStyle(style);
    return Qt::SolidLine;
}

}  // namespace

// Example: a dotted pen of width 4 draws 1 pixel wide.
int PaintPen::effectiveWidth() const { return m_style == kDotted ? 1 : m_width; }

QPen PaintPen::pen() const {
    QPen pen(qcolor());
    pen.setStyle(penStyle(m_style));
    pen.setWidth(effectiveWidth());
    return pen;
}

void PaintPen::drawLine(int x1, int y1, int x2, int y2) {
    if (!m_painter)
        return;
    PenGuard guard(m_painter);
    m_painter->setPen(pen());
    m_painter->drawLine(x1, y1, x2, y2);
}

void PaintPen::drawLines(const QVector<QPoint>& points) {
    // A polyline needs at least two points.
    if (!m_painter || points.size() < 2)
        return;
    PenGuard guard(m_painter);
    m_painter->setPen(pen());
    m_painter->drawPolyline(points.constData(), points.size());
}

void PaintPen::drawSegments(const QVector<QLine>& lines) {
    if (!m_painter || lines.isEmpty())
        return;
    PenGuard guard(m_painter);
    m_painter->setPen(pen());
    m_painter->drawLines(lines);
}

void PaintPen::drawRect(const QRect& rect, bool fill, const QColor& fillColor) {
    if (!m_painter)
        return;
    PenGuard guard(m_painter);
    // The fill goes first so the outline lands on top; an invalid fillColor falls back to the pen
    // colour.
    if (fill)
        m_painter->fillRect(rect, fillColor.isValid() ? fillColor : qcolor());
    m_painter->setPen(pen());
    m_painter->setBrush(Qt::NoBrush);
    m_painter->drawRect(rect);
}

void PaintPen::drawEllipse(const QRect& bounds) {
    if (!m_painter)
        return;
    PenGuard guard(m_painter);
    m_painter->setPen(pen());
    m_painter->setBrush(Qt::NoBrush);
    m_painter->drawEllipse(bounds);
}

// The upper half starts at three o'clock and sweeps over the top; the lower half starts at nine
// o'clock.
void PaintPen::drawHalfArc(const QRect& bounds, bool upper) {
    if (!m_painter)
        return;
    PenGuard guard(m_painter);
    m_painter->setPen(pen());
    m_painter->setBrush(Qt::NoBrush);
    // Angles in 1/16 degree, counter-clockwise from three o'clock.
    m_painter->drawArc(bounds, upper ? 0 : 180 * 16, 180 * 16);
}

void PaintPen::fillPath(const QPainterPath& path) {
    if (!m_painter)
        return;
    PenGuard guard(m_painter);
    m_painter->setPen(pen());
    // The brush takes the pen colour, so the fill and the outline match.
    m_painter->setBrush(qcolor());
    m_painter->drawPath(path);
}

void PaintPen::drawText(const QRect& box, int flags, const QString& text) {
    if (!m_painter)
        return;
    PenGuard guard(m_painter);
    m_painter->setPen(pen());
    m_painter->drawText(box, flags, text);
}
