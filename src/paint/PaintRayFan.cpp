/*
 * Keeps each ray as a slope and an intercept in pane pixels, so hit tests and drawing share them;
 * set must run before either, and only the first kMaxRays slopes are kept.
 */
#include "paint/PaintRayFan.h"

#include <algorithm>

#include "paint/PaintGeometry.h"
#include "paint/PaintPen.h"

void PaintRayFan::set(int x1, int y1, const double* slopes, int count) {
    m_count = std::min(count, kMaxRays);
    m_x1 = x1;
    m_y1 = y1;
    for (int i = 0; i < m_count; ++i) {
        m_slopes[i] = slopes[i];
        // Example: origin (10,50) with k = 2 gives b = 30, so every ray passes through the origin.
        m_intercepts[i] = double(y1) - double(x1) * slopes[i];
    }
}

bool PaintRayFan::hit(int x, int y, int x1, int x2) const {
    if (x1 != x2 && x > x1) {
        for (int i = 0; i < m_count; ++i)
            if (PaintGeometry::nearLine(x, y, m_slopes[i], m_intercepts[i]))
                return true;
        return false;
    }
    return PaintGeometry::withinTolerance(double(x) - double(x1));
}

void PaintRayFan::drawRay(PaintPen& pen, const QRect& pane, int i) const {
    if (i < 0 || i >= m_count)
        return;
    const double right = pane.right();
    // The end is placed on the pane's right edge; clipping trims rays that leave through the top
    // or bottom.
    PaintGeometry::drawClipped(pen, pane, m_x1, m_y1, right, m_slopes[i] * right + m_intercepts[i]);
}

void PaintRayFan::drawFan(const PaintPen& pen, const QRect& pane, int mainRay) const {
    PaintPen solid = pen;
    solid.setStyle(PaintPen::kSolid);
    PaintPen dotted = pen;
    dotted.setStyle(PaintPen::kDotted);
    for (int i = 0; i < m_count; ++i)
        drawRay(i == mainRay ? solid : dotted, pane, i);
}
