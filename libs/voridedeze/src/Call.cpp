/*
 * Call gives a built-in checked access to its arguments and to the shared context. Checks either
 * convert an argument in place, as series does when it broadcasts a number, or report through
 * fail, which prefixes ctx.error with the function name. Result buffers come from ctx.pool: newly
 * acquired, or reused from an owned temporary operand. Scratch arrays persist between calls.
 */
#include "Call.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "Interpreter.h"

namespace vdz {

bool Call::fail(const char *format, ...)
{
    // Longer messages are cut to fit by vsnprintf.
    char buffer[400];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    // This replaces any error recorded before.
    ctx.error = std::string(name) + ": " + buffer;
    return false;
}

float *Call::newSeries(Value &out)
{
    const int index = ctx.pool.acquire();
    float *data = ctx.pool.data(index);
    out = Value::makeSeries(data, index);
    return data;
}

float *Call::resultFor(Value *args, int count, Value &out)
{
    // Only an operand with buffer >= 0 is reused; keep and non-owned series have -1. For example,
    // with a variable series and a temporary in buffer 3, the result is written into buffer 3.
    for (int i = 0; i < count; ++i) {
        if (args[i].kind == Kind::Series && args[i].buffer >= 0) {
            float *data = ctx.pool.data(args[i].buffer);
            out = Value::makeSeries(data, args[i].buffer);
            return data;
        }
    }
    return newSeries(out);
}

static const char *kindName(Kind k)
{
    switch (k) {
    case Kind::Text: return "a text";
    case Kind::Drawing: return "a drawing";
    case Kind::None: return "nothing";
    default: return "a value";
    }
}

bool Call::series(Value *args, int index)
{
    Value &v = args[index];
    if (v.kind == Kind::Series)
        return true;
    if (v.kind != Kind::Number)
        return fail("argument %d must be a number or series, not %s", index + 1, kindName(v.kind));
    // The number is saved first because newSeries overwrites v.
    const float number = v.number;
    float *data = newSeries(v);
    for (int i = 0; i < bars; ++i)
        data[i] = number;
    // A constant valid number is valid from bar 0; kInvalid gives bars, meaning no bar is valid.
    // With 100 bars, that is 100.
    v.validFrom = number != kInvalid ? 0 : bars;
    return true;
}

bool Call::number(Value *args, int index, float &out)
{
    const Value &v = args[index];
    if (v.kind == Kind::Number) {
        out = v.number;
        return true;
    }
    if (v.kind == Kind::Series)
        return fail("argument %d must be a number, not a series", index + 1);
    return fail("argument %d must be a number, not %s", index + 1, kindName(v.kind));
}

bool Call::count(Value *args, int index, int &out)
{
    float v;
    if (!number(args, index, v))
        return false;
    if (!isValid(v))
        return fail("argument %d has no value", index + 1);
    // The negated test also rejects NaN.
    if (!(v >= 0.0f))
        return fail("argument %d must not be negative (got %g)", index + 1, static_cast<double>(v));
    const double limit = static_cast<double>(bars) + 1.0;
    // The comparison is done in double, so huge floats never reach the int cast. With 50 bars, 1e9
    // gives 51 and 7.9 gives 7.
    out = static_cast<double>(v) >= limit ? bars + 1 : static_cast<int>(v);
    return true;
}

bool Call::length(Value *args, int index, double &out)
{
    float v;
    if (!number(args, index, v))
        return false;
    if (!isValid(v))
        return fail("argument %d has no value", index + 1);
    if (!(v >= 0.0f))
        return fail("argument %d must not be negative (got %g)", index + 1, static_cast<double>(v));
    // The value is not capped: 2.7 gives 2, and 1e9 stays 1e9.
    out = std::trunc(static_cast<double>(v));
    return true;
}

bool Call::text(Value *args, int index, const char *&out)
{
    const Value &v = args[index];
    if (v.kind != Kind::Text)
        return fail("argument %d must be a text, not %s", index + 1,
                    v.kind == Kind::Number || v.kind == Kind::Series ? "a number" : kindName(v.kind));
    out = v.text;
    return true;
}

const float *Call::keep(Value &arg)
{
    // With buffer -1, resultFor will no longer write results into this buffer.
    arg.buffer = -1;
    return arg.data;
}

int Call::addDrawing(const Drawing &d)
{
    ctx.drawings.push_back(d);
    return static_cast<int>(ctx.drawings.size()) - 1;
}

int32_t *Call::ints(int which, size_t n)
{
    // The which argument picks one of two vectors. They grow but never shrink, and old contents
    // are not cleared.
    auto &v = ctx.scratchInts[which];
    if (v.size() < n)
        v.resize(n);
    return v.data();
}

double *Call::doubles(int which, size_t n)
{
    auto &v = ctx.scratchDoubles[which];
    if (v.size() < n)
        v.resize(n);
    return v.data();
}

bool Call::resolveName(const char *dataName, Value &out)
{
    const int slot = ctx.externalSlot(dataName);
    if (!Interpreter::resolveData(ctx, slot, out))
        return fail("%s", ctx.error.c_str());
    // A verify failure is reported like a resolve failure, with the message prefixed again by the
    // function name.
    return Interpreter::verify(ctx, out) || fail("%s", ctx.error.c_str());
}

}  // namespace vdz
