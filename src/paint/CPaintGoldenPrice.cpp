/*
 * Golden price levels: the proportion base gets nine ratios from 0.618 to 2.0 and one style per
 * level, all dotted except the 0 at ratio 1, which keeps the figure's own style.
 */
#include "paint/CPaintGoldenPrice.h"

namespace {

constexpr int kDot = PaintPen::kDotted;

}  // namespace

CPaintGoldenPrice::CPaintGoldenPrice()
    : CPaintProportion(true, true, false, {0.618, 0.809, 1.0, 1.191, 1.382, 1.5, 1.618, 1.809, 2.0},
                       {kDot, kDot, 0, kDot, kDot, kDot, kDot, kDot, kDot}) {}

QJsonObject CPaintGoldenPrice::toJson() const { return commonJson(QStringLiteral("PaintGoldenPrice")); }
