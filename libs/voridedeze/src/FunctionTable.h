// The built-in function library: one table entry per function.
#pragma once

namespace vdz {

class Call;
struct Value;

using BuiltinFunction = bool (*)(Call &call, Value *args, Value &result);

struct FunctionDef {
    const char *name;   // upper case
    int arity;
    BuiltinFunction function;
    unsigned flags = 0;
    // Queues the call on the context's stream instead of computing it, or
    // returns false without side effects (the call then runs as usual).
    BuiltinFunction defer = nullptr;
};

// The first argument is only copied cell by cell, never computed with: it
// is not checked for NaN and infinities here, and the result carries the
// argument's check forward to whatever computes with it.
constexpr unsigned kCopiesFirst = 1;
// Makes drawings, renames outputs or calls outside code: never served from
// the run's cache of results.
constexpr unsigned kImpure = 2;

// Case-insensitive lookup; null when the library has no such function.
const FunctionDef *findBuiltin(const char *name);

}  // namespace vdz
