/*
 * Sets up the proportion base with five fixed ratios, dots the three inner levels, and labels each
 * level with its ratio.
 */
#include "paint/CPaintBandLine.h"

namespace {

constexpr int kDot = PaintPen::kDotted;

}  // namespace

CPaintBandLine::CPaintBandLine()
    : CPaintProportion(true, true, false, {0.0, 0.25, 0.33, 0.5, 1.0}, {0, kDot, kDot, kDot, 0}) {}

QJsonObject CPaintBandLine::toJson() const { return commonJson(QStringLiteral("PaintBandLine")); }

void CPaintBandLine::drawAnnotation(int, int, int, int) { drawRatioLabels(); }
