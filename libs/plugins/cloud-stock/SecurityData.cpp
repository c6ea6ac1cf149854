/*
 * Looks up the first output whose formula and output names both match, by linear search, and
 * returns a pointer into `outputs`.
 */
#include "SecurityData.h"

namespace screening {

const std::vector<float>* SecurityData::outputSeries(const std::string& formulaName,
                                                     const std::string& outputName) const {
    for (const Output& entry : outputs) {
        if (entry.formula == formulaName && entry.output == outputName) return &entry.values;
    }
    return nullptr;
}

}  // namespace screening
