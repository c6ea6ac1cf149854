/*
 * Golden split levels: six ratios from 0 to 1 go to the proportion base, with style 0 on the two
 * ends and dotted on the four inner levels.
 */
#include "paint/CPaintGoldenSplit.h"

namespace {

constexpr int kDot = PaintPen::kDotted;

}  // namespace

CPaintGoldenSplit::CPaintGoldenSplit()
    : CPaintProportion(true, true, false, {0.0, 0.236, 0.382, 0.5, 0.618, 1.0}, {0, kDot, kDot, kDot, kDot, 0}) {}

QJsonObject CPaintGoldenSplit::toJson() const { return commonJson(QStringLiteral("PaintGoldenSplit")); }
