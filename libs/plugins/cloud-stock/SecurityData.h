#pragma once

#include <string>
#include <vector>

namespace screening {

// One daily bar, oldest first in a series.
struct DailyBar {
    int date = 0;  // yyyymmdd
    float open = 0, high = 0, low = 0, close = 0;
    float volume = 0, amount = 0;
};

// What the screener knows of one security: its bars, shares and
// memberships, and the formula outputs the strategy needs, each a series
// aligned with `bars` (invalid values as NaN).
struct SecurityData {
    std::string code;
    int market = 0;
    std::vector<DailyBar> bars;
    double floatShares = 0;
    double totalShares = 0;
    std::vector<int> blockIds;

    struct Output {
        std::string formula;
        std::string output;
        std::vector<float> values;
    };
    std::vector<Output> outputs;

    // The series of formula `formula`, output `output`; null when missing.
    const std::vector<float>* outputSeries(const std::string& formula, const std::string& output) const;
};

}  // namespace screening
