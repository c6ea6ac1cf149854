#pragma once

#include <string>
#include <vector>

namespace screening {

// What one side of a condition reads, on the latest bar of a security.
enum class OperandKind {
    Number,         // `number`
    Close,          // the latest close
    ChangePercent,  // change of the latest close against the one before, in %
    VolumeRatio,    // latest volume / average volume of the kVolumeRatioDays bars before it
    TurnoverRate,   // latest volume / float shares, in %
    MarketValue,    // latest close * total shares
    FormulaOutput   // output `output` of formula `formula` (e.g. MACD.DIF)
};

// Days averaged for the volume ratio of daily bars.
constexpr int kVolumeRatioDays = 5;

struct Operand {
    OperandKind kind = OperandKind::Number;
    double number = 0;
    std::string formula;
    std::string output;
};

enum class Comparison {
    Greater,
    GreaterOrEqual,
    Less,
    LessOrEqual,
    CrossesAbove,  // left <= right on the bar before and left > right on the latest
    CrossesBelow   // left >= right on the bar before and left < right on the latest
};

// A comparison of two operands, or (when `blockIds` is not empty) the
// security belonging to any of those boards or sectors.
struct Condition {
    Operand left;
    Comparison comparison = Comparison::Greater;
    Operand right;
    std::vector<int> blockIds;
};

enum class Join { All, Any };

// A named set of conditions; an id beginning with "TS-" names a strategy
// saved with the user's account.
struct Strategy {
    std::string id;
    std::string name;
    Join join = Join::All;
    std::vector<Condition> conditions;
};

}  // namespace screening
