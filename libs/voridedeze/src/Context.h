// FmlContext: one formula instance - its program, parameters and the state
// a run leaves behind.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Argument.h"
#include "Drawing.h"
#include "Program.h"
#include "SeriesPool.h"
#include "Stream.h"
#include "TextPool.h"
#include "Value.h"
#include "voridedeze.h"

struct FmlContext {
    struct Variable {
        vdz::Value value;       // Kind::None until assigned in this run
        FmlArgument view;       // what fml_get_argument hands out
    };
    struct External {
        FmlArgument argument;   // filled by the miss callback
        bool resolved = false;  // in this run
    };

    // A pure call whose operands all outlive the run (variables, data,
    // numbers, earlier cached results), so its result can serve a repeat.
    struct CachedCall {
        static constexpr int kMaxOperands = 5;
        const void *function = nullptr;
        int operands = 0;
        vdz::Kind kinds[kMaxOperands] = {};
        const float *data[kMaxOperands] = {};
        float numbers[kMaxOperands] = {};
        vdz::Value result;
    };

    explicit FmlContext(FmlVm *owner) : vm(owner) {}

    FmlVm *vm;
    vdz::Program program;
    std::vector<std::unique_ptr<FmlArgument>> statics;

    int bars = 0;
    void *missUser = nullptr;
    FmlMissCallback miss = nullptr;

    // Run state, reset by clean and at the start of every run.
    vdz::SeriesPool pool;
    vdz::Stream stream;
    std::vector<std::unique_ptr<Variable>> variables;
    std::vector<std::unique_ptr<External>> externals;
    std::vector<vdz::Output> outputs;
    std::vector<vdz::Drawing> drawings;
    std::vector<vdz::Value> stack;
    std::vector<CachedCall> cache;
    vdz::TextPool texts;
    std::string error;
    std::vector<std::unique_ptr<FmlArgument>> hostArguments;
    std::vector<FmlArgument *> hostArgumentList;
    std::vector<int32_t> scratchInts[2];
    // Powers b^(t + 1) of the recursive averages' lane correction, kept
    // across runs: a program repeats the same averages on every run.
    struct PowerTable {
        double base = 0.0;
        int length = 0;
        std::vector<double> exact;
        std::vector<float> rounded;
    };
    std::vector<PowerTable> powerTables;
    size_t nextPowerTable = 0;
    std::vector<double> scratchDoubles[2];

    // Drops what a run left (outputs, variables, texts, error); keeps the
    // program, the static arguments and every buffer for reuse.
    void clean();
    FmlArgument *findStatic(const char *name);
    // The variable or data series of that name from the last run, or null.
    FmlArgument *findResult(const char *name);
    // Index of the external slot for a data name, adding one when missing.
    int externalSlot(const char *name);
};
