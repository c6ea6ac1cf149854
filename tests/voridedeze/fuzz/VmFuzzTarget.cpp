// Fuzz target of the formula VM: the input chooses the bar count, the data
// (with invalid, NaN, infinite and extreme cells), host-function behaviour
// and a sequence of ops drawn from the real vocabulary; every result is then
// read back through the C interface so that out-of-range reads show up under
// the sanitizers.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "voridedeze.h"

namespace {

// Names the ops can refer to, picked by an input byte modulo kNameCount; they include function
// names, the five data names that miss answers, the host function HOSTF and names nothing
// resolves.
const char *const kNames[] = {
    "+", "-", "*", "/", ">", "<", ">=", "<=", "=", "<>", "AND", "OR", "NOT", "MAX", "MIN", "MOD", "POW", "ABS",
    "REVERSE", "SQRT", "LN", "LOG", "EXP", "SIGN", "ROUND", "CEILING", "FLOOR", "INTPART", "IF", "BETWEEN",
    "RANGE", "RGB", "MA", "SUM", "COUNT", "EVERY", "EXIST", "HHV", "LLV", "HHVBARS", "LLVBARS", "STD", "STDP",
    "VAR", "VARP", "AVEDEV", "WMA", "SLOPE", "FORCAST", "REF", "LAST", "SUMBARS", "EMA", "EXPMA", "SMA", "DMA",
    "EXPMEMA", "CROSS", "LONGCROSS", "FILTER", "FILTERX", "BACKSET", "BARSCOUNT", "BARSSINCE", "BARSLAST",
    "BARSSINCEN", "VALUEWHEN", "CONST", "ZIG", "DRAWKLINE", "STICKLINE", "DRAWNUMBER", "DRAWTEXT", "DRAWICON",
    "DRAWTEXT_FIX", "DRAWBAND", "DRAWRECT", "DRAWLINE", "POLYLINE", "OPRENAME", "CON2STR", "STRCAT", "STRCMP",
    "EXTDLL1", "EXTDLL3", "HOSTF", "ma", "C", "H", "L", "O", "V", "K", "T", "BAD", "X", "Y", "Z", "", "NOPE",
};
constexpr size_t kNameCount = sizeof kNames / sizeof kNames[0];

class Reader {
public:
    Reader(const uint8_t *data, size_t size) : data_(data), size_(size) {}
    // Past the end it yields 0 instead of failing, so every later field still decodes; done() is
    // what lets the op loop stop early.
    uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    bool done() const { return pos_ >= size_; }
    float number()
    {
        // Cases 0 to 5 give special values with no further byte; case 6 uses one more byte; the
        // rest use two, so bytes 30 and 128 give 30 - 20 + 0.5 = 10.5.
        switch (byte() % 12) {
        case 0: return FMLInvalidValue;
        case 1: return std::numeric_limits<float>::quiet_NaN();
        case 2: return std::numeric_limits<float>::infinity();
        case 3: return 0.0f;
        case 4: return -1.0f;
        case 5: return 3.0e38f;
        case 6: return static_cast<float>(byte()) * 1.0e6f;
        default: return static_cast<float>(byte()) - 20.0f + static_cast<float>(byte()) / 256.0f;
        }
    }

private:
    const uint8_t *data_;
    size_t size_;
    size_t pos_ = 0;
};

// Shared by miss and host through their user pointer, so it must outlive both runs of
// voridedezeFuzzOne.
struct World {
    int bars = 0;
    std::vector<float> series[5];
    int hostMode = 0;
};

// Handles names the context reports as missing: C, H, L, O and V copy the matching series, K
// becomes a one-value literal 3, T gets a string with length 6, and BAD asks for bars + 1 cells
// and leaves them unwritten; any other name returns 0.
int miss(void *user, FmlContext *, FmlArgument *arg, const char *name)
{
    const World &w = *static_cast<const World *>(user);
    static const char *const data[] = {"C", "H", "L", "O", "V"};
    for (int k = 0; k < 5; ++k) {
        if (std::strcmp(name, data[k]) == 0) {
            float *p = fml_argument_data(arg, w.bars);
            // With zero bars there is nothing to copy, so memcpy is skipped.
            if (w.bars > 0)
                std::memcpy(p, w.series[k].data(), sizeof(float) * static_cast<size_t>(w.bars));
            return 1;
        }
    }
    if (std::strcmp(name, "K") == 0) {
        fml_argument_literal(arg, 1);
        fml_argument_data(arg, 1)[0] = 3.0f;
        return 1;
    }
    if (std::strcmp(name, "T") == 0) {
        fml_argument_string(arg, "1A0001XYZ", 6);
        return 1;
    }
    if (std::strcmp(name, "BAD") == 0) {
        fml_argument_data(arg, w.bars + 1);
        return 1;
    }
    return 0;
}

// args[0] receives the result and the input is read from args[1] when argc is positive; hostMode
// modulo 5 picks the behaviour.
int host(void *user, int argc, FmlArgument *const *args)
{
    const World &w = *static_cast<const World *>(user);
    const float *in = argc > 0 ? fml_argument_data_number(args[1]) : nullptr;
    switch (w.hostMode % 5) {
    case 0:
        fml_argument_literal(args[0], 1);
        fml_argument_data(args[0], 1)[0] = in != nullptr ? in[0] : 1.0f;
        return 1;
    case 1: {
        // Mode 1 fills bars cells with their own indices, so bar 4 holds 4.0.
        float *out = fml_argument_data(args[0], w.bars);
        for (int i = 0; i < w.bars; ++i)
            out[i] = static_cast<float>(i);
        return 1;
    }
    case 2:
        fml_argument_string(args[0], "host", -1);
        return 1;
    case 3:
        // Mode 3 asks for three more cells than there are bars and leaves them unwritten; mode 4
        // returns 0.
        fml_argument_data(args[0], w.bars + 3);
        return 1;
    default:
        return 0;
    }
}

// Writes to a volatile cannot be dropped, so the reads in touch and readBack always happen.
volatile float sink;

// Reads every one of the bars cells so a buffer shorter than the data shows up under the
// sanitizers; a null pointer is skipped.
void touch(const float *p, int bars)
{
    if (p == nullptr)
        return;
    float s = 0.0f;
    for (int i = 0; i < bars; ++i)
        s += p[i] == FMLInvalidValue ? 0.0f : 1.0f;
    sink = s;
}

void readBack(FmlContext *ctx, int bars)
{
    // Walks every op in sequence and probes it with each accessor in turn; only the accessors that
    // return true have their buffers read.
    const int count = fml_ctx_op_count(ctx, -1);
    for (int i = 0; i < count; ++i) {
        int type = 0;
        FmlOp op = nullptr;
        fml_ctx_op_seq_get(ctx, i, &type, &op);
        FmlOpLine line{};
        if (fml_ctx_op_line(ctx, &line, op))
            touch(line.values, bars);
        FmlOpKLine k{};
        if (fml_ctx_op_k_line(ctx, &k, op)) {
            touch(k.high, bars);
            touch(k.open, bars);
            touch(k.low, bars);
            touch(k.close, bars);
        }
        FmlOpStick s{};
        if (fml_ctx_op_stick(ctx, &s, op)) {
            touch(s.price1, bars);
            touch(s.price2, bars);
            touch(s.condition, bars);
        }
        FmlOpNumber n{};
        if (fml_ctx_op_number(ctx, &n, op)) {
            touch(n.numbers, bars);
            touch(n.prices, bars);
        }
        FmlOpString str{};
        if (fml_ctx_op_string(ctx, &str, op)) {
            touch(str.prices, bars);
            sink = static_cast<float>(std::strlen(str.text));
        }
        FmlOpBand band{};
        if (fml_ctx_op_band(ctx, &band, op)) {
            touch(band.values1, bars);
            touch(band.values2, bars);
        }
        FmlOpIcon icon{};
        if (fml_ctx_op_icon(ctx, &icon, op))
            touch(icon.prices, bars);
        FmlOpLiteralNumber lit{};
        // The literal number accessor is called for every op but its result is not read.
        fml_ctx_op_literal_number(ctx, &lit, op);
        FmlOpFixString fix{};
        if (fml_ctx_op_fix_string(ctx, &fix, op))
            sink = static_cast<float>(std::strlen(fix.text));
        FmlOpRect rect{};
        if (fml_ctx_op_rect(ctx, &rect, op)) {
            touch(rect.condition, bars);
            touch(rect.span, bars);
            touch(rect.price1, bars);
            touch(rect.price2, bars);
        }
    }
    float max = -3.4028235e38f, min = 3.4028235e38f;
    // The range -3 to bars + 6 runs past both ends of the data; max and min start at the float
    // limits.
    fml_ctx_output_maxmin(ctx, -3, bars + 6, &max, &min);
    FmlOutputEntry entries[4];
    // With zero bars the index asked for is -1.
    const int filled = fml_ctx_output_selected_value(ctx, bars - 1, entries, 4);
    for (int i = 0; i < filled; ++i)
        sink = static_cast<float>(std::strlen(entries[i].name));
    // Reads back the assignment targets X and Y, the static parameter Z and three names that miss
    // answers.
    for (const char *name : {"X", "Y", "Z", "C", "T", "K"}) {
        FmlArgument *arg = fml_get_argument(ctx, name);
        const float *p = fml_argument_data_number(arg);
        touch(p, fml_argument_data_count(arg));
        if (const char *t = fml_argument_text(arg))
            sink = static_cast<float>(std::strlen(t));
    }
    sink = static_cast<float>(std::strlen(fml_ctx_error_text(ctx)));
}

}  // namespace

