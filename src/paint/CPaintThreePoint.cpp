/*
 * Joins three points with two legs. m_threePoint tells the base figure to track a middle point.
 * The legs are embedded segments: they draw no handles of their own and take the figure's pen at
 * each paint. Start and middle are needed for anything to show or hit. The second leg also needs
 * the end point.
 */
#include "paint/CPaintThreePoint.h"

#include "paint/PaintGeometry.h"

CPaintThreePoint::CPaintThreePoint() {
    m_threePoint = true;
    m_firstLeg.becomePart();
    m_secondLeg.becomePart();
}

bool CPaintThreePoint::hitTest(int x, int y) {
    if (!hasStartPoint() || !hasMidPoint())
        return false;
    if (PaintGeometry::nearSegment(x, y, m_startX, m_startY, m_midX, m_midY))
        return true;
    // The second leg counts only once the end point exists. Until then, the first leg alone is
    // hittable.
    return hasEndPoint() && PaintGeometry::nearSegment(x, y, m_midX, m_midY, m_endX, m_endY);
}

void CPaintThreePoint::drawLegs() {
    if (!hasStartPoint() || !hasMidPoint())
        return;
    // The legs stroke with the figure's pen as it is at this paint.
    m_firstLeg.copyPen(m_pen);
    m_secondLeg.copyPen(m_pen);
    // Both legs are drawn from the figure's stored pixels, not from the drawShape arguments.
    m_firstLeg.drawFor(*this, m_startX, m_startY, m_midX, m_midY);
    if (hasEndPoint())
        m_secondLeg.drawFor(*this, m_midX, m_midY, m_endX, m_endY);
}

void CPaintThreePoint::drawShape(int, int, int, int) { drawLegs(); }

void CPaintThreePoint::drawAnnotation(int, int, int, int) {}

QJsonObject CPaintThreePoint::threePointJson(const QString& type) const {
    QJsonObject node;
    node.insert(QStringLiteral("type"), type);
    writeCommonKeys(node);
    return node;
}

QJsonObject CPaintThreePoint::toJson() const { return threePointJson(QStringLiteral("PaintThreePoint")); }

void CPaintThreePoint::fromJson(const QJsonObject& node) { CPaintMethodBase::fromJson(node); }
