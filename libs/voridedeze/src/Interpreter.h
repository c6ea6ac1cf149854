// Interpreter: compiles a context's op list once and runs it statement by
// statement, each statement as a vector over all bars; calls with
// stretch-wise kernels are queued and run together (see Stream).
#pragma once

#include "Context.h"
#include "Machine.h"

namespace vdz {

class Interpreter {
public:
    Interpreter(FmlVm &vm, FmlContext &ctx) : vm_(vm), ctx_(ctx) {}

    bool run();

    // Resolves a name that is no variable: static argument, then the miss
    // callback (cached for the run). Used by PUSH_NAME and by functions that
    // read data series themselves.
    static bool resolveData(FmlContext &ctx, int externalSlot, Value &out);
    // Checks numbers from outside for NaN and infinities once per run.
    static bool verify(FmlContext &ctx, Value &v);

private:
    void compile();
    bool step(Op &op);
    bool store(const Op &op);
    bool pushName(const Op &op);
    bool call(const Op &op);
    bool callHost(int host, Value *args, int argc, Value &result);
    bool output(const Op &op);
    // Queues a call whose kernel runs a stretch of bars at a time.
    bool deferred(const Op &op, Value *args, int arity, Value &result);
    // True when an operand is still to be computed by the queue.
    bool readsQueued(const Value *args, int arity) const;
    bool fail(const char *format, ...) __attribute__((format(printf, 2, 3)));

    FmlVm &vm_;
    FmlContext &ctx_;
    int position_ = 0;
    Value statement_;
    const char *statementName_ = nullptr;
};

}  // namespace vdz
