// The op list of a context and what compiling it resolves once: variable
// slots, data-name slots and functions.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "voridedeze.h"

namespace vdz {

struct FunctionDef;

struct Op {
    int code = 0;
    float number = 0.0f;
    int32_t type = 0;
    const char *text = nullptr;   // copy owned by the program
    const char *name = nullptr;   // FML_OP_OUTPUT name, copy owned by the program
    FmlAttributes attributes{0, 1.0f, 0};
    // Compiled:
    int variable = -1;            // STORE target, or PUSH_NAME of a name stored earlier
    int external = -1;            // PUSH_NAME of any other name
    const FunctionDef *builtin = nullptr;  // CALL, or a zero-argument PUSH_NAME
    int host = -1;                // index of a host function of the vm
};

struct Program {
    std::vector<Op> ops;
    std::deque<std::string> texts;      // stable storage for op texts
    std::vector<const char *> variableNames;  // slot -> name
    bool compiled = false;
    uint64_t hostGeneration = 0;

    const char *keep(const char *text);
};

}  // namespace vdz
