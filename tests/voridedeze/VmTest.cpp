// The VM through the C interface: op-code programs, name resolution, host
// functions, raw cells, outputs and their records, reruns and bad input.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "EngineHarness.h"
#include "Reference.h"

using namespace voridedeze::fml;
using vdzref::Series;
using vdztest::EngineHarness;
using vdztest::INV;

namespace {

// One op as the formula builders of the application push it.
struct RawOp {
    // Op code for the push, normally one of the FML_OP_ constants; the bad-input cases also use a
    // raw value such as 9.
    int code;
    // Read by program only for FML_OP_PUSH_NUMBER.
    float number = 0.0f;
    // Read for every op code other than PUSH_NUMBER and OUTPUT: names, texts, called functions and
    // stored names all travel here.
    const char *text = nullptr;
    // Read only for FML_OP_OUTPUT, as the output type passed in the argument's value.
    int type = 0;
    // Passed as the argument's name for every op, so it stays null except on outputs.
    const char *name = nullptr;
    // Colour, thickness and style, in that order; sent only when withAttributes is set.
    FmlAttributes attributes{0, 1.0f, 0};
    bool withAttributes = false;
};

// Each builder fills code, number and text by position, so the 0 keeps the text in the third field
// and the number at zero.
RawOp push(const char *t) { return RawOp{FML_OP_PUSH_NAME, 0, t}; }
RawOp num(float v) { return RawOp{FML_OP_PUSH_NUMBER, v}; }
RawOp str(const char *t) { return RawOp{FML_OP_PUSH_TEXT, 0, t}; }
RawOp call(const char *t) { return RawOp{FML_OP_CALL, 0, t}; }
RawOp store(const char *t) { return RawOp{FML_OP_STORE, 0, t}; }
RawOp end() { return RawOp{FML_OP_END}; }
// The only builder that sets withAttributes, so output ops are the only ones that pass an
// attribute pointer. The default is colour 0, thickness 1 and style 0.
RawOp output(int type, const char *n, FmlAttributes a = {0, 1.0f, 0})
{
    RawOp op{FML_OP_OUTPUT};
    op.type = type;
    op.name = n;
    op.attributes = a;
    op.withAttributes = true;
    return op;
}

// Creates a context in vm and pushes the ops in order. A rejected push fails the test but the loop
// still goes on, so later ops are pushed too. The caller gets the context and either adopts it
// into a harness or releases it.
FmlContext *program(FmlVm *vm, const std::vector<RawOp> &ops)
{
    FmlContext *ctx = fml_ctx_create(vm);
    for (const RawOp &op : ops) {
        // Zero-initialised, so the members a code does not use stay zero or null.
        FmlOpArg arg{};
        // Only one member of value is set for each code: the number for number pushes, the type
        // for outputs and the text for everything else, END included.
        if (op.code == FML_OP_PUSH_NUMBER)
            arg.value.number = op.number;
        else if (op.code == FML_OP_OUTPUT)
            arg.value.type = op.type;
        else
            arg.value.text = op.text;
        arg.name = op.name;
        // Points into the caller's vector, so the pointer stays valid for the whole loop.
        arg.attributes = op.withAttributes ? &op.attributes : nullptr;
        // The push returns 1 when the context accepts the op.
        EXPECT_EQ(fml_ctx_op_code_push(ctx, op.code, &arg), 1);
    }
    return ctx;
}

// The op handles are sequence indexes cast to the handle type. The tests compare what
// fml_ctx_op_seq_get returns with handle(i), and they also build handles for the accessors this
// way.
FmlOp handle(int i) { return reinterpret_cast<FmlOp>(static_cast<uintptr_t>(i)); }

// memcpy reinterprets the bits without a float conversion, so NaN payloads and signs come back
// exactly as stored.
uint32_t bitsOf(float f)
{
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}
float fromBits(uint32_t b)
{
    float f;
    std::memcpy(&f, &b, sizeof f);
    return f;
}

}  // namespace

// The marker equals itself, so it is not a NaN. It is finite and differs from both float extremes,
// which lets plain == find bars with no value.
TEST(Vm, InvalidValueIsAFiniteMarker)
{
    EXPECT_EQ(FMLInvalidValue, FMLInvalidValue);
    EXPECT_TRUE(std::isfinite(FMLInvalidValue));
    EXPECT_NE(FMLInvalidValue, 3.4028235e38f);
    EXPECT_NE(FMLInvalidValue, -3.4028235e38f);
}

