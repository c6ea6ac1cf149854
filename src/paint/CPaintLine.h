#pragma once

#include "paint/CPaintMethodBase.h"

// "直线": the infinite line through two points, y = k * x + b in pane pixels,
// drawn across the pane; a vertical line when both points share x.
class CPaintLine : public CPaintMethodBase {
public:
    CPaintLine() = default;

    bool hitTest(int x, int y) override;
    QJsonObject toJson() const override;
    void fromJson(const QJsonObject& node) override;
    void drawShape(int x1, int y1, int x2, int y2) override;
    // The slope angle at the start point, while hovered.
    void drawAnnotation(int x1, int y1, int x2, int y2) override;
    // Computes k and b (both 0 for a vertical line); always valid.
    bool isValid2(int x1, int y1, int x2, int y2) override;

    double slope() const { return m_dK; }
    double intercept() const { return m_dB; }
    bool isVertical() const { return m_startX == m_endX; }

protected:
    double m_dK = 0.0;
    double m_dB = 0.0;
};
