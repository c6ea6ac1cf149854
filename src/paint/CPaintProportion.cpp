/*
 * Turns a figure's two points into ratio lines. measure() reduces the points to a signed span and
 * a base along one axis, and linePosition() maps each ratio onto them, so anything that reads
 * positions must follow a measure(). isValid2, drawShape, hitTest and placePixels each measure
 * first. ratioLabel and drawRatioLabels reuse the last measure. Repeating figures instead walk
 * multiples of the first ratio's step, snapped to bar centres. An owning figure calls becomePart()
 * once and then drawFor() on each paint, lending its chart, pane and painter.
 */
#include "paint/CPaintProportion.h"

#include <QPainter>

#include <cmath>
#include <cstdlib>

#include "chart/CTXData.h"
#include "paint/PaintGeometry.h"
#include "paint/PaintPaneClip.h"

namespace {

constexpr int kHitTolerance = PaintGeometry::kHitTolerance;
// A repeating figure moves at least one pixel per line, so it leaves any
// pane long before this; the bound only guards against a degenerate pane.
constexpr int kMaxRepeatedLines = 1 << 16;

// Pixel positions far outside any pane (points loaded with absurd prices)
// stay representable: they are drawn clipped away either way.
constexpr double kFarPixel = 1.0e9;

int toPixel(double position) { return int(std::trunc(qBound(-kFarPixel, position, kFarPixel))); }

}  // namespace

// Ratios past kMaxRatios are dropped, and styles past the ratio count are ignored. Ratios without
// a style keep 0, which means the figure's own style.
CPaintProportion::CPaintProportion(bool horizontal, bool fromStart, bool repeating,
                                   std::initializer_list<double> ratios, std::initializer_list<int> styles)
    : m_horizontal(horizontal), m_fromStart(fromStart), m_repeating(repeating) {
    for (double r : ratios) {
        if (m_count == kMaxRatios)
            break;
        m_ratios[m_count++] = r;
    }
    int i = 0;
    for (int s : styles) {
        if (i == m_count)
            break;
        m_styles[i++] = s;
    }
}

int CPaintProportion::lineStyle(int i) const { return m_styles[i] != 0 ? m_styles[i] : m_style; }

// Example: span 100, ratio 1/8 and base 200 give trunc(12.5 + 200) = 212.
int CPaintProportion::linePosition(int i) const { return toPixel(double(m_span) * m_ratios[i] + m_base); }

void CPaintProportion::measure(int x1, int y1, int x2, int y2) {
    // The span keeps its sign, so the lines run from the base toward the other point whichever way
    // the points lie.
    m_span = toPixel(m_horizontal ? double(y2) - double(y1) : double(x2) - double(x1));
    if (m_horizontal)
        m_base = m_fromStart ? y1 : y2;
    else
        m_base = m_fromStart ? x1 : x2;
}

// Only measures; every point pair is accepted.
bool CPaintProportion::isValid2(int x1, int y1, int x2, int y2) {
    measure(x1, y1, x2, y2);
    return true;
}

int CPaintProportion::barCentre(int x) const {
    const CTXData* pane = mainPane();
    if (!pane || pane->pitch() <= 0.0f)
        return x;
    const float pitch = pane->pitch();
    // The floor keeps pixels left of the pane in negative slots. Example: left 10, pitch 8 and bar
    // width 6 put x = 27 in slot 2, so the line moves to 10 + 16 + 3 = 29.
    const float slot = std::floor(float(x - pane->rect.left()) / pitch);
    return toPixel(double(float(pane->rect.left()) + pitch * slot + pane->bar_width * 0.5f));
}

template <typename Visit>
void CPaintProportion::forEachRepeatingLine(Visit visit) const {
    const double step = double(m_span) * m_ratios[0];
    // A zero step would stack every line on one spot.
    if (m_span == 0 || step == 0.0)
        return;
    // Lines run until the first one whose top end leaves this rectangle.
    const QRect bounds(QPoint(0, 0), QPoint(m_rect.left() + m_rect.width(), m_rect.height()));
    // If the pane's top-left corner lies outside these bounds, no line is produced at all.
    if (!bounds.contains(m_rect.topLeft()))
        return;
    long long k = 0;
    // A negative base skips to the first multiple that lands right of 0. Example: base -25 with
    // step 10 gives k = trunc(2.5 + 1) = 3, so x = 5.
    if (m_base < 0)
        k = (long long)(std::trunc(std::fabs(double(m_base) / step) + 1.0));
    for (int drawn = 0; drawn < kMaxRepeatedLines; ++drawn, ++k) {
        const int x = barCentre(toPixel(step * double(k) + m_base));
        // Each line is visited before the bounds check, so the first line outside the bounds is
        // still drawn or tested, and it then ends the walk.
        visit(x);
        if (!bounds.contains(x, m_rect.top()))
            return;
    }
}