// The documented encoding of "UP : MA10 * 1.11", preceded by the statement
// that defines MA10.
TEST(Vm, RunsTheDocumentedOpSequence)
{
    EngineHarness h;
    // A 40-bar walk; line.head.bars must match this length.
    const Series c = vdztest::walk(40, 7);
    h.setSeries("C", c);
    // Two statements, each closed by END. Only the second carries an output op, right after the
    // store of UP.
    h.adopt(program(h.vm(), {push("C"), num(10), call("MA"), store("MA10"), end(),
                             push("MA10"), num(1.11f), call("*"), store("UP"),
                             output(0, "UP", {0x00ffff, 1.0f, 0}), end()}));
    ASSERT_TRUE(h.run()) << h.error();
    // Only UP has an output op, so the sequence holds one op.
    ASSERT_EQ(fml_ctx_op_count(h.ctx(), -1), 1);
    int type = -1;
    FmlOp op;
    ASSERT_EQ(fml_ctx_op_seq_get(h.ctx(), 0, &type, &op), 1);
    EXPECT_EQ(type, FML_OPTYPE_LINE);
    FmlOpLine line{};
    ASSERT_EQ(fml_ctx_op_line(h.ctx(), &line, op), 1);
    EXPECT_EQ(line.head.color, 0x00ffffu);
    EXPECT_EQ(line.head.thickness, 1.0f);
    EXPECT_EQ(line.head.bars, 40);
    const Series ma = vdzref::MA(c, 10);
    for (int i = 0; i < 40; ++i) {
        // Bars before the 10-bar window fills, 0 to 8, have no MA. They must stay INV instead of
        // being multiplied by 1.11.
        if (ma[i] == INV)
            EXPECT_EQ(line.values[i], INV);
        else
            EXPECT_NEAR(line.values[i], ma[i] * 1.11f, 1e-4f);
    }
    // MA10 is an internal variable: readable, not an output.
    EXPECT_EQ(h.result("MA10").size(), 40u);
}

// Variables, then parameters, then functions, then the miss callback,
// which is asked once per name and run; function names ignore case.
TEST(Vm, ResolvesNamesInOrder)
{
    EngineHarness h;
    h.setSeries("C", {1, 2, 3, 4});
    h.setSeries("N", {9, 9, 9, 9});  // shadowed by the parameter N
    // Lower-case "ma" and mixed-case "Ref" must resolve to library functions, so function lookup
    // ignores case.
    h.adopt(program(h.vm(), {push("C"), push("N"), call("ma"), store("X"), end(),
                             push("X"), push("C"), call("Ref"), store("Y"), end()}));
    // The parameter N is set as a literal of one value, 2. Parameters come before data, so MA uses
    // 2 and not the series of 9s.
    FmlArgument *n = fml_get_static_argument(h.ctx(), "N");
    fml_argument_literal(n, 1);
    fml_argument_data(n, 1)[0] = 2;
    ASSERT_TRUE(h.run()) << h.error();
    // MA(C, 2) over 1, 2, 3, 4: bar 0 has no full window, then (1+2)/2 = 1.5, 2.5 and 3.5.
    EXPECT_EQ(h.result("X"), (Series{INV, 1.5f, 2.5f, 3.5f}));
    // N is a parameter, X a variable and both calls functions, so C is the only miss. It is asked
    // once although it is pushed twice.
    EXPECT_EQ(h.missed(), (std::vector<std::string>{"C"}));
    // A stored name shadows data of the same name for the pushes after it.
    h.adopt(program(h.vm(), {push("C"), store("V"), end(), push("V"), num(1), call("+"), store("W"), end()}));
    // The data V is set after the program, yet W = C + 1 = 2..5 and not 101. The stored V wins for
    // the push after its store.
    h.setSeries("V", {100, 100, 100, 100});
    ASSERT_TRUE(h.run()) << h.error();
    EXPECT_EQ(h.result("W"), (Series{2, 3, 4, 5}));
}

namespace {

// User state handed to the host function through the registration pointer.
struct Dyna {
    float previousClose = 9.5f;
    int calls = 0;
};

// Host function: args[0] is the result slot and args[1..argc] hold the inputs. It returns 0 to
// fail the run and 1 to accept the result.
int dynaInfo(void *user, int argc, FmlArgument *const *args)
{
    auto *d = static_cast<Dyna *>(user);
    ++d->calls;
    // Accepts exactly one argument.
    if (argc != 1)
        return 0;
    // The input must be a number equal to 3; a null reading fails the call instead of being
    // dereferenced.
    const float *n = fml_argument_data_number(args[1]);
    if (n == nullptr || n[0] != 3.0f)
        return 0;
    // The result is a one-value literal holding previousClose.
    fml_argument_literal(args[0], 1);
    fml_argument_data(args[0], 1)[0] = d->previousClose;
    return 1;
}

}  // namespace

