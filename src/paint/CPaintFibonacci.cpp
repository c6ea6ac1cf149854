/*
 * Draws Fibonacci time lines. lineX maps each Fibonacci number n to the centre of bar start + n -
 * 1. forEachLine walks kNumbers in order and stops after the first line at or past the pane's
 * right edge, so drawing, hit testing and linePositions all see the same lines. The lines span the
 * pane rect's height, and draw clips to that rect.
 */
#include "paint/CPaintFibonacci.h"

#include <cmath>
#include <cstdlib>

#include "chart/CTXData.h"
#include "chart/PaneScale.h"
#include "chart/QChart.h"
#include "paint/PaintGeometry.h"
#include "paint/PaintPaneClip.h"

namespace {

constexpr int kHitTolerance = PaintGeometry::kHitTolerance;

}  // namespace

const int CPaintFibonacci::kNumbers[kNumberCount] = {1,  1,   2,   3,   5,   8,   13,   21,   34,   55,
                                                     89, 144, 233, 377, 610, 987, 1597, 2584, 4181, 6765};

void CPaintFibonacci::setStartPoint(int x, int y) {
    // The end pixel is taken first, so the afterPointSet check in the base setter already sees an
    // end point and one click completes the figure; takeEndPixel itself triggers no update.
    takeEndPixel(x, y);
    CPaintMethodBase::setStartPoint(x, y);
}

int CPaintFibonacci::lineX(int n) const {
    // Without a pane every line falls back to the start pixel.
    const CTXData* pane = mainPane();
    if (!pane)
        return m_startX;
    // The bar centre of the anchor mapping, so line 1 lies on the start pixel.
    return PaneScale::of(*pane).centre(m_start.index + n - 1 - m_chart->getBegin());
}

template <typename Visit>
void CPaintFibonacci::forEachLine(Visit visit) const {
    if (!mainPane())
        return;
    // kNumbers opens 1, 1, so the first two lines share the start bar, the third lies on start + 1
    // and the seventh (13) on start + 12.
    for (int n : kNumbers) {
        const int x = lineX(n);
        visit(x);
        // The line that reaches the right edge is still visited; if all twenty lie inside the pane
        // the loop simply ends.
        if (x >= m_rect.right())
            return;
    }
}

int CPaintFibonacci::linePositions(int (&xs)[kNumberCount]) const {
    int written = 0;
    // forEachLine visits at most kNumberCount lines, so xs cannot be overrun.
    forEachLine([&](int x) { xs[written++] = x; });
    return written;
}

void CPaintFibonacci::drawShape(int, int, int, int) {
    forEachLine([this](int x) { m_pen.drawLine(x, m_rect.top(), x, m_rect.bottom()); });
}

void CPaintFibonacci::drawAnnotation(int, int, int, int) {}

bool CPaintFibonacci::hitTest(int x, int y) {
    if (!hasStartPoint() || y < m_rect.top() - kHitTolerance || y > m_rect.bottom() + kHitTolerance)
        return false;
    bool hit = false;
    // Every line is visited even after a hit; the answer is the same.
    forEachLine([&](int lineX) { hit = hit || std::abs(x - lineX) <= kHitTolerance; });
    return hit;
}

QJsonObject CPaintFibonacci::toJson() const {
    QJsonObject node;
    node.insert(QStringLiteral("type"), QStringLiteral("PaintFibonacci"));
    writeCommonKeys(node);
    return node;
}

void CPaintFibonacci::draw() {
    PaintPaneClip clip(m_painter, m_rect);
    CPaintMethodBase::draw();
}
