/*
 * Sets up the proportion base with a single ratio and labels the figure with the absolute
 * bar-index distance between its points, a fixed height above the pane bottom.
 */
#include "paint/CPaintCycleLine.h"

#include <cstdlib>

#include "paint/PaintGeometry.h"

CPaintCycleLine::CPaintCycleLine() : CPaintProportion(false, true, true, {1.0}, {0}) {}

QJsonObject CPaintCycleLine::toJson() const { return commonJson(QStringLiteral("PaintCycleLine")); }

int CPaintCycleLine::barDistance() const { return std::abs(m_end.index - m_start.index); }

void CPaintCycleLine::drawAnnotation(int x1, int, int, int) {
    PaintGeometry::drawAnnotation(m_pen, x1, m_rect.bottom() - kLabelRise, QString::asprintf("%d", barDistance()));
}
