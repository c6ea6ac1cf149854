// The C interface: thin wrappers over FmlVm, FmlContext and Interpreter.
#include <cstddef>
#include <cstring>
#include <new>

#include "Argument.h"
#include "Context.h"
#include "Interpreter.h"
#include "Machine.h"
#include "voridedeze.h"

// Records without pointers keep the layout the renderers were written for.
static_assert(sizeof(FmlOpHead) == 32, "record head is 32 bytes");
// The five int32 fields type, position, bars, output_type and in_scale fill bytes 0-19, so colour
// lands at byte 20; these asserts stop any reordering or padding change from moving the fields the
// renderers read.
static_assert(offsetof(FmlOpHead, color) == 20, "colour at byte 20");
static_assert(offsetof(FmlOpHead, thickness) == 24, "thickness at byte 24");
static_assert(offsetof(FmlOpHead, style) == 28, "style at byte 28");
// 32 bytes of head plus one 4-byte float; every member is 4-byte aligned, so no trailing padding
// is added.
static_assert(sizeof(FmlOpLiteralNumber) == 36, "literal number record is 36 bytes");
static_assert(offsetof(FmlOpLiteralNumber, value) == 32, "literal value at byte 32");
static_assert(sizeof(FmlAttributes) == 12, "attributes are three words");
// The first kind-specific field follows the head directly; 32 is already a multiple of 8, so a
// leading pointer needs no padding on 64-bit targets either.
static_assert(offsetof(FmlOpLine, values) == 32, "kind fields start at byte 32");
static_assert(offsetof(FmlOpStick, width) == 32 && offsetof(FmlOpStick, empty) == 36, "stick numbers");
static_assert(offsetof(FmlOpFixString, x) == 32 && offsetof(FmlOpFixString, y) == 36
                  && offsetof(FmlOpFixString, align) == 40,
              "fixed-string numbers");

namespace {

// The upper bound shared by fml_ctx_data_length and fml_argument_data, so a series can never be
// sized past the largest bar count a run accepts.
constexpr int kMaxBars = 1 << 28;

// Turns an operation handle back into an output: the handle is the output's index cast to a
// pointer, so null means index 0. Returns null for a null context, an index past the outputs, or
// an output of another FmlOpType.
const vdz::Output *outputAt(FmlContext *ctx, FmlOp op, int type)
{
    if (ctx == nullptr)
        return nullptr;
    // The conversion is unsigned, so one upper-bound comparison rejects every out-of-range handle.
    const uintptr_t index = reinterpret_cast<uintptr_t>(op);
    if (index >= ctx->outputs.size())
        return nullptr;
    const vdz::Output &o = ctx->outputs[index];
    return o.shape.opType == type ? &o : nullptr;
}

// Shared first step of every record accessor: it looks the output up, reports it through o and
// writes the 32-byte head. The type check runs before the null-record check, so a wrong type fails
// even when no record is given.
template <typename Record>
bool fillHead(FmlContext *ctx, Record *record, FmlOp op, int type, const vdz::Output *&o)
{
    o = outputAt(ctx, op, type);
    if (o == nullptr || record == nullptr)
        return false;
    FmlOpHead &h = record->head;
    h.type = type;
    // The position is the handle's own index, e.g. the handle from fml_ctx_op_seq_get(ctx, 3, ...)
    // yields position 3.
    h.position = static_cast<int32_t>(reinterpret_cast<uintptr_t>(op));
    // Reports the context's current bar count, as last set by fml_ctx_data_length.
    h.bars = ctx->bars;
    h.output_type = o->outputType;
    h.in_scale = o->inScale ? 1 : 0;
    h.color = o->attributes.color;
    h.thickness = o->attributes.thickness;
    h.style = o->attributes.style;
    return true;
}

// Moves the bounds outward and counts every valid value, even one that changes neither bound: with
// max 10 and min 5, v = 7 leaves both alone but still raises seen by one.
inline void widen(float v, float *max, float *min, int &seen)
{
    if (v == FMLInvalidValue)
        return;
    if (v > *max)
        *max = v;
    if (v < *min)
        *min = v;
    ++seen;
}

}  // namespace

