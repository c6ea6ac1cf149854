/*
 * Runs a context's op list as a stack machine. compile binds each name once to a variable slot, an
 * external data slot, a host function or a built-in; run then steps through the ops, and each
 * statement computes whole series over all bars. Calls verify operands from outside, answer
 * repeated pure calls from the context's cache, queue stretch-wise kernels on the stream or run
 * them at once, and give operand buffers back to the pool. STORE records the statement's result,
 * OUTPUT turns it into an Output, and END requires an empty stack and clears the result.
 */
#include "Interpreter.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <unordered_map>

#include "Call.h"
#include "FunctionTable.h"
#include "Palette.h"

namespace vdz {

namespace {

const char *orEmpty(const char *s) { return s != nullptr ? s : ""; }

// Operation type each declared output type must produce; 0 accepts any.
int expectedOpType(int outputType)
{
    // 0 lets a plain output take a number, a series or any drawing, and -1 marks an unknown type,
    // which output rejects.
    switch (outputType) {
    case FML_OUT_PLAIN: return 0;
    case FML_OUT_DRAWLINE: return FML_OPTYPE_LINE;
    case FML_OUT_STICKLINE: return FML_OPTYPE_STICK;
    case FML_OUT_DRAWNUMBER: return FML_OPTYPE_NUMBER;
    case FML_OUT_DRAWTEXT: return FML_OPTYPE_STRING;
    case FML_OUT_DRAWBAND: return FML_OPTYPE_BAND;
    case FML_OUT_DRAWICON: return FML_OPTYPE_ICON;
    case FML_OUT_DRAWTEXT_FIX: return FML_OPTYPE_FIX_STRING;
    case FML_OUT_DRAWRECT: return FML_OPTYPE_RECT;
    case FML_OUT_DRAWKLINE: return FML_OPTYPE_K_LINE;
    default: return -1;
    }
}

// Fills key for a pure call whose operands all live for the whole run, or
// returns false.
bool cacheKey(const FunctionDef &f, const Value *args, int arity, FmlContext::CachedCall &key)
{
    // Impure functions and calls with more operands than a key can hold are never cached.
    if ((f.flags & kImpure) != 0 || arity > FmlContext::CachedCall::kMaxOperands)
        return false;
    key.function = &f;
    key.operands = arity;
    for (int i = 0; i < arity; ++i) {
        const Value &v = args[i];
        // Only operands with no pool buffer and no pending check qualify, so the key's pointers
        // and numbers stay valid for the whole run and a hit has no buffers to release.
        if (v.buffer >= 0 || v.source != nullptr || (v.kind != Kind::Number && v.kind != Kind::Series))
            return false;
        key.kinds[i] = v.kind;
        key.data[i] = v.data;
        key.numbers[i] = v.number;
    }
    return true;
}

bool sameCall(const FmlContext::CachedCall &a, const FmlContext::CachedCall &b)
{
    if (a.function != b.function || a.operands != b.operands)
        return false;
    for (int i = 0; i < a.operands; ++i) {
        if (a.kinds[i] != b.kinds[i])
            return false;
        // Series match by pointer and numbers by their bits, so 0.0 and -0.0 are different keys.
        if (a.kinds[i] == Kind::Series ? a.data[i] != b.data[i]
                                       : std::memcmp(&a.numbers[i], &b.numbers[i], sizeof(float)) != 0)
            return false;
    }
    return true;
}

}  // namespace

// Formats the message into ctx_.error with the index of the failing op, for example "op 12: ...",
// and returns false so callers can write return fail(...).
bool Interpreter::fail(const char *format, ...)
{
    char buffer[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    char prefix[32];
    std::snprintf(prefix, sizeof prefix, "op %d: ", position_);
    ctx_.error = std::string(prefix) + buffer;
    return false;
}

void Interpreter::compile()
{
    Program &p = ctx_.program;
    std::unordered_map<std::string, int> slots;
    std::vector<bool> assigned;
    p.variableNames.clear();
    for (Op &op : p.ops) {
        // Resets every binding, so a recompile after the host table changes leaves no stale host
        // or built-in index behind.
        op.variable = op.external = op.host = -1;
        op.builtin = nullptr;
        if (op.text == nullptr)
            continue;
        // A STORE with an empty name gets no slot; its value is still kept as the statement
        // result.
        if (op.code == FML_OP_STORE && op.text[0] != '\0') {
            auto it = slots.find(op.text);
            if (it == slots.end()) {
                it = slots.emplace(op.text, static_cast<int>(p.variableNames.size())).first;
                p.variableNames.push_back(op.text);
                assigned.push_back(false);
            }
            op.variable = it->second;
            assigned[static_cast<size_t>(it->second)] = true;
        } else if (op.code == FML_OP_PUSH_NAME) {
            auto it = slots.find(op.text);
            // A name is read as a variable only when a STORE of it comes earlier in op order; a
            // push before its first store resolves as external data.
            if (it != slots.end() && assigned[static_cast<size_t>(it->second)]) {
                op.variable = it->second;
                continue;
            }
            op.external = ctx_.externalSlot(op.text);
            // A zero-argument host function takes precedence over a built-in. A host function of
            // that name with arguments blocks the built-in lookup, so the name is then read only
            // as data.
            const int host = vm_.findHost(op.text);
            if (host >= 0 && vm_.hosts[static_cast<size_t>(host)].argc == 0) {
                op.host = host;
            } else if (host < 0) {
                const FunctionDef *f = findBuiltin(op.text);
                if (f != nullptr && f->arity == 0)
                    op.builtin = f;
            }
        } else if (op.code == FML_OP_CALL) {
            // Calls also prefer a host function over a built-in of the same name; if neither
            // exists, the call fails when it runs.
            op.host = vm_.findHost(op.text);
            if (op.host < 0)
                op.builtin = findBuiltin(op.text);
        }
    }
    // Variable storage is rebuilt to match the slot count, so values never carry over from an
    // earlier compile.
    ctx_.variables.clear();
    for (size_t i = 0; i < p.variableNames.size(); ++i)
        ctx_.variables.push_back(std::make_unique<FmlContext::Variable>());
    p.compiled = true;
    // Recorded so run recompiles when the vm's host table has changed since this compile.
    p.hostGeneration = vm_.generation;
}

bool Interpreter::run()
{
    try {
        // Compiles only on the first run or after host functions were added or changed.
        if (!ctx_.program.compiled || ctx_.program.hostGeneration != vm_.generation)
            compile();
        ctx_.pool.reserve(ctx_.bars);
        ctx_.clean();
        statement_ = Value();
        statementName_ = nullptr;
        position_ = 0;
        for (Op &op : ctx_.program.ops) {
            if (!step(op)) {
                // Flushing runs the queued kernels, so results from ops before the failure are
                // complete when the caller reads them.
                ctx_.stream.flush(ctx_);  // what ran before the failure stays readable
                return false;
            }
            ++position_;
        }
        ctx_.stream.flush(ctx_);
        // The last statement lacked an END that would have caught leftover values.
        if (!ctx_.stack.empty())
            return fail("the program ends inside a statement (%zu value(s) on the stack)", ctx_.stack.size());
        return true;
    } catch (const std::bad_alloc &) {
        ctx_.stream.flush(ctx_);
        return fail("out of memory for %d bars", ctx_.bars);
    }
}

bool Interpreter::step(Op &op)
{
    switch (op.code) {
    case FML_OP_STORE:
        return store(op);
    case FML_OP_PUSH_NAME:
        return pushName(op);
    case FML_OP_PUSH_NUMBER: {
        uint32_t bits;
        std::memcpy(&bits, &op.number, sizeof bits);
        // Exponent bits all set means NaN or an infinity in IEEE single precision.
        if ((bits & 0x7F800000u) == 0x7F800000u)
            return fail("number literal is not finite");
        ctx_.stack.push_back(Value::makeNumber(op.number));
        return true;
    }
    case FML_OP_PUSH_TEXT:
        if (op.text == nullptr)
            return fail("text literal without text");
        ctx_.stack.push_back(Value::makeText(op.text));
        return true;
    case FML_OP_END:
        if (!ctx_.stack.empty())
            return fail("%zu value(s) left on the stack at the end of the statement (wrong argument count?)",
                        ctx_.stack.size());
        // Clearing the statement result makes an OUTPUT after END, without a new STORE, fail.
        statement_ = Value();
        statementName_ = nullptr;
        return true;
    case FML_OP_CALL:
        return call(op);
    case FML_OP_OUTPUT:
        return output(op);
    default:
        return fail("unknown op code %d", op.code);
    }
}

bool Interpreter::store(const Op &op)
{
    if (op.text == nullptr)
        return fail("store without a name");
    if (ctx_.stack.empty())
        return fail("store of '%s' with an empty stack", op.text);
    // The value is popped before the None check, so a failed store still shortens the stack.
    Value v = ctx_.stack.back();
    ctx_.stack.pop_back();
    if (v.kind == Kind::None)
        return fail("store of '%s' without a value", op.text);
    // A stored value's buffer is never given back during the run: outputs
    // and later pushes refer to it.
    if (op.variable >= 0)
        ctx_.variables[static_cast<size_t>(op.variable)]->value = v;
    // Borrowed, so OUTPUT and later reads of the variable refer to the same buffer without owning
    // it.
    statement_ = v.borrowed();
    statementName_ = op.text;
    return true;
}

bool Interpreter::resolveData(FmlContext &ctx, int externalSlot, Value &out)
{
    FmlContext::External &e = *ctx.externals[static_cast<size_t>(externalSlot)];
    const char *name = e.argument.name.c_str();
    FmlArgument *arg = ctx.findStatic(name);
    // A static argument with content wins. Otherwise the external's own copy is filled once per
    // run by the miss callback, and a callback that returns 0 or leaves it empty fails the name.
    if (arg == nullptr || arg->content == FmlArgument::Content::Empty) {
        arg = &e.argument;
        if (!e.resolved) {
            e.argument.clear();
            if (ctx.miss == nullptr || ctx.miss(ctx.missUser, &ctx, &e.argument, name) == 0
                || e.argument.content == FmlArgument::Content::Empty) {
                ctx.error = std::string("unknown name '") + name + "'";
                return false;
            }
            e.resolved = true;
            // Full-length data that is not a literal is scanned now, so verify can use the stored
            // result instead of scanning again.
            if (e.argument.content == FmlArgument::Content::Numbers && !e.argument.literal && e.argument.count == ctx.bars)
                e.argument.scanAhead();
        }
    }
    out = Value();
    if (arg->content == FmlArgument::Content::Text) {
        out = Value::makeText(arg->text.c_str());
        return true;
    }
    const float *numbers = arg->numbers();
    // Literals and a single value become numbers. With 500 bars, 1 value gives a number, 500 give
    // a series and 3 fail; with 1 bar, one non-literal value is a series.
    if (arg->literal || (arg->count == 1 && ctx.bars != 1)) {
        if (arg->count < 1) {
            ctx.error = std::string("'") + name + "' holds no value";
            return false;
        }
        out = Value::makeNumber(numbers[0]);
    } else if (arg->count == ctx.bars) {
        out = Value::makeSeries(numbers, -1);
    } else {
        ctx.error = std::string("'") + name + "' holds " + std::to_string(arg->count) + " values for "
            + std::to_string(ctx.bars) + " bars";
        return false;
    }
    // Unchecked data carries its argument, so verify runs before the first computation with it;
    // checked series take the argument's shape at once.
    if (!arg->verified)
        out.source = arg;
    else if (out.kind == Kind::Series)
        out.validFrom = arg->shape;
    return true;
}

bool Interpreter::verify(FmlContext &ctx, Value &v)
{
    if (v.source == nullptr)
        return true;
    FmlArgument *source = v.source;
    if (!source->verified) {
        // Each argument is checked once per run because verified is then set, and a stored scan
        // result avoids a second pass.
        const int bad = source->scanned ? source->scannedBad : source->firstNonFinite();
        if (bad >= 0) {
            ctx.error = "'" + source->name + "' holds a value that is not finite at " + std::to_string(bad);
            return false;
        }
        source->verified = true;
    }
    // The data's shape describes the data only, not a shifted copy of it
    // (REF carries its operand's check to its result).
    if (v.kind == Kind::Series && v.data == source->numbers())
        v.validFrom = source->shape;
    v.source = nullptr;
    return true;
}

bool Interpreter::pushName(const Op &op)
{
    if (op.text == nullptr)
        return fail("push without a name");
    if (op.variable >= 0) {
        const Value &v = ctx_.variables[static_cast<size_t>(op.variable)]->value;
        ctx_.stack.push_back(v.borrowed());
        return true;
    }
    // A static argument with content hides a zero-argument function of the same name.
    FmlArgument *param = ctx_.findStatic(op.text);
    if ((param == nullptr || param->content == FmlArgument::Content::Empty) && (op.host >= 0 || op.builtin != nullptr)) {
        Value result;
        if (op.host >= 0) {
            if (!callHost(op.host, nullptr, 0, result))
                return false;
        } else {
            Call c(ctx_, op.builtin->name);
            if (!op.builtin->function(c, nullptr, result))
                return fail("%s", ctx_.error.c_str());
        }
        ctx_.stack.push_back(result);
        return true;
    }
    Value v;
    if (!resolveData(ctx_, op.external, v))
        return fail("%s", ctx_.error.c_str());
    ctx_.stack.push_back(v);
    return true;
}

bool Interpreter::callHost(int host, Value *args, int argc, Value &result)
{
    const FmlVm::HostFunction &h = vm_.hosts[static_cast<size_t>(host)];
    // Slot 0 holds the result and slots 1..argc the arguments. The slots only grow and are reused
    // from call to call, so clear removes what the last call left.
    while (ctx_.hostArguments.size() < static_cast<size_t>(argc) + 1)
        ctx_.hostArguments.push_back(std::make_unique<FmlArgument>());
    ctx_.hostArgumentList.resize(static_cast<size_t>(argc) + 1);
    for (int i = 0; i <= argc; ++i) {
        FmlArgument &a = *ctx_.hostArguments[static_cast<size_t>(i)];
        a.clear();
        ctx_.hostArgumentList[static_cast<size_t>(i)] = &a;
        if (i == 0)
            continue;
        const Value &v = args[i - 1];
        switch (v.kind) {
        case Kind::Number:
            a.writeNumbers(1)[0] = v.number;
            a.literal = true;
            break;
        case Kind::Series:
            a.content = FmlArgument::Content::Numbers;
            a.view = v.data;
            a.count = ctx_.bars;
            break;
        case Kind::Text:
            a.content = FmlArgument::Content::Text;
            a.text = v.text;
            break;
        default:
            return fail("%s: argument %d is a drawing", h.name.c_str(), i);
        }
        // Interpreter values are already checked, so the host sees verified data.
        a.verified = true;
    }
    if (h.callback(h.user, argc, ctx_.hostArgumentList.data()) == 0)
        return fail("host function %s failed", h.name.c_str());
    FmlArgument &r = *ctx_.hostArguments[0];
    r.name = h.name;
    if (r.content == FmlArgument::Content::Text) {
        // The text is copied into the context's store because slot 0 is overwritten by the next
        // host call.
        result = Value::makeText(ctx_.texts.make(r.text.data(), r.text.size()));
        return true;
    }
    if (r.content != FmlArgument::Content::Numbers || r.count < 1)
        return fail("host function %s set no result", h.name.c_str());
    if (r.firstNonFinite() >= 0)
        return fail("host function %s returned a value that is not finite", h.name.c_str());
    // One value, or a literal, becomes a number; 500 values for 500 bars are copied into a new
    // series from the pool; any other count fails.
    if (r.literal || r.count == 1) {
        result = Value::makeNumber(r.numbers()[0]);
        return true;
    }
    if (r.count != ctx_.bars)
        return fail("host function %s returned %d values for %d bars", h.name.c_str(), r.count, ctx_.bars);
    Call c(ctx_, h.name.c_str());
    float *out = c.newSeries(result);
    std::memcpy(out, r.numbers(), sizeof(float) * static_cast<size_t>(ctx_.bars));
    return true;
}

bool Interpreter::call(const Op &op)
{
    if (op.text == nullptr)
        return fail("call without a function name");
    int arity;
    if (op.host >= 0)
        arity = vm_.hosts[static_cast<size_t>(op.host)].argc;
    else if (op.builtin != nullptr)
        arity = op.builtin->arity;
    else
        return fail("unknown function '%s'", op.text);
    auto &stack = ctx_.stack;
    if (stack.size() < static_cast<size_t>(arity))
        return fail("%s takes %d argument(s) but the stack holds %zu (stack underflow)", op.text, arity, stack.size());
    // args points into the stack. It stays valid until the final resize, because nothing is pushed
    // before then.
    Value *args = stack.data() + (stack.size() - static_cast<size_t>(arity));
    const bool copiesFirst = op.builtin != nullptr && (op.builtin->flags & kCopiesFirst) != 0;
    // A copy-only first argument skips checking; its unchecked source is handed on to a series
    // result, so the check happens wherever that result is computed with.
    FmlArgument *const carried = copiesFirst ? args[0].source : nullptr;
    for (int i = copiesFirst ? 1 : 0; i < arity; ++i) {
        if (!verify(ctx_, args[i]))
            return fail("%s", ctx_.error.c_str());
    }
    Value result;
    FmlContext::CachedCall key;
    const bool cacheable = op.builtin != nullptr && cacheKey(*op.builtin, args, arity, key);
    if (cacheable) {
        // Linear scan; a hit pops the operands and pushes the stored result without computing
        // anything.
        for (const FmlContext::CachedCall &entry : ctx_.cache) {
            if (sameCall(entry, key)) {
                stack.resize(stack.size() - static_cast<size_t>(arity));
                stack.push_back(entry.result);
                return true;
            }
        }
    }
    if (!deferred(op, args, arity, result)) {
        // A direct kernel would read memory the queue has not written yet, so the queue runs
        // first.
        if (readsQueued(args, arity))
            ctx_.stream.flush(ctx_);
        if (op.host >= 0) {
            if (!callHost(op.host, args, arity, result))
                return false;
        } else {
            Call c(ctx_, op.builtin->name);
            if (!op.builtin->function(c, args, result))
                return fail("%s", ctx_.error.c_str());
        }
    }
    if (cacheable && (result.kind == Kind::Number || result.kind == Kind::Series)) {
        // The result's buffer stays for the run; pushes of it borrow.
        result.buffer = -1;
        key.result = result;
        ctx_.cache.push_back(key);
    }
    for (int i = 0; i < arity; ++i) {
        // Borrowed operands, and a buffer that the result reuses, stay; for example ADD(x, y)
        // returning x's buffer 3 keeps 3.
        if (args[i].buffer < 0 || args[i].buffer == result.buffer)
            continue;
        // A queued kernel may still read the buffer.
        if (ctx_.stream.pending())
            ctx_.stream.releaseLater(args[i].buffer);
        else
            ctx_.pool.release(args[i].buffer);
    }
    if (result.kind == Kind::Series && carried != nullptr && !carried->verified)
        result.source = carried;
    stack.resize(stack.size() - static_cast<size_t>(arity));
    stack.push_back(result);
    return true;
}

bool Interpreter::deferred(const Op &op, Value *args, int arity, Value &result)
{
    // Host calls, functions without a queued form and runs with no bars always run directly.
    if (op.host >= 0 || op.builtin == nullptr || op.builtin->defer == nullptr || ctx_.bars < 1 || !ctx_.stream.queueing())
        return false;
    Call c(ctx_, op.builtin->name);
    return op.builtin->defer(c, args, result);
}

bool Interpreter::readsQueued(const Value *args, int arity) const
{
    if (!ctx_.stream.pending())
        return false;
    for (int i = 0; i < arity; ++i) {
        // Only series data still owed by the queue matters; numbers and texts never are.
        if (args[i].kind == Kind::Series && ctx_.stream.holds(args[i].data))
            return true;
    }
    return false;
}

bool Interpreter::output(const Op &op)
{
    // There is no stored result since the last END.
    if (statement_.kind == Kind::None)
        return fail("output without a stored statement result");
    const int expected = expectedOpType(op.type);
    if (expected < 0)
        return fail("unknown output type %d", op.type);
    if (!verify(ctx_, statement_))
        return fail("%s", ctx_.error.c_str());
    Output out;
    switch (statement_.kind) {
    case Kind::Number:
        // Numbers and series can serve only plain or line outputs; a number is recorded as a
        // literal rather than drawn as a series.
        if (expected != 0 && expected != FML_OPTYPE_LINE)
            return fail("output type %d needs a drawing function, not a number", op.type);
        out.shape.opType = FML_OPTYPE_LITERAL_NUMBER;
        out.literal = statement_.number;
        break;
    case Kind::Series:
        if (expected != 0 && expected != FML_OPTYPE_LINE)
            return fail("output type %d needs a drawing function, not a series", op.type);
        out.shape.opType = FML_OPTYPE_LINE;
        out.shape.series[0] = statement_.data;
        break;
    case Kind::Drawing:
        out.shape = ctx_.drawings[static_cast<size_t>(statement_.drawing)];
        if (expected != 0 && expected != out.shape.opType)
            return fail("output type %d does not match the drawing function", op.type);
        break;
    default:
        return fail("a text cannot be an output");
    }
    // The output's own name comes first, then the stored variable's name, then an empty string.
    out.name = op.name != nullptr ? op.name : orEmpty(statementName_);
    out.outputType = op.type;
    out.attributes = op.attributes;
    const int style = out.attributes.style;
    // Outputs with the NODRAW style, style -7 or fixed-position text do not take part in the
    // chart's scale.
    out.inScale = style != FML_STYLE_NODRAW && style != -7 && out.shape.opType != FML_OPTYPE_FIX_STRING;
    if (out.attributes.color != 0) {
        out.shownColor = out.attributes.color;
    } else {
        // Colour comes from counting the uncoloured outputs before this one. With two before it,
        // it gets kDefaultColors[2]; with seven, 7 % 7 wraps to index 0.
        size_t uncoloured = 0;
        for (const Output &o : ctx_.outputs)
            uncoloured += o.attributes.color == 0 ? 1 : 0;
        out.shownColor = kDefaultColors[uncoloured % kDefaultColorCount];
    }
    ctx_.outputs.push_back(out);
    return true;
}

}  // namespace vdz