TEST(Vm, CallsHostFunctions)
{
    EngineHarness h;
    Dyna d;
    // Registers under DYNAINFO with the Dyna pointer and one argument; 1 means accepted.
    ASSERT_EQ(fml_vm_reg_fn(h.vm(), &d, "DYNAINFO", dynaInfo, 1), 1);
    h.setSeries("C", {10, 11, 12});
    voridedeze::ProgramBuilder b(h.vm());
    b.let("_CC", DYNAINFO(3));
    b.out("D", C - var("_CC"));
    h.adopt(b.take());
    ASSERT_TRUE(h.run()) << h.error();
    // A literal argument makes the host function run once per run, not once per bar.
    EXPECT_EQ(d.calls, 1);
    // A literal variable reads as one value per bar (the chart indexes it by bar).
    EXPECT_EQ(h.result("_CC"), (Series{9.5f, 9.5f, 9.5f}));
    // D = C - 9.5 bar by bar: 10 - 9.5 = 0.5, then 1.5 and 2.5.
    EXPECT_EQ(h.result("D"), (Series{0.5f, 1.5f, 2.5f}));

    voridedeze::ProgramBuilder failing(h.vm());
    // With 7 the host function returns 0, and the run fails with an error naming the function.
    failing.out("D", DYNAINFO(7));
    h.adopt(failing.take());
    EXPECT_FALSE(h.run());
    EXPECT_NE(h.error().find("DYNAINFO failed"), std::string::npos) << h.error();
}

// TIMESTAMP cells and the "_color" parameter carry raw 32-bit patterns,
// some of them NaN patterns: they must come back bit for bit.
TEST(Vm, CopiesRawCellsBitForBit)
{
    EngineHarness h;
    // Four raw patterns, including the NaN patterns the test comment mentions; each must come back
    // bit for bit.
    const std::vector<uint32_t> times = {1700000000u, 0xFFC00001u, 0x7F800001u, 0x80000000u};
    Series ts;
    for (uint32_t t : times)
        ts.push_back(fromBits(t));
    h.setSeries("TIMESTAMP", ts);
    h.setSeries("H", {1, 2, 3, 4});
    voridedeze::ProgramBuilder b(h.vm());
    b.let("_TS", TIMESTAMP);
    b.let("_OO", H);
    // REF by 1 shifts the patterns one bar, so bar 2 of _TP holds the pattern of bar 1 (checked
    // below).
    b.let("_TP", REF(TIMESTAMP, 1));
    h.adopt(b.take());
    // _color is set as a literal of one value whose bits are a raw pattern, and it is read back
    // below.
    FmlArgument *colour = fml_get_static_argument(h.ctx(), "_color");
    fml_argument_literal(colour, 1);
    fml_argument_data(colour, 1)[0] = fromBits(0xFF3D3DFFu);
    ASSERT_TRUE(h.run()) << h.error();
    const Series got = h.result("_TS");
    ASSERT_EQ(got.size(), times.size());
    for (size_t i = 0; i < times.size(); ++i)
        EXPECT_EQ(bitsOf(got[i]), times[i]) << i;
    EXPECT_EQ(bitsOf(h.result("_TP")[2]), times[1]);
    EXPECT_EQ(bitsOf(fml_argument_data_number(fml_get_static_argument(h.ctx(), "_color"))[0]), 0xFF3D3DFFu);
    // O was never set and no statement reads it, so the harness has nothing for it.
    EXPECT_EQ(h.result("O").size(), 0u);  // never asked for
    // Copying H into _OO leaves H unchanged.
    EXPECT_EQ(h.result("H"), (Series{1, 2, 3, 4}));
}

