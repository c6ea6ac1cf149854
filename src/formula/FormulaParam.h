#pragma once

#include <cstdint>
#include <string>

namespace formula {

// One adjustable parameter of a formula: the static variable the program
// reads (name), its current value and the range offered to the user (not
// enforced here).
struct FormulaParam {
    std::string name;
    float value = 0.0f;
    float min = 0.0f;
    float max = 0.0f;

    // A parameter whose value cell carries a raw 32-bit pattern (a colour)
    // instead of a number; the engine copies it bit for bit.
    static FormulaParam withBits(const std::string& name, uint32_t bits);

    // The value as a standard output stream writes a float by default: six
    // significant digits, no trailing zeros (12 -> "12", 0.015 -> "0.015").
    static std::string textOf(float value);

    // Parameters whose name starts with "_" hold values the chart adds for
    // the renderers (such as "_color"); they are not user settings.
    bool isInternal() const { return !name.empty() && name[0] == '_'; }
};

}  // namespace formula
