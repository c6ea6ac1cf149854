#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPen>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QVector>

#include <cstdint>

class QPainter;

// The pen a drawing figure paints with: colour, width and Qt pen style, plus
// the painter of the paint in progress (not owned; null outside a paint).
//
// Every primitive draws with a pen of this colour, style and width, except
// that the dotted style always draws 1 pixel wide. Each primitive saves the
// painter's pen (and brush where it fills) and restores them, so figures can
// mix primitives freely. Without a painter every primitive does nothing.
class PaintPen {
public:
    static constexpr int kSolid = 1;   // Qt::SolidLine
    static constexpr int kDotted = 3;  // Qt::DotLine

    PaintPen() = default;

    void setPainter(QPainter* painter) { m_painter = painter; }
    QPainter* painter() const { return m_painter; }

    // Colour as 0xRRGGBB (any higher byte is ignored).
    void setColor(uint32_t rgb) { m_color = rgb & 0xFFFFFFu; }
    uint32_t color() const { return m_color; }
    QColor qcolor() const { return QColor(int((m_color >> 16) & 0xFF), int((m_color >> 8) & 0xFF), int(m_color & 0xFF)); }

    void setWidth(int width) { m_width = width; }
    int width() const { return m_width; }

    void setStyle(int style) { m_style = style; }
    int style() const { return m_style; }

    // The pen the primitives use: dotted always 1 pixel wide, and an unknown
    // style number draws solid rather than invisibly.
    QPen pen() const;
    int effectiveWidth() const;

    void drawLine(int x1, int y1, int x2, int y2);
    void drawLine(const QPoint& from, const QPoint& to) { drawLine(from.x(), from.y(), to.x(), to.y()); }
    // Consecutive points joined (a polyline).
    void drawLines(const QVector<QPoint>& points);
    // Separate segments.
    void drawSegments(const QVector<QLine>& lines);
    // With fill set the rectangle is filled with fillColor under its outline.
    void drawRect(const QRect& rect, bool fill = false, const QColor& fillColor = QColor());
    void drawEllipse(const QRect& bounds);
    // Half of the ellipse inscribed in bounds: the upper half when upper is
    // set, the lower half otherwise.
    void drawHalfArc(const QRect& bounds, bool upper);
    // The path outlined and filled in the pen colour.
    void fillPath(const QPainterPath& path);
    void drawText(const QRect& box, int flags, const QString& text);

private:
    uint32_t m_color = 0xFFFFFFu;
    int m_width = 1;
    int m_style = kSolid;
    QPainter* m_painter = nullptr;
};