// Output types map onto operation types; each accessor fills its record.
TEST(Vm, MapsOutputsToDrawingOperations)
{
    EngineHarness h;
    h.setSeries("C", {10, 11, 12});
    h.setSeries("O", {9, 12, 12});
    h.setSeries("H", {11, 12, 13});
    h.setSeries("L", {8, 10, 11});
    voridedeze::ProgramBuilder b(h.vm());
    // A plain number output becomes a literal-number op carrying the given colour and the dotted
    // style.
    b.out(0, voridedeze::colour(0xff0000) | voridedeze::dotted());
    b.out(DRAWKLINE(H, O, L, C));
    // A NODRAW output is still recorded as a line op.
    b.out("P", C, voridedeze::nodraw());
    b.out(STICKLINE(C > O, 0, C, 0.4, 1), voridedeze::colour(0x3d3dff));
    b.out(DRAWNUMBER(C > O, H, C));
    b.out(DRAWTEXT(C > 10, L, text("B")));
    b.out(DRAWBAND(H, RGB(255, 0, 0), L, RGB(0, 255, 0)));
    b.out(DRAWICON(C >= 11, L, 3));
    b.out(DRAWTEXT_FIX(C > 11, 0.5, 0.25, 1, STRCAT(text("C="), CON2STR(C, 2))));
    b.out(DRAWRECT(C > 11, 1, H, L, 1));
    b.out("SEG", DRAWLINE(C == 10, L, C == 12, H, 0));
    h.adopt(b.take());
    ASSERT_TRUE(h.run()) << h.error();
    FmlContext *ctx = h.ctx();
    // One op per out call, in the same order. The plain output P and DRAWLINE both map to line
    // ops, hence the count of 2 below.
    const std::vector<int> expected = {FML_OPTYPE_LITERAL_NUMBER, FML_OPTYPE_K_LINE, FML_OPTYPE_LINE, FML_OPTYPE_STICK,
                                       FML_OPTYPE_NUMBER, FML_OPTYPE_STRING, FML_OPTYPE_BAND, FML_OPTYPE_ICON,
                                       FML_OPTYPE_FIX_STRING, FML_OPTYPE_RECT, FML_OPTYPE_LINE};
    ASSERT_EQ(fml_ctx_op_count(ctx, -1), static_cast<int>(expected.size()));
    EXPECT_EQ(fml_ctx_op_count(ctx, FML_OPTYPE_LINE), 2);
    for (size_t i = 0; i < expected.size(); ++i) {
        int type;
        FmlOp op;
        ASSERT_EQ(fml_ctx_op_seq_get(ctx, static_cast<int>(i), &type, &op), 1);
        EXPECT_EQ(type, expected[i]) << i;
        EXPECT_EQ(op, handle(static_cast<int>(i)));
    }
    FmlOpLiteralNumber zero{};
    // A null handle names the first op.
    ASSERT_EQ(fml_ctx_op_literal_number(ctx, &zero, nullptr), 1);  // null names the first op
    EXPECT_EQ(zero.value, 0.0f);
    EXPECT_EQ(zero.head.style, FML_STYLE_DOTTED);
    EXPECT_EQ(zero.head.color, 0xff0000u);
    FmlOpKLine k{};
    // The accessor returns 0 when the handle names an op of another kind.
    EXPECT_EQ(fml_ctx_op_k_line(ctx, &k, handle(0)), 0);  // wrong kind
    ASSERT_EQ(fml_ctx_op_k_line(ctx, &k, handle(1)), 1);
    EXPECT_EQ(k.high[2], 13.0f);
    EXPECT_EQ(k.low[0], 8.0f);
    // No colour was given, so the first default colour applies.
    EXPECT_EQ(k.head.color, voridedeze::kDefaultColours[0]);
    FmlOpStick s{};
    ASSERT_EQ(fml_ctx_op_stick(ctx, &s, handle(3)), 1);
    EXPECT_FLOAT_EQ(s.width, 0.4f);
    EXPECT_EQ(s.empty, 1.0f);
    EXPECT_EQ(s.price1[1], 0.0f);
    EXPECT_EQ(s.price2[1], 11.0f);
    // The condition is C > O: bar 0 has 10 > 9, giving 1, and bar 1 has 11 > 12, giving 0. price1
    // is the constant 0 and price2 is C, 11 at bar 1.
    EXPECT_EQ(s.condition[1], 0.0f);
    EXPECT_EQ(s.condition[0], 1.0f);
    FmlOpNumber num{};
    ASSERT_EQ(fml_ctx_op_number(ctx, &num, handle(4)), 1);
    // DRAWNUMBER takes prices from H only where C > O: bar 0 gives 11 and bar 1 gives INV. numbers
    // keeps C, 10 at bar 0.
    EXPECT_EQ(num.prices[0], 11.0f);
    EXPECT_EQ(num.prices[1], INV);
    EXPECT_EQ(num.numbers[0], 10.0f);
    FmlOpString str{};
    ASSERT_EQ(fml_ctx_op_string(ctx, &str, handle(5)), 1);
    EXPECT_STREQ(str.text, "B");
    // C > 10 fails at bar 0 (C = 10), so there is no price there. At bar 2 the price is L = 11.
    EXPECT_EQ(str.prices[0], INV);
    EXPECT_EQ(str.prices[2], 11.0f);
    FmlOpBand band{};
    ASSERT_EQ(fml_ctx_op_band(ctx, &band, handle(6)), 1);
    // Going by these expectations, RGB(255, 0, 0) packs red into the low byte, giving 0x0000ff.
    EXPECT_EQ(band.color1, 0x0000ffu);
    EXPECT_EQ(band.color2, 0x00ff00u);
    FmlOpIcon icon{};
    ASSERT_EQ(fml_ctx_op_icon(ctx, &icon, handle(7)), 1);
    EXPECT_EQ(icon.icon, 3);
    EXPECT_EQ(icon.prices[0], INV);
    FmlOpFixString fix{};
    ASSERT_EQ(fml_ctx_op_fix_string(ctx, &fix, handle(8)), 1);
    // C = 12 only at bar 2, the one bar where C > 11; CON2STR with 2 decimals gives "12.00".
    EXPECT_STREQ(fix.text, "C=12.00");
    EXPECT_FLOAT_EQ(fix.x, 0.5f);
    EXPECT_FLOAT_EQ(fix.y, 0.25f);
    EXPECT_EQ(fix.align, 1);
    FmlOpRect rect{};
    ASSERT_EQ(fml_ctx_op_rect(ctx, &rect, handle(9)), 1);
    EXPECT_EQ(rect.empty, 1);
    // C > 11 holds at bar 2, so condition[2] is 1.
    EXPECT_EQ(rect.condition[2], 1.0f);
    FmlOpLine seg{};
    ASSERT_EQ(fml_ctx_op_line(ctx, &seg, handle(10)), 1);
    // DRAWLINE runs from bar 0 (C == 10) at L = 8 to bar 2 (C == 12) at H = 13. Bar 1 lies
    // halfway, at 10.5.
    EXPECT_EQ(seg.values[0], 8.0f);
    EXPECT_EQ(seg.values[1], 10.5f);
    EXPECT_EQ(seg.values[2], 13.0f);
    // Eleven ops hold handles 0 to 10, so 11 is out of range for the accessors and for seq_get,
    // even with null outputs.
    EXPECT_EQ(fml_ctx_op_line(ctx, &seg, handle(11)), 0);
    EXPECT_EQ(fml_ctx_op_seq_get(ctx, 11, nullptr, nullptr), 0);
}

