#pragma once

#include "paint/CPaintMethodBase.h"

// "圆形": a circle centred at the start point through the end point; its
// radius in pixels is saved as "m_dR" and annotated while hovered.
class CPaintEllipse : public CPaintMethodBase {
public:
    CPaintEllipse() = default;

    // Within 3 pixels of the circle.
    bool hitTest(int x, int y) override;
    QJsonObject toJson() const override;
    void fromJson(const QJsonObject& node) override;
    void drawShape(int x1, int y1, int x2, int y2) override;
    void drawAnnotation(int x1, int y1, int x2, int y2) override;
    // Computes the radius; always valid.
    bool isValid2(int x1, int y1, int x2, int y2) override;

    double radius() const { return m_dR; }
    // The bounding square of the circle drawn around (x1, y1).
    static QRect boundsOf(int x1, int y1, double radius);

private:
    double m_dR = 0.0;
};
