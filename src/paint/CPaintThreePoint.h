#pragma once

#include "paint/CPaintMethodBase.h"
#include "paint/CPaintSegment.h"

// Two legs through three points: start to middle and, once the end point is
// set, middle to end. The legs are embedded segments drawn with the figure's
// pen; the figure draws its own handles.
class CPaintThreePoint : public CPaintMethodBase {
public:
    CPaintThreePoint();

    bool hitTest(int x, int y) override;
    QJsonObject toJson() const override;
    void fromJson(const QJsonObject& node) override;
    void drawShape(int x1, int y1, int x2, int y2) override;
    void drawAnnotation(int x1, int y1, int x2, int y2) override;

protected:
    // The saved form with the given type name: common keys, middle included.
    QJsonObject threePointJson(const QString& type) const;
    // Draws the legs that exist at the current pixels.
    void drawLegs();

    CPaintSegment m_firstLeg;
    CPaintSegment m_secondLeg;
};
