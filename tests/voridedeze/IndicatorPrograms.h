// Standard indicator programs written with the builder, as the application's
// formula builders write them; shared by the tests and the benchmarks.
#pragma once

#include "voridedeze_builder.hpp"

namespace vdztest {

using namespace voridedeze::fml;
using voridedeze::ProgramBuilder;

// Makes the named static argument a one-value literal and writes value into it; it needs the
// context from take(), because the arguments are looked up through that context.
inline void setParam(FmlContext *ctx, const char *name, float value)
{
    FmlArgument *arg = fml_get_static_argument(ctx, name);
    fml_argument_literal(arg, 1);
    fml_argument_data(arg, 1)[0] = value;
}

// The four lengths are variables M1 to M4, set to 5, 10, 20 and 60 after the build, so the program
// reads them as parameters rather than as constants.
inline FmlContext *buildMa(FmlVm *vm)
{
    ProgramBuilder b(vm);
    b.out("MA1", MA(C, var("M1")));
    b.out("MA2", MA(C, var("M2")));
    b.out("MA3", MA(C, var("M3")));
    b.out("MA4", MA(C, var("M4")));
    FmlContext *ctx = b.take();
    setParam(ctx, "M1", 5);
    setParam(ctx, "M2", 10);
    setParam(ctx, "M3", 20);
    setParam(ctx, "M4", 60);
    return ctx;
}

inline FmlContext *buildMacd(FmlVm *vm)
{
    ProgramBuilder b(vm);
    const Expr DIF = var("DIF"), DEA = var("DEA");
    // The first output is a bare 0, the zero line, with a colour and a dotted style of its own;
    // the colour test relies on it being coloured so that DIF, DEA and MACD take the first three
    // default colours.
    b.out(0, voridedeze::colour(0xff0000) | voridedeze::dotted());
    b.out("DIF", EMA(C, var("SHORT")) - EMA(C, var("LONG")));
    b.out("DEA", EMA(DIF, var("MID")));
    // MACD is twice DIF minus DEA, read back by name, and is drawn as colour sticks.
    b.out("MACD", (DIF - DEA) * 2, voridedeze::colorstick());
    FmlContext *ctx = b.take();
    setParam(ctx, "SHORT", 12);
    setParam(ctx, "MID", 9);
    setParam(ctx, "LONG", 26);
    return ctx;
}

inline FmlContext *buildKdj(FmlVm *vm)
{
    ProgramBuilder b(vm);
    const Expr N = var("N"), RSV = var("RSV"), K = var("K"), D = var("D");
    // RSV is a let, not an output: it places the close within the N-bar low-to-high range, scaled
    // to 0 to 100.
    b.let("RSV", (C - LLV(L, N)) / (HHV(H, N) - LLV(L, N)) * 100);
    b.out("K", SMA(RSV, var("M1"), 1));
    b.out("D", SMA(K, var("M2"), 1));
    // J = 3K − 2D, built from the K and D outputs by name.
    b.out("J", 3 * K - 2 * D);
    FmlContext *ctx = b.take();
    setParam(ctx, "N", 9);
    setParam(ctx, "M1", 3);
    setParam(ctx, "M2", 3);
    return ctx;
}

// BOLL draws the K-line bars under its bands; MBOLL is the same without them.
inline FmlContext *buildBollBands(FmlVm *vm, bool withBars)
{
    ProgramBuilder b(vm);
    const Expr M = var("M"), BOLL = var("BOLL");
    // With withBars set, the DRAWKLINE draw becomes the first output, ahead of the three bands.
    if (withBars)
        b.out(DRAWKLINE(H, O, L, C));
    b.out("BOLL", MA(C, M));
    b.out("UB", BOLL + 2 * STD(C, M));
    b.out("LB", BOLL - 2 * STD(C, M));
    FmlContext *ctx = b.take();
    setParam(ctx, "M", 26);
    return ctx;
}
inline FmlContext *buildBoll(FmlVm *vm) { return buildBollBands(vm, true); }
inline FmlContext *buildMboll(FmlVm *vm) { return buildBollBands(vm, false); }

inline FmlContext *buildRsi(FmlVm *vm)
{
    ProgramBuilder b(vm);
    const Expr LC = var("LC"), TMP1 = var("TMP1"), TMP2 = var("TMP2");
    // LC is the previous close; TMP1 keeps only upward moves, TMP2 the size of every move, so each
    // RSI line is smoothed up moves over smoothed total moves times 100.
    b.let("LC", REF(C, 1));
    b.let("TMP1", MAX(C - LC, 0));
    b.let("TMP2", ABS(C - LC));
    b.out("RSI1", SMA(TMP1, var("N1"), 1) / SMA(TMP2, var("N1"), 1) * 100);
    b.out("RSI2", SMA(TMP1, var("N2"), 1) / SMA(TMP2, var("N2"), 1) * 100);
    b.out("RSI3", SMA(TMP1, var("N3"), 1) / SMA(TMP2, var("N3"), 1) * 100);
    FmlContext *ctx = b.take();
    setParam(ctx, "N1", 6);
    setParam(ctx, "N2", 12);
    setParam(ctx, "N3", 24);
    return ctx;
}

}  // namespace vdztest