// Runs one input; returns 1 when the program ran.
int voridedezeFuzzOne(const uint8_t *data, size_t size)
{
    Reader in(data, size);
    World w;
    const uint8_t shape = in.byte();
    // A set high bit takes the next byte times 4, so 0x85 then 200 gives 800 bars; otherwise shape
    // 50 gives 2 bars.
    w.bars = (shape & 0x80) != 0 ? in.byte() * 4 : shape % 24;
    w.hostMode = in.byte();
    FmlVm *vm = fml_vm_create();
    // HOSTF is registered with w as its user data before the context is created.
    fml_vm_reg_fn(vm, &w, "HOSTF", host, 1);
    FmlContext *ctx = fml_ctx_create(vm);
    FmlArgument *param = fml_get_static_argument(ctx, "Z");
    fml_argument_literal(param, 1);
    fml_argument_data(param, 1)[0] = in.number();
    // At most 63 ops; the loop ends sooner once the input runs out.
    const int ops = in.byte() % 64;
    for (int i = 0; i < ops && !in.done(); ++i) {
        const int code = in.byte() % 8;
        FmlOpArg arg{};
        // The first field is 0 or 0x123456, the second 1.0, the third from -2 to 9.
        FmlAttributes attributes{in.byte() % 2 ? 0u : 0x123456u, 1.0f, static_cast<int32_t>(in.byte() % 12) - 2};
        if (code == FML_OP_PUSH_NUMBER) {
            arg.value.number = in.number();
        } else if (code == FML_OP_OUTPUT) {
            arg.value.type = in.byte() % 13;
            arg.name = kNames[in.byte() % kNameCount];
            arg.attributes = in.byte() % 2 ? &attributes : nullptr;
        } else {
            const uint8_t pick = in.byte();
            // A pick of 255 pushes a null text; any other byte indexes kNames.
            arg.value.text = pick == 255 ? nullptr : kNames[pick % kNameCount];
        }
        fml_ctx_op_code_push(ctx, code, &arg);
    }
    // The data comes last: long series run out of input and fill with
    // clean values, so long runs still meet a real program.
    for (auto &series : w.series) {
        series.resize(static_cast<size_t>(w.bars));
        // Three in four series are clean; with the input used up the byte is 0, so bar 2 holds 10
        // + 14 % 13 = 11 and clean cells stay within 10 to 22.
        const bool clean = (in.byte() & 3) != 0;
        for (int i = 0; i < w.bars; ++i)
            series[static_cast<size_t>(i)] = clean ? 10.0f + static_cast<float>((i * 7 + in.byte()) % 13) : in.number();
    }
    int ran = 0;
    // The same context runs twice, each round cleaned, sized and given the callback again, so
    // state left by a first run meets a second; only the second result is returned.
    for (int round = 0; round < 2; ++round) {
        fml_ctx_clean(ctx);
        fml_ctx_data_length(ctx, w.bars);
        fml_ctx_miss_callback(ctx, &w, miss);
        ran = fml_vm_run(vm, ctx);
        readBack(ctx, w.bars);
    }
    // The context is released before the VM that created it.
    fml_ctx_release(ctx);
    fml_vm_release(vm);
    return ran;
}

#ifndef VORIDEDEZE_FUZZ_NO_ENTRY
// Entry point for libFuzzer; it always returns 0, and defining VORIDEDEZE_FUZZ_NO_ENTRY leaves it
// out.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    voridedezeFuzzOne(data, size);
    return 0;
}
#endif
