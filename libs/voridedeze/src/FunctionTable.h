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
};

// Case-insensitive lookup; null when the library has no such function.
const FunctionDef *findBuiltin(const char *name);

}  // namespace vdz
