// One operand of the VM stack, a variable's content or a function result.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>

struct FmlArgument;

namespace vdz {

// FMLInvalidValue as a compile-time constant, so kernels compare against an
// immediate and vectorise (invalid_value.cpp defines the export from it).
constexpr float kInvalid = -3.0e38f;

// Every kernel result that is computed in double goes through here: a value
// beyond float range (SUM or VAR of huge data) becomes "no value" rather than
// an infinity that later stages would choke on.
// The conversion is made whatever the value, so loops of it vectorise.
inline float toFloat(double d)
{
    const float f = static_cast<float>(d);
    return std::fabs(d) <= static_cast<double>(FLT_MAX) ? f : kInvalid;
}

enum class Kind : uint8_t { None, Number, Series, Text, Drawing };

struct Value {
    Kind kind = Kind::None;
    float number = 0.0f;          // Kind::Number
    const float *data = nullptr;  // Kind::Series: one float per bar
    int buffer = -1;              // pool buffer this value owns (a temporary), or -1
    const char *text = nullptr;   // Kind::Text: NUL-terminated, stable for the run
    int drawing = -1;             // Kind::Drawing: index into the run's drawings
    // Set while the numbers came from outside (miss callback, static argument)
    // and have not been checked for NaN and infinities yet.
    FmlArgument *source = nullptr;
    // Kind::Series: when >= 0, bars before it have no value and every bar
    // from it on has one (the usual warm-up shape), so kernels need not
    // look for gaps; -1 when unknown.
    int validFrom = -1;

    static Value makeNumber(float v) { Value r; r.kind = Kind::Number; r.number = v; return r; }
    static Value makeText(const char *t) { Value r; r.kind = Kind::Text; r.text = t; return r; }
    static Value makeSeries(const float *d, int buf) {
        Value r; r.kind = Kind::Series; r.data = d; r.buffer = buf; return r;
    }
    bool isNumeric() const { return kind == Kind::Number || kind == Kind::Series; }
    // A copy that does not own the buffer (variables keep the ownership).
    Value borrowed() const { Value r = *this; r.buffer = -1; return r; }
    // The shape as a series, numbers included (a valid number is valid on
    // every bar).
    int knownStart() const
    {
        if (kind == Kind::Number)
            return number != kInvalid ? 0 : -1;
        return kind == Kind::Series ? validFrom : -1;
    }
};

}  // namespace vdz
