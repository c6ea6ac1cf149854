#pragma once

#include <cstddef>
#include <string>

namespace backoffice {

class UniverseSnapshot;

// The scores of the "个股诊断" page: four dimensions from 0 to 100, their
// weighted sum, and where that sum ranks among all stocks.
class SecurityDiagnosis {
public:
    struct Result {
        double valuation = 0;      // price/earnings against the industry median
        double profitability = 0;  // earnings over net assets
        double trend = 0;          // five-day and year-to-date change
        double activity = 0;       // volume ratio and today's change
        double composite = 0;
        double beatsFraction = 0;  // share of stocks with a lower composite
        double industryMedianPe = 0;
        std::string verdict;
    };

    // REQUIRES: position names a stock of the snapshot.
    static Result diagnose(const UniverseSnapshot& universe, size_t position);
};

}  // namespace backoffice