extern "C" {

// The nothrow form gives null on allocation failure instead of letting an exception cross the C
// boundary.
FmlVm *fml_vm_create(void) { return new (std::nothrow) FmlVm(); }

void fml_vm_release(FmlVm *vm) { delete vm; }

int fml_vm_reg_fn(FmlVm *vm, void *user, const char *name, FmlHostFunction callback, int argc)
{
    // Accepts only a non-empty name, a callback and an argument count from 0 to 16.
    if (vm == nullptr || name == nullptr || name[0] == '\0' || callback == nullptr || argc < 0 || argc > 16)
        return 0;
    FmlVm::HostFunction h;
    // Upper-cases ASCII letters only, e.g. "dynaInfo" is stored as "DYNAINFO"; all other bytes are
    // kept as they are.
    for (const char *p = name; *p != '\0'; ++p)
        h.name.push_back(*p >= 'a' && *p <= 'z' ? static_cast<char>(*p - 'a' + 'A') : *p);
    h.user = user;
    h.callback = callback;
    h.argc = argc;
    // Replacing in place keeps every other host function at its index.
    const int existing = vm->findHost(name);
    if (existing >= 0)
        vm->hosts[static_cast<size_t>(existing)] = h;
    else
        vm->hosts.push_back(h);
    // Raised on each successful registration, replacements included.
    ++vm->generation;
    return 1;
}

int fml_vm_load_ext_dll(FmlVm *vm, const char *file, int slot)
{
    return vm != nullptr && vm->loadPlugin(file, slot) ? 1 : 0;
}

int fml_vm_run(FmlVm *vm, FmlContext *ctx)
{
    if (vm == nullptr || ctx == nullptr)
        return 0;
    // A context may run only on the vm it was created with; the refusal leaves its reason in the
    // error text.
    if (ctx->vm != vm) {
        ctx->error = "the context belongs to another vm";
        return 0;
    }
    // A fresh interpreter is built for every run; only the vm and the context persist between
    // runs.
    vdz::Interpreter interpreter(*vm, *ctx);
    return interpreter.run() ? 1 : 0;
}

FmlContext *fml_ctx_create(FmlVm *vm)
{
    if (vm == nullptr)
        return nullptr;
    return new (std::nothrow) FmlContext(vm);
}

void fml_ctx_release(FmlContext *ctx) { delete ctx; }

int fml_ctx_op_code_push(FmlContext *ctx, int op, const FmlOpArg *arg)
{
    if (ctx == nullptr || arg == nullptr)
        return 0;
    vdz::Op o;
    o.code = op;
    switch (op) {
    case FML_OP_PUSH_NUMBER:
        o.number = arg->value.number;
        break;
    case FML_OP_OUTPUT:
        o.type = arg->value.type;
        // Names and texts are copied into storage owned by the program, so the caller's strings
        // may be freed once the call returns; a null pointer stays null.
        o.name = arg->name != nullptr ? ctx->program.keep(arg->name) : nullptr;
        // Without attributes the op keeps the default that vdz::Op gives them.
        if (arg->attributes != nullptr)
            o.attributes = *arg->attributes;
        break;
    case FML_OP_END:
        break;
    case FML_OP_STORE:
    case FML_OP_PUSH_NAME:
    case FML_OP_PUSH_TEXT:
    case FML_OP_CALL:
        o.text = arg->value.text != nullptr ? ctx->program.keep(arg->value.text) : nullptr;
        break;
    default:
        break;  // kept so that the run fails with a clear reason
    }
    ctx->program.ops.push_back(o);
    // Every append marks the program as not compiled.
    ctx->program.compiled = false;
    return 1;
}

void fml_ctx_clean(FmlContext *ctx)
{
    if (ctx != nullptr)
        ctx->clean();
}

int fml_ctx_data_length(FmlContext *ctx, int bars)
{
    // Zero bars is accepted; a negative count or one above 1 << 28 is refused and leaves the
    // earlier count.
    if (ctx == nullptr || bars < 0 || bars > kMaxBars)
        return 0;
    ctx->bars = bars;
    return 1;
}

void fml_ctx_miss_callback(FmlContext *ctx, void *user, FmlMissCallback callback)
{
    if (ctx == nullptr)
        return;
    ctx->missUser = user;
    ctx->miss = callback;
}

const char *fml_ctx_error_text(const FmlContext *ctx) { return ctx != nullptr ? ctx->error.c_str() : ""; }

FmlArgument *fml_get_static_argument(FmlContext *ctx, const char *name)
{
    if (ctx == nullptr || name == nullptr)
        return nullptr;
    FmlArgument *found = ctx->findStatic(name);
    if (found != nullptr)
        return found;
    // Each static is held by unique_ptr, so the pointer handed out stays valid while the vector
    // grows.
    ctx->statics.push_back(std::make_unique<FmlArgument>());
    ctx->statics.back()->name = name;
    return ctx->statics.back().get();
}

FmlArgument *fml_get_argument(FmlContext *ctx, const char *name)
{
    return ctx != nullptr ? ctx->findResult(name) : nullptr;
}

void fml_argument_literal(FmlArgument *arg, int literal)
{
    if (arg != nullptr)
        arg->literal = literal != 0;
}

float *fml_argument_data(FmlArgument *arg, int count)
{
    if (arg == nullptr || count < 0 || count > kMaxBars)
        return nullptr;
    // A failed allocation empties the argument and returns null, so no exception crosses the C
    // boundary.
    try {
        return arg->writeNumbers(count);
    } catch (const std::bad_alloc &) {
        arg->clear();
        return nullptr;
    }
}

void fml_argument_string(FmlArgument *arg, const char *text, int length)
{
    if (arg == nullptr)
        return;
    // The old content is dropped first; a null text leaves an empty Text argument rather than a
    // number.
    arg->clear();
    arg->content = FmlArgument::Content::Text;
    if (text != nullptr)
        arg->text.assign(text, length < 0 ? std::strlen(text) : strnlen(text, static_cast<size_t>(length)));
}

const float *fml_argument_data_number(FmlArgument *arg) { return arg != nullptr ? arg->numbers() : nullptr; }

int fml_argument_data_count(FmlArgument *arg)
{
    // Text and empty arguments report 0, consistent with the null returned by
    // fml_argument_data_number.
    return arg != nullptr && arg->content == FmlArgument::Content::Numbers ? arg->count : 0;
}

const char *fml_argument_text(FmlArgument *arg)
{
    return arg != nullptr && arg->content == FmlArgument::Content::Text ? arg->text.c_str() : nullptr;
}

int fml_ctx_op_count(FmlContext *ctx, int type)
{
    if (ctx == nullptr)
        return 0;
    // -1 counts every output; any other value counts only exact type matches, so an unknown type
    // gives 0.
    if (type == -1)
        return static_cast<int>(ctx->outputs.size());
    int count = 0;
    for (const vdz::Output &o : ctx->outputs)
        count += o.shape.opType == type ? 1 : 0;
    return count;
}

int fml_ctx_op_seq_get(FmlContext *ctx, int i, int *type, FmlOp *op)
{
    if (ctx == nullptr || i < 0 || static_cast<size_t>(i) >= ctx->outputs.size())
        return 0;
    if (type != nullptr)
        *type = ctx->outputs[static_cast<size_t>(i)].shape.opType;
    // The handle is just the index, which outputAt converts back.
    if (op != nullptr)
        *op = reinterpret_cast<FmlOp>(static_cast<uintptr_t>(i));
    return 1;
}

int fml_ctx_op_line(FmlContext *ctx, FmlOpLine *record, FmlOp op)
{
    const vdz::Output *o;
    if (!fillHead(ctx, record, op, FML_OPTYPE_LINE, o))
        return 0;
    record->values = o->shape.series[0];
    return 1;
}

int fml_ctx_op_stick(FmlContext *ctx, FmlOpStick *record, FmlOp op)
{
    const vdz::Output *o;
    if (!fillHead(ctx, record, op, FML_OPTYPE_STICK, o))
        return 0;
    // numbers[0] holds the width factor and numbers[1] the hollow flag.
    record->width = o->shape.numbers[0];
    record->empty = o->shape.numbers[1];
    record->price1 = o->shape.series[0];
    record->price2 = o->shape.series[1];
    record->condition = o->shape.series[2];
    return 1;
}

int fml_ctx_op_number(FmlContext *ctx, FmlOpNumber *record, FmlOp op)
{
    const vdz::Output *o;
    if (!fillHead(ctx, record, op, FML_OPTYPE_NUMBER, o))
        return 0;
    record->numbers = o->shape.series[0];
    record->prices = o->shape.series[1];
    return 1;
}

int fml_ctx_op_string(FmlContext *ctx, FmlOpString *record, FmlOp op)
{
    const vdz::Output *o;
    if (!fillHead(ctx, record, op, FML_OPTYPE_STRING, o))
        return 0;
    record->prices = o->shape.series[0];
    record->text = o->shape.text;
    return 1;
}

int fml_ctx_op_band(FmlContext *ctx, FmlOpBand *record, FmlOp op)
{
    const vdz::Output *o;
    if (!fillHead(ctx, record, op, FML_OPTYPE_BAND, o))
        return 0;
    record->values1 = o->shape.series[0];
    record->values2 = o->shape.series[1];
    record->color1 = o->shape.colors[0];
    record->color2 = o->shape.colors[1];
    return 1;
}

int fml_ctx_op_icon(FmlContext *ctx, FmlOpIcon *record, FmlOp op)
{
    const vdz::Output *o;
    if (!fillHead(ctx, record, op, FML_OPTYPE_ICON, o))
        return 0;
    record->prices = o->shape.series[0];
    record->icon = o->shape.integer;
    return 1;
}

int fml_ctx_op_literal_number(FmlContext *ctx, FmlOpLiteralNumber *record, FmlOp op)
{
    const vdz::Output *o;
    if (!fillHead(ctx, record, op, FML_OPTYPE_LITERAL_NUMBER, o))
        return 0;
    // A literal number comes from the output's own literal field, not from its drawing.
    record->value = o->literal;
    return 1;
}

int fml_ctx_op_fix_string(FmlContext *ctx, FmlOpFixString *record, FmlOp op)
{
    const vdz::Output *o;
    if (!fillHead(ctx, record, op, FML_OPTYPE_FIX_STRING, o))
        return 0;
    record->x = o->shape.numbers[0];
    record->y = o->shape.numbers[1];
    // The same integer slot carries the icon number for icons and the hollow flag for rectangles.
    record->align = o->shape.integer;
    record->text = o->shape.text;
    return 1;
}

int fml_ctx_op_rect(FmlContext *ctx, FmlOpRect *record, FmlOp op)
{
    const vdz::Output *o;
    if (!fillHead(ctx, record, op, FML_OPTYPE_RECT, o))
        return 0;
    record->empty = o->shape.integer;
    record->condition = o->shape.series[0];
    record->span = o->shape.series[1];
    record->price1 = o->shape.series[2];
    record->price2 = o->shape.series[3];
    return 1;
}

int fml_ctx_op_k_line(FmlContext *ctx, FmlOpKLine *record, FmlOp op)
{
    const vdz::Output *o;
    if (!fillHead(ctx, record, op, FML_OPTYPE_K_LINE, o))
        return 0;
    record->high = o->shape.series[0];
    record->open = o->shape.series[1];
    record->low = o->shape.series[2];
    record->close = o->shape.series[3];
    return 1;
}

int fml_ctx_output_maxmin(FmlContext *ctx, int first, int count, float *max, float *min)
{
    if (ctx == nullptr || max == nullptr || min == nullptr || count <= 0)
        return 0;
    // Negative first is clamped to 0, and the end is computed in 64 bits so first + count cannot
    // overflow before it is clamped to the bar count. Example with 100 bars: first -5, count 10
    // reads bars 0..4; first 95, count 10 reads 95..99; first 120 reads no bars, so only literal
    // numbers count.
    const long long begin = first < 0 ? 0 : first;
    const long long endLimit = static_cast<long long>(first) + count;
    const int end = static_cast<int>(endLimit < ctx->bars ? endLimit : ctx->bars);
    int seen = 0;
    for (const vdz::Output &o : ctx->outputs) {
        // Outputs the engine marked out of scale (NODRAW and fixed texts, by the header) are
        // skipped entirely.
        if (!o.inScale)
            continue;
        const vdz::Drawing &s = o.shape;
        switch (s.opType) {
        case FML_OPTYPE_LITERAL_NUMBER:
            widen(o.literal, max, min, seen);
            break;
        case FML_OPTYPE_LINE: {
            const int style = o.attributes.style;
            // COLORSTICK through LINESTICK (2..5) are drawn from a zero base, so each valid value
            // also widens with 0 and is counted a second time.
            const bool fromZero = style >= FML_STYLE_COLORSTICK && style <= FML_STYLE_LINESTICK;
            for (int i = static_cast<int>(begin); i < end; ++i) {
                widen(s.series[0][i], max, min, seen);
                if (fromZero && s.series[0][i] != FMLInvalidValue)
                    widen(0.0f, max, min, seen);
            }
            break;
        }
        case FML_OPTYPE_K_LINE:
            for (int i = static_cast<int>(begin); i < end; ++i) {
                for (int k = 0; k < 4; ++k)
                    widen(s.series[k][i], max, min, seen);
            }
            break;
        case FML_OPTYPE_STICK:
        case FML_OPTYPE_RECT: {
            // Stick: price1, price2, condition; rect: condition, span, price1, price2.
            const bool stick = s.opType == FML_OPTYPE_STICK;
            const float *cond = stick ? s.series[2] : s.series[0];
            const float *p1 = stick ? s.series[0] : s.series[2];
            const float *p2 = stick ? s.series[1] : s.series[3];
            for (int i = static_cast<int>(begin); i < end; ++i) {
                // A stick or rectangle counts only at bars where its condition holds, i.e. is
                // neither invalid nor zero.
                if (cond[i] == FMLInvalidValue || cond[i] == 0.0f)
                    continue;
                widen(p1[i], max, min, seen);
                widen(p2[i], max, min, seen);
            }
            break;
        }
        case FML_OPTYPE_NUMBER:
            // Numbers are placed at their prices (series 1), so the prices, not the printed
            // numbers, set the scale.
            for (int i = static_cast<int>(begin); i < end; ++i)
                widen(s.series[1][i], max, min, seen);
            break;
        case FML_OPTYPE_STRING:
        case FML_OPTYPE_ICON:
            for (int i = static_cast<int>(begin); i < end; ++i)
                widen(s.series[0][i], max, min, seen);
            break;
        case FML_OPTYPE_BAND:
            for (int i = static_cast<int>(begin); i < end; ++i) {
                widen(s.series[0][i], max, min, seen);
                widen(s.series[1][i], max, min, seen);
            }
            break;
        // Fixed strings and any other types do not affect the scale.
        default:
            break;
        }
    }
    // The result counts values read, not outputs: one line with 3 valid bars in a stick style
    // returns 6.
    return seen;
}

int fml_ctx_output_selected_value(FmlContext *ctx, int bar, FmlOutputEntry *entries, int capacity)
{
    if (ctx == nullptr || entries == nullptr || capacity <= 0)
        return 0;
    int filled = 0;
    for (const vdz::Output &o : ctx->outputs) {
        if (filled >= capacity)
            break;
        // Unnamed outputs are never reported, whatever their type.
        if (o.name == nullptr || o.name[0] == '\0')
            continue;
        float value;
        // A line reads its value at bar, or the invalid marker outside 0 .. bars - 1; a literal
        // number gives its value at any bar.
        if (o.shape.opType == FML_OPTYPE_LINE)
            value = bar >= 0 && bar < ctx->bars ? o.shape.series[0][bar] : FMLInvalidValue;
        else if (o.shape.opType == FML_OPTYPE_LITERAL_NUMBER)
            value = o.literal;
        else
            continue;
        entries[filled].name = o.name;
        entries[filled].value = value;
        // The colour shown on screen, which the header promises is never 0.
        entries[filled].color = o.shownColor;
        ++filled;
    }
    return filled;
}

}  // extern "C"
