#pragma once

#include <optional>

#include "ScreenStrategy.h"
#include "SecurityData.h"

namespace screening {

// Evaluates conditions on the latest bar of one security. A condition whose
// operands have no value there (too few bars, a missing output, a warm-up
// NaN, a zero divisor) is false, so a security never matches on data it
// does not have. Stateless; any thread.
class ConditionEvaluator {
public:
    // How many bars back from the latest: 0 the latest, 1 the one before.
    static std::optional<double> valueAt(const Operand& operand, const SecurityData& security, int barsBack);
    static bool holds(const Condition& condition, const SecurityData& security);
    // All or any of the conditions, as the strategy joins them; a strategy
    // without conditions matches nothing.
    static bool matches(const Strategy& strategy, const SecurityData& security);

private:
    static bool compare(Comparison comparison, double left, double right);
};

}  // namespace screening