// The scale reads drawn outputs in the window only; NODRAW outputs show in
// titles but not in the scale.
TEST(Vm, WidensTheScaleOverDrawnOutputs)
{
    EngineHarness h;
    h.setSeries("C", {10, 20, 30, 40, 50});
    h.setSeries("V", {1000, 2000, 3000, 4000, 5000});
    // Three statements: P drawn, Q with NODRAW, and an unnamed 3 * C output with its own colour.
    FmlContext *ctx = program(h.vm(), {push("C"), store("P"), output(0, "P"), end(),
                                       push("V"), store("Q"), output(0, "Q", {0, 1.0f, FML_STYLE_NODRAW}), end(),
                                       push("C"), num(3), call("*"), store(""), output(0, "", {0x123456, 1, 0}), end()});
    h.adopt(ctx);
    ASSERT_TRUE(h.run()) << h.error();
    // Starts at the float extremes so the first values replace them.
    float max = -3.4028235e38f, min = 3.4028235e38f;
    // The window covers bars 1 and 2. P gives 20 and 30, 3 * C gives 60 and 90, and Q is left out
    // as NODRAW, so the range is 20 to 90.
    EXPECT_GT(fml_ctx_output_maxmin(ctx, 1, 2, &max, &min), 0);
    EXPECT_EQ(max, 90.0f);  // 3 * C at bar 2
    EXPECT_EQ(min, 20.0f);
    // Entries: the named outputs with their colours, default colours resolved.
    FmlOutputEntry entries[10];
    // At bar 3 only the named outputs P and Q count, NODRAW included; the unnamed output is left
    // out.
    ASSERT_EQ(fml_ctx_output_selected_value(ctx, 3, entries, 10), 2);
    EXPECT_STREQ(entries[0].name, "P");
    EXPECT_EQ(entries[0].value, 40.0f);
    // Default colours follow output order, so P takes index 0 and Q index 1.
    EXPECT_EQ(entries[0].color, voridedeze::kDefaultColours[0]);
    EXPECT_STREQ(entries[1].name, "Q");
    EXPECT_EQ(entries[1].value, 4000.0f);
    EXPECT_EQ(entries[1].color, voridedeze::kDefaultColours[1]);
    // The capacity caps the count of entries written.
    EXPECT_EQ(fml_ctx_output_selected_value(ctx, 3, entries, 1), 1);
    // A bar past the data still lists both outputs, each with the value INV.
    EXPECT_EQ(fml_ctx_output_selected_value(ctx, 99, entries, 10), 2);
    EXPECT_EQ(entries[0].value, INV);
    // Sticks count from zero.
    voridedeze::ProgramBuilder b(h.vm());
    b.out("VOLUME", V, voridedeze::volstick());
    h.adopt(b.take());
    ASSERT_TRUE(h.run()) << h.error();
    max = -3.4028235e38f;
    min = 3.4028235e38f;
    // Sticks are drawn from zero, so the minimum is 0 although V never drops below 1000.
    fml_ctx_output_maxmin(h.ctx(), 0, 5, &max, &min);
    EXPECT_EQ(min, 0.0f);
    EXPECT_EQ(max, 5000.0f);
}

