/*
 * Computes operand values for one security at a bar counted back from the latest, and decides
 * conditions and strategies from them. Each value helper returns empty when a bar, a series or a
 * divisor is missing or zero, or when the result is not finite. holds() treats any empty value as
 * false. A crossing reads both the latest bar and the one before it, while a block condition reads
 * only memberships. matches() applies holds() to every condition of a strategy.
 */
#include "ConditionEvaluator.h"

#include <algorithm>
#include <cmath>

namespace screening {

namespace {

std::optional<double> finite(double value) {
    // NaN warm-up outputs and infinities from overflow both become empty.
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

// The bar `barsBack` before the latest; null when there is none.
const DailyBar* barAt(const SecurityData& security, int barsBack) {
    // With 3 bars, barsBack 0 reads index 2 and barsBack 1 reads index 1, while barsBack 3 gives
    // −1 and returns null.
    const int index = int(security.bars.size()) - 1 - barsBack;
    return index >= 0 ? &security.bars[size_t(index)] : nullptr;
}

std::optional<double> changePercent(const SecurityData& security, int barsBack) {
    const DailyBar* bar = barAt(security, barsBack);
    const DailyBar* before = barAt(security, barsBack + 1);
    // Two bars are needed. For example, a close going from 10 to 11 gives 10.
    if (bar == nullptr || before == nullptr || before->close == 0) return std::nullopt;
    return finite((double(bar->close) - before->close) / before->close * 100.0);
}

std::optional<double> volumeRatio(const SecurityData& security, int barsBack) {
    const DailyBar* bar = barAt(security, barsBack);
    if (bar == nullptr) return std::nullopt;
    double sum = 0;
    // Every one of the kVolumeRatioDays earlier bars must exist. Five earlier volumes of 100 and a
    // latest volume of 300 give 3.
    for (int back = 1; back <= kVolumeRatioDays; ++back) {
        const DailyBar* earlier = barAt(security, barsBack + back);
        if (earlier == nullptr) return std::nullopt;
        sum += earlier->volume;
    }
    // A zero-volume history would divide by zero, so it is empty.
    if (sum <= 0) return std::nullopt;
    return finite(bar->volume / (sum / kVolumeRatioDays));
}

std::optional<double> outputValue(const Operand& operand, const SecurityData& security, int barsBack) {
    const std::vector<float>* series = security.outputSeries(operand.formula, operand.output);
    if (series == nullptr) return std::nullopt;
    // Outputs line up with the bars from the latest backwards.
    const int index = int(series->size()) - 1 - barsBack;
    // A series whose length differs from the bar count could not be lined up with the bars, so it
    // gives no value.
    if (index < 0 || series->size() != security.bars.size()) return std::nullopt;
    return finite((*series)[size_t(index)]);
}

}  // namespace

std::optional<double> ConditionEvaluator::valueAt(const Operand& operand, const SecurityData& security,
                                                  int barsBack) {
    const DailyBar* bar = barAt(security, barsBack);
    switch (operand.kind) {
    case OperandKind::Number:
        return finite(operand.number);
    case OperandKind::Close:
        return bar != nullptr ? finite(bar->close) : std::nullopt;
    case OperandKind::ChangePercent:
        return changePercent(security, barsBack);
    case OperandKind::VolumeRatio:
        return volumeRatio(security, barsBack);
    case OperandKind::TurnoverRate:
        if (bar == nullptr || security.floatShares <= 0) return std::nullopt;
        // Volume 2e6 with 1e8 float shares gives 2.
        return finite(bar->volume / security.floatShares * 100.0);
    case OperandKind::MarketValue:
        if (bar == nullptr || security.totalShares <= 0) return std::nullopt;
        return finite(double(bar->close) * security.totalShares);
    case OperandKind::FormulaOutput:
        return outputValue(operand, security, barsBack);
    }
    // This is reached only for a kind outside the enumeration.
    return std::nullopt;
}

bool ConditionEvaluator::compare(Comparison comparison, double left, double right) {
    switch (comparison) {
    case Comparison::Greater: return left > right;
    case Comparison::GreaterOrEqual: return left >= right;
    case Comparison::Less: return left < right;
    case Comparison::LessOrEqual: return left <= right;
    // The crossing comparisons fall here, but holds() never passes them.
    default: return false;
    }
}

bool ConditionEvaluator::holds(const Condition& condition, const SecurityData& security) {
    // A non-empty block list makes this a membership test only: operands and comparison are
    // ignored, and one shared id is enough.
    if (!condition.blockIds.empty()) {
        return std::any_of(condition.blockIds.begin(), condition.blockIds.end(), [&](int id) {
            return std::find(security.blockIds.begin(), security.blockIds.end(), id) != security.blockIds.end();
        });
    }
    const auto left = valueAt(condition.left, security, 0);
    const auto right = valueAt(condition.right, security, 0);
    if (!left || !right) return false;
    if (condition.comparison != Comparison::CrossesAbove && condition.comparison != Comparison::CrossesBelow)
        return compare(condition.comparison, *left, *right);
    const auto leftBefore = valueAt(condition.left, security, 1);
    const auto rightBefore = valueAt(condition.right, security, 1);
    if (!leftBefore || !rightBefore) return false;
    // For example, left 9 against right 10 before and 11 against 10 now is a cross above. Equality
    // on the bar before also counts.
    if (condition.comparison == Comparison::CrossesAbove) return *leftBefore <= *rightBefore && *left > *right;
    return *leftBefore >= *rightBefore && *left < *right;
}

bool ConditionEvaluator::matches(const Strategy& strategy, const SecurityData& security) {
    // This check is needed because all_of over no conditions would be true.
    if (strategy.conditions.empty()) return false;
    const auto holdsHere = [&](const Condition& c) { return holds(c, security); };
    if (strategy.join == Join::All) return std::all_of(strategy.conditions.begin(), strategy.conditions.end(), holdsHere);
    return std::any_of(strategy.conditions.begin(), strategy.conditions.end(), holdsHere);
}

}  // namespace screening
