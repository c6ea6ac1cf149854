/*
 * Horizontal lines measured from the start point at eleven ratios from 0 to 1. The inner nine are
 * dotted, and the two ends take the figure's style.
 */
#include "paint/CPaintPercentage.h"

namespace {

constexpr int kDot = PaintPen::kDotted;

}  // namespace

CPaintPercentage::CPaintPercentage()
    : CPaintProportion(true, true, false,
                       {0.0, 1.0 / 8, 1.0 / 4, 1.0 / 3, 3.0 / 8, 1.0 / 2, 5.0 / 8, 2.0 / 3, 3.0 / 4, 7.0 / 8, 1.0},
                       {0, kDot, kDot, kDot, kDot, kDot, kDot, kDot, kDot, kDot, 0}) {}

QJsonObject CPaintPercentage::toJson() const { return commonJson(QStringLiteral("PaintPercentage")); }