// clean drops outputs and variables, keeps the program; a rerun on data of
// the same length reuses the buffers.
TEST(Vm, CleansAndRunsAgainWithoutNewBuffers)
{
    EngineHarness h;
    h.setSeries("C", vdztest::walk(100, 3));
    voridedeze::ProgramBuilder b(h.vm());
    b.out("A", MA(C, 5));
    b.out("B", EMA(C, 5) - MA(C, 10));
    h.adopt(b.take());
    ASSERT_TRUE(h.run()) << h.error();
    FmlOpLine first{};
    // Handle 1 is the line of output B.
    ASSERT_EQ(fml_ctx_op_line(h.ctx(), &first, handle(1)), 1);
    fml_ctx_clean(h.ctx());
    EXPECT_EQ(fml_ctx_op_count(h.ctx(), -1), 0);
    // After clean the outputs and the variables are gone, while the program stays for the next
    // run.
    EXPECT_EQ(fml_get_argument(h.ctx(), "A"), nullptr);
    h.setSeries("C", vdztest::walk(100, 4));
    ASSERT_TRUE(h.run()) << h.error();
    FmlOpLine second{};
    ASSERT_EQ(fml_ctx_op_line(h.ctx(), &second, handle(1)), 1);
    // Compares the value pointers: a rerun at the same length writes into the same buffer.
    EXPECT_EQ(first.values, second.values);
    EXPECT_EQ(h.result("A"), vdzref::MA(vdztest::walk(100, 4), 5));
    // Fewer bars, then more bars than ever: both run.
    h.setSeries("C", vdztest::walk(10, 4));
    ASSERT_TRUE(h.run()) << h.error();
    EXPECT_EQ(h.result("A").size(), 10u);
    h.setSeries("C", vdztest::walk(1000, 4));
    ASSERT_TRUE(h.run()) << h.error();
    EXPECT_EQ(h.result("A"), vdzref::MA(vdztest::walk(1000, 4), 5));
    h.setSeries("C", {});
    // An empty series still runs without error.
    EXPECT_TRUE(h.run()) << h.error();
}

TEST(Vm, RenamesOutputsForTheIndexCodes)
{
    for (const auto &[code, expected] : std::vector<std::pair<std::string, std::string>>{
             {"1A0001", "领先指数"}, {"399001", "领先指数"}, {"600000", "均价"}}) {
        EngineHarness h;
        h.setSeries("ZSTJJ", {1, 2});
        h.setText("CODE", code);
        voridedeze::ProgramBuilder b(h.vm());
        b.out("均价", ZSTJJ, voridedeze::colour(0x2480d9));
        // OPRENAME renames the output only when CODE matches one of the two codes; for any other
        // code the name stays.
        b.exec(OPRENAME(STRCMP(CODE, text("1A0001")) || STRCMP(CODE, text("399001")), text("均价"), text("领先指数")));
        h.adopt(b.take());
        ASSERT_TRUE(h.run()) << h.error();
        FmlOutputEntry e[4];
        ASSERT_EQ(fml_ctx_output_selected_value(h.ctx(), 1, e, 4), 1);
        EXPECT_EQ(std::string(e[0].name), expected);
        // The rename keeps the colour of the output.
        EXPECT_EQ(e[0].color, 0x2480d9u);
    }
}

namespace {

// reason is a substring the run's error text must contain; label names the case in the trace.
struct BadCase {
    const char *label;
    std::vector<RawOp> ops;
    const char *reason;
};

}  // namespace

