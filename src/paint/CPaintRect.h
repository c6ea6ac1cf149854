#pragma once

#include "paint/CPaintMethodBase.h"

// "矩形": the rectangle spanned by two points; annotated with its width and
// height in pixels while hovered.
class CPaintRect : public CPaintMethodBase {
public:
    CPaintRect() = default;

    // Within 3 pixels of one of the four edges (the corners' reach included).
    bool hitTest(int x, int y) override;
    QJsonObject toJson() const override;
    void drawShape(int x1, int y1, int x2, int y2) override;
    void drawAnnotation(int x1, int y1, int x2, int y2) override;
};
