// Call: what a built-in function sees of the running context - argument
// checks, result buffers, scratch space and error reporting.
#pragma once

#include <cstdint>
#include <string>

#include "Context.h"
#include "Value.h"

namespace vdz {


inline bool isValid(float v) { return v != kInvalid; }

class Call {
public:
    Call(FmlContext &context, const char *function) : ctx(context), name(function), bars(context.bars) {}

    FmlContext &ctx;
    const char *name;
    const int bars;

    // Records "NAME: message" as the run's error; returns false.
    bool fail(const char *format, ...) __attribute__((format(printf, 2, 3)));

    // Makes `out` an owned series and returns its buffer.
    float *newSeries(Value &out);
    // Elementwise results: reuses the buffer of an owned temporary operand
    // (the result may then alias that operand) or takes a new one.
    float *resultFor(Value *args, int count, Value &out);
    // Broadcasts a number; fails for texts and drawings.
    bool series(Value *args, int index);
    bool number(Value *args, int index, float &out);
    // A window length: a number >= 0, truncated; lengths beyond the data
    // are cut to bars + 1 (never reached, so no value).
    bool count(Value *args, int index, int &out);
    // A smoothing length: a number >= 0, truncated, not cut to the data
    // (recursive averages have no warm-up, so every N matters).
    bool length(Value *args, int index, double &out);
    bool text(Value *args, int index, const char *&out);
    // Keeps an owned operand's buffer alive for the rest of the run (a
    // drawing refers to it).
    const float *keep(Value &arg);
    int addDrawing(const Drawing &d);
    const char *makeText(const std::string &s) { return ctx.texts.make(s.data(), s.size()); }
    int32_t *ints(int which, size_t n);
    double *doubles(int which, size_t n);
    // Resolves a data name ("O", "H", "L", "C") the way a program push does.
    bool resolveName(const char *dataName, Value &out);
};

}  // namespace vdz