// Bad programs and bad data fail the run with a readable reason, never a
// crash; a later good run clears the reason.
TEST(Vm, RejectsBadProgramsAndData)
{
    // Worked readings: MA with only C underflows the stack, and MA with three values leaves one
    // behind. SHORT holds 3 values against 5 bars, and EXTDLL3 names a slot with no plug-in
    // loaded.
    const std::vector<BadCase> cases = {
        {"unknown name", {push("NOPE"), store("X"), end()}, "unknown name 'NOPE'"},
        {"unknown op", {RawOp{9}}, "unknown op code 9"},
        {"unknown function", {push("C"), call("FOO"), store("X"), end()}, "unknown function 'FOO'"},
        {"stack underflow", {push("C"), call("MA"), store("X"), end()}, "stack underflow"},
        {"leftover", {push("C"), push("C"), store("X"), end()}, "left on the stack"},
        {"too many arguments", {push("C"), num(5), num(3), call("MA"), store("X"), end()}, "left on the stack"},
        {"unfinished statement", {push("C")}, "ends inside a statement"},
        {"negative N", {push("C"), num(-5), call("MA"), store("X"), end()}, "must not be negative"},
        {"text as series", {str("abc"), num(5), call("MA"), store("X"), end()}, "not a text"},
        {"series as number", {push("C"), push("C"), call("EMA"), store("X"), end()}, "must be a number, not a series"},
        {"number as text", {num(1), str("a"), call("STRCAT"), store("X"), end()}, "must be a text"},
        {"SMA weight", {push("C"), num(3), num(5), call("SMA"), store("X"), end()}, "M must lie"},
        {"NaN data", {push("BAD"), num(2), call("MA"), store("X"), end()}, "not finite"},
        {"NaN data as output", {push("BAD"), store("X"), output(0, "X"), end()}, "not finite"},
        {"infinite literal", {num(fromBits(0x7F800000u)), store("X"), end()}, "not finite"},
        {"short series", {push("SHORT"), num(2), call("MA"), store("X"), end()}, "holds 3 values for 5 bars"},
        {"output type mismatch", {push("C"), store("X"), output(2, "X"), end()}, "needs a drawing function"},
        {"unknown output type", {push("C"), store("X"), output(4, "X"), end()}, "unknown output type 4"},
        {"output without store", {push("C"), output(0, "X"), end()}, "output without"},
        {"store on empty stack", {store("X"), end()}, "empty stack"},
        {"text output", {str("a"), store("X"), output(0, "X"), end()}, "text cannot be an output"},
        {"drawing in arithmetic", {push("C"), push("C"), push("C"), push("C"), call("DRAWKLINE"), num(1), call("+"),
                                   store("X"), end()}, "drawing"},
        {"empty plug-in slot", {num(1), push("C"), push("C"), push("C"), call("EXTDLL3"), store("X"), end()},
         "no plug-in is loaded in slot 3"},
        {"LAST A < B", {push("C"), num(2), num(3), call("LAST"), store("X"), end()}, "must not be less"},
        {"ZIG bad K", {num(7), num(5), call("ZIG"), store("X"), end()}, "K must be"},
    };
    for (const BadCase &c : cases) {
        SCOPED_TRACE(c.label);
        EngineHarness h;
        h.setSeries("C", {1, 2, 3, 4, 5});
        h.setSeries("BAD", {1, 2, fromBits(0x7FC00000u), 4, 5});
        h.setBars(5);
        h.adopt(program(h.vm(), c.ops));
        h.setSeries("SHORT", {1, 2, 3});
        // The bar count is set to 5 again after SHORT, so that case fails on 3 values against 5
        // bars.
        h.setBars(5);
        EXPECT_FALSE(h.run());
        EXPECT_NE(h.error().find(c.reason), std::string::npos) << h.error();
        // rfind at position 0 checks that the error text starts with "op ".
        EXPECT_EQ(h.error().rfind("op ", 0), 0u) << h.error();
    }
    EngineHarness h;
    h.setSeries("C", {1, 2});
    // REF with -1 fails, which leaves an error text for clean to clear.
    h.adopt(program(h.vm(), {push("C"), num(-1), call("REF"), store("X"), end()}));
    EXPECT_FALSE(h.run());
    fml_ctx_clean(h.ctx());
    // Clean resets the error text to empty.
    EXPECT_STREQ(fml_ctx_error_text(h.ctx()), "");
}

