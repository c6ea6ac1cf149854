/*
 * Builds parameters whose value holds raw bits and writes values as text for titles and the
 * parameter file.
 */
#include "formula/FormulaParam.h"

#include <cstring>
#include <locale>
#include <sstream>

namespace formula {

FormulaParam FormulaParam::withBits(const std::string& name, uint32_t bits) {
    FormulaParam param;
    param.name = name;
    // Stores the bit pattern itself in the float cell, with no numeric conversion.
    std::memcpy(&param.value, &bits, sizeof bits);
    return param;
}

std::string FormulaParam::textOf(float value) {
    std::ostringstream stream;
    // The classic locale keeps "." as the decimal mark whatever the global locale is.
    stream.imbue(std::locale::classic());
    stream << value;
    return stream.str();
}

}  // namespace formula