int CPaintProportion::repeatingLines(int* xs, int capacity) const {
    int written = 0;
    if (m_repeating && m_count > 0)
        forEachRepeatingLine([&](int x) {
            if (written < capacity)
                xs[written++] = x;
        });
    return written;
}

void CPaintProportion::drawLineAt(int position, int style) {
    const int figureStyle = m_pen.style();
    // The line's style is set only for this line and then restored, so the figure keeps its own
    // style.
    m_pen.setStyle(style);
    if (m_horizontal)
        m_pen.drawLine(m_rect.left(), position, m_rect.right(), position);
    else
        m_pen.drawLine(position, m_rect.top(), position, m_rect.bottom());
    m_pen.setStyle(figureStyle);
}

void CPaintProportion::drawShape(int x1, int y1, int x2, int y2) {
    measure(x1, y1, x2, y2);
    if (m_count == 0)
        return;
    if (m_repeating) {
        const int style = lineStyle(0);
        // Every repeating line uses the first ratio's style.
        forEachRepeatingLine([&](int x) { drawLineAt(x, style); });
        return;
    }
    for (int i = 0; i < m_count; ++i)
        drawLineAt(linePosition(i), lineStyle(i));
}

void CPaintProportion::drawAnnotation(int, int, int, int) {}

QString CPaintProportion::ratioLabel(int i) const {
    const double percent = m_ratios[i] * 100.0;
    const CTXData* pane = mainPane();
    if (!pane)
        return QString::asprintf("%3.1f%%", percent);
    const double range = double(pane->max) - double(pane->min);
    // Inverts the pane's linear price scale, and a flat range divides by 1. Example: max 110, min
    // 100, height 200 and top 0 put a line at row 50 at 110 - 50 / 20 = 107.5.
    const double divisor = range == 0.0 ? 1.0 : double(pane->rect.height()) / range;
    const double price = double(pane->max) - double(linePosition(i) - pane->rect.top()) / divisor;
    return QString::asprintf("%3.1f%%,  %3.2f", percent, price);
}

void CPaintProportion::drawRatioLabels() {
    if (m_count <= 1)
        return;
    for (int i = 0; i < m_count; ++i) {
        const int position = linePosition(i);
        if (m_horizontal)
            PaintGeometry::drawAnnotation(m_pen, m_rect.left(), position, ratioLabel(i));
        else
            PaintGeometry::drawAnnotation(m_pen, position, m_rect.bottom(), ratioLabel(i));
    }
}

bool CPaintProportion::hitTest(int x, int y) {
    if (!hasStartPoint() || !hasEndPoint() || m_count == 0)
        return false;
    // Measures from the stored pixels, because a hit test can come between paints.
    measure(m_startX, m_startY, m_endX, m_endY);
    if (m_repeating) {
        // Repeating lines span the pane's height, so only rows within tolerance of the pane count.
        if (y < m_rect.top() - kHitTolerance || y > m_rect.bottom() + kHitTolerance)
            return false;
        bool hit = false;
        forEachRepeatingLine([&](int lineX) { hit = hit || std::abs(x - lineX) <= kHitTolerance; });
        return hit;
    }
    for (int i = 0; i < m_count; ++i) {
        const int position = linePosition(i);
        if (m_horizontal) {
            if (std::abs(y - position) <= kHitTolerance && x >= m_rect.left() && x <= m_rect.right())
                return true;
        } else if (std::abs(x - position) <= kHitTolerance && y >= m_rect.top() && y <= m_rect.bottom()) {
            return true;
        }
    }
    return false;
}

void CPaintProportion::becomePart() {
    m_drawWhenUpdated = false;
    m_hover = false;
}

void CPaintProportion::placePixels(int x1, int y1, int x2, int y2) {
    takeStartEndPixels(x1, y1, x2, y2);
    measure(x1, y1, x2, y2);
}

// The pixels are placed before draw() so it draws at the owner's positions. The painter is cleared
// afterwards because it is valid only during that paint.
void CPaintProportion::drawFor(const CPaintMethodBase& owner, int x1, int y1, int x2, int y2) {
    setChart(owner.chart());
    setRect(owner.rect());
    setPainter(owner.painter());
    placePixels(x1, y1, x2, y2);
    draw();
    setPainter(nullptr);
}

QJsonObject CPaintProportion::commonJson(const QString& type) const {
    QJsonObject node;
    node.insert(QStringLiteral("type"), type);
    writeCommonKeys(node);
    return node;
}

void CPaintProportion::draw() {
    // The clip lasts only for the base draw, so shape, annotation and handles are all clipped to
    // the pane.
    PaintPaneClip clip(m_painter, m_rect);
    CPaintMethodBase::draw();
}
