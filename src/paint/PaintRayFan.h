#pragma once

#include <QRect>

class PaintPen;

// Rays from one origin to the right edge of the pane, each y = k * x + b in
// pane pixels: the speed-resistance lines and the Gann fan.
class PaintRayFan {
public:
    static constexpr int kMaxRays = 9;

    // Rays through (x1, y1) with the slopes given (dy / dx multiples), all
    // flat when dx is 0.
    void set(int x1, int y1, const double* slopes, int count);
    void clear() { m_count = 0; }

    int count() const { return m_count; }
    double slope(int i) const { return m_slopes[i]; }
    double intercept(int i) const { return m_intercepts[i]; }

    // The hit rule of both fans: right of the origin (when the two points
    // differ in x), within tolerance vertically of any ray; otherwise within
    // tolerance horizontally of the origin's x.
    bool hit(int x, int y, int x1, int x2) const;
    // Ray i from the origin to the pane's right edge, cut to the pane.
    void drawRay(PaintPen& pen, const QRect& pane, int i) const;
    // Every ray in the pen's colour and width: ray `mainRay` solid, the
    // others dotted.
    void drawFan(const PaintPen& pen, const QRect& pane, int mainRay) const;

private:
    int m_count = 0;
    int m_x1 = 0;
    int m_y1 = 0;
    double m_slopes[kMaxRays] = {};
    double m_intercepts[kMaxRays] = {};
};