TEST(Vm, RejectsOddCalls)
{
    FmlVm *vm = fml_vm_create();
    // A null context or a null vm makes the run return 0.
    EXPECT_EQ(fml_vm_run(vm, nullptr), 0);
    EXPECT_EQ(fml_vm_run(nullptr, nullptr), 0);
    EXPECT_EQ(fml_ctx_create(nullptr), nullptr);
    FmlContext *ctx = fml_ctx_create(vm);
    // A push without an argument is refused.
    EXPECT_EQ(fml_ctx_op_code_push(ctx, 1, nullptr), 0);
    EXPECT_EQ(fml_ctx_data_length(ctx, -1), 0);
    EXPECT_EQ(fml_argument_data(nullptr, 3), nullptr);
    // A negative length gives null.
    EXPECT_EQ(fml_argument_data(fml_get_static_argument(ctx, "M"), -4), nullptr);
    EXPECT_EQ(fml_get_argument(ctx, "X"), nullptr);
    EXPECT_EQ(fml_vm_reg_fn(vm, nullptr, "", dynaInfo, 1), 0);
    EXPECT_EQ(fml_vm_load_ext_dll(vm, "no-such-plugin.dll", 1), 0);
    // The library loads, but it is not a plug-in, so the call returns 0.
    EXPECT_EQ(fml_vm_load_ext_dll(vm, "libm.so.6", 1), 0);  // a library, but no plug-in
    EXPECT_EQ(fml_ctx_op_count(nullptr, -1), 0);
    float max = 0, min = 0;
    // Before any run there is nothing to scan, so maxmin returns 0.
    EXPECT_EQ(fml_ctx_output_maxmin(ctx, 0, 10, &max, &min), 0);
    FmlVm *other = fml_vm_create();
    // The context was made by vm, so running it on another vm returns 0.
    EXPECT_EQ(fml_vm_run(other, ctx), 0);  // a context belongs to its own vm
    fml_vm_release(other);
    // The context is released before the vm that created it.
    fml_ctx_release(ctx);
    fml_vm_release(vm);
}

// Declared with C linkage; the test expects it to return 0.
extern "C" int voridedeze_header_compiles_as_c(void);

TEST(Vm, HeaderCompilesAsC) { EXPECT_EQ(voridedeze_header_compiles_as_c(), 0); }

// A repeated pure call is served from the run's cache; whatever computes
// with the cached result must not write into it.
TEST(Vm, RepeatedCallsShareResultsSafely)
{
    EngineHarness h;
    const Series c = vdztest::walk(50, 9);
    h.setSeries("C", c);
    voridedeze::ProgramBuilder b(h.vm());
    // Three outputs share the same STD(C, 5) call. Writing into the cached result for B or D would
    // corrupt A.
    b.out("A", STD(C, 5));
    b.out("B", STD(C, 5) * 2 + 1);
    b.out("D", STD(C, 5) - STD(C, 5));
    h.adopt(b.take());
    ASSERT_TRUE(h.run()) << h.error();
    const Series a = h.result("A"), twice = h.result("B"), zero = h.result("D");
    const Series expected = vdzref::STD(c, 5);
    for (size_t i = 0; i < c.size(); ++i) {
        // Bars before the 5-bar window fills only check that A has no value.
        if (expected[i] == INV) {
            EXPECT_EQ(a[i], INV);
            continue;
        }
        EXPECT_NEAR(a[i], expected[i], 1e-4f);
        EXPECT_NEAR(twice[i], expected[i] * 2 + 1, 1e-4f);
        // Both operands are the same cached series, so the difference must be exactly 0 on each
        // valid bar.
        EXPECT_EQ(zero[i], 0.0f);
    }
}

namespace {

// Ignores its inputs and the user pointer and always returns the literal 7.
int constantSeven(void *, int, FmlArgument *const *args)
{
    fml_argument_literal(args[0], 1);
    fml_argument_data(args[0], 1)[0] = 7.0f;
    return 1;
}

}  // namespace

// Host functions come before the library, and a program extended after a
// run resolves its new names on the next run.
TEST(Vm, HostFunctionsShadowTheLibraryAndProgramsGrow)
{
    EngineHarness h;
    h.setSeries("C", {1, 2, 3});
    h.adopt(program(h.vm(), {push("C"), num(2), call("MA"), store("X"), end()}));
    ASSERT_TRUE(h.run()) << h.error();
    EXPECT_EQ(h.result("X"), (Series{INV, 1.5f, 2.5f}));
    // Registered after the first run, in lower case. The already-built program picks it up on the
    // next run, ahead of the library MA.
    ASSERT_EQ(fml_vm_reg_fn(h.vm(), nullptr, "ma", constantSeven, 2), 1);
    ASSERT_TRUE(h.run()) << h.error();
    EXPECT_EQ(h.result("X"), (Series{7, 7, 7}));
    FmlOpArg arg{};
    arg.value.text = "X";
    // Ops pushed onto a context that has already run extend its program. Y resolves X on the next
    // run; the push results are not checked.
    fml_ctx_op_code_push(h.ctx(), FML_OP_PUSH_NAME, &arg);
    arg.value.text = "Y";
    fml_ctx_op_code_push(h.ctx(), FML_OP_STORE, &arg);
    fml_ctx_op_code_push(h.ctx(), FML_OP_END, &arg);
    ASSERT_TRUE(h.run()) << h.error();
    EXPECT_EQ(h.result("Y"), (Series{7, 7, 7}));
}
