/*
 * Builds the engine programs of the built-in indicators and of the chart's base series, and
 * registers them with their parameter lists and parameter texts. Each builder opens a
 * ProgramBuilder on the given VM, emits assignments and outputs, and returns the result through
 * finish. Parameters reach a program only by name: every var() that is not a let() or out() of the
 * same program (M1, SHORT, N and so on) is a parameter name given at registration. Helpers emit
 * the lines that several formulas share: the Bollinger lines, the stochastic K and D, and the
 * numbered moving averages.
 */
#include "formula/StandardFormulas.h"

#include <memory>
#include <string>
#include <vector>

#include "formula/FormulaService.h"
#include "formula/LocalFormula.h"
#include "voridedeze_builder.hpp"

// Each builder below is the program of one formula text, written with the
// engine's program builder: let() is "NAME := e", out() is "NAME : e".
// Outputs that name no colour take the default colours in order.

namespace formula {

namespace {

using namespace voridedeze;
using namespace voridedeze::fml;

// A builder that recorded an error yields null instead of a partial program.
FmlContext* finish(ProgramBuilder& b) { return b.ok() ? b.take() : nullptr; }

// ---- base series read by the chart (_TS, _OO, _CC) --------------------------

// Minute main series: price kept for the title, the price area, the average
// price line, renamed for the two leading index codes.
FmlContext* buildMLine(FmlVm* vm) {
    ProgramBuilder b(vm);
    // The default colours are not used here, so this output and every later one in this program
    // name their colours.
    b.out("分时价", H, colour(0xffffff) | nodraw());
    b.let("_TS", TIMESTAMP);
    b.let("_CC", DYNAINFO(3));
    // For minute bars _OO takes H. The candle builders take O instead.
    b.let("_OO", H);
    b.out(DRAWKLINE(H, O, L, C), style(-11));
    b.out("均价", ZSTJJ, colour(0x2480d9));
    b.exec(OPRENAME(STRCMP(CODE, text("1A0001")) || STRCMP(CODE, text("399001")), text("均价"), text("领先指数")));
    return finish(b);
}

// Minute series of an overlaid security, drawn in its overlay colour.
FmlContext* buildSMLine(FmlVm* vm) {
    ProgramBuilder b(vm);
    b.out("分时价", H, colour(0xffffff) | style(-8));
    // The overlay sets only _CC. It defines no _TS or _OO of its own.
    b.let("_CC", DYNAINFO(3));
    return finish(b);
}

// Shared by KLINE (FML_STYLE_PLAIN) and SKLINE (-9). Both set _TS and _OO before the candles, so
// the chart's base series are defined before the drawing output.
FmlContext* buildKLineWithStyle(FmlVm* vm, int32_t candleStyle) {
    ProgramBuilder b(vm);
    b.let("_TS", TIMESTAMP);
    b.let("_OO", O);
    b.out(DRAWKLINE(H, O, L, C), style(candleStyle));
    return finish(b);
}

FmlContext* buildKLine(FmlVm* vm) { return buildKLineWithStyle(vm, FML_STYLE_PLAIN); }

// Candles of an overlaid security, drawn in its overlay colour.
FmlContext* buildSKLine(FmlVm* vm) { return buildKLineWithStyle(vm, -9); }

// Minute volume ("MVOL", "分时成交"): sticks coloured by the price against
// the previous minute.
FmlContext* buildMinuteVolume(FmlVm* vm) {
    ProgramBuilder b(vm);
    const Expr PH = var("PH");
    b.out("V", V, colour(0x2480d9) | nodraw());
    // PH is the previous minute's H. The three sticks below test >, == and <, so on any minute
    // where both values compare, exactly one of them is drawn, spanning 0 to V.
    b.let("PH", REF(H, 1));
    b.out(STICKLINE(H > PH, 0, V, 0.4, 0), colour(0x3d3dff));
    b.out(STICKLINE(H == PH, 0, V, 0.4, 0), colour(0xffffff));
    b.out(STICKLINE(H < PH, 0, V, 0.4, 0), colour(0x51c30f));
    return finish(b);
}

// ---- sub-chart indicators ---------------------------------------------------

FmlContext* buildVol(FmlVm* vm) {
    ProgramBuilder b(vm);
    // An out() name can be read back through var(), as VOLUME is read by its two averages here and
    // DIF by DEA in MACD.
    const Expr VOLUME = var("VOLUME");
    b.out("VOLUME", V, volstick());
    b.out("MAVOL1", MA(VOLUME, var("M1")));
    b.out("MAVOL2", MA(VOLUME, var("M2")));
    return finish(b);
}

FmlContext* buildMacd(FmlVm* vm) {
    ProgramBuilder b(vm);
    const Expr DIF = var("DIF"), DEA = var("DEA");
    // An unnamed constant output is drawn first as the dotted zero line under DIF, DEA and MACD.
    b.out(Expr(0), colour(0xff0000) | dotted());
    b.out("DIF", EMA(C, var("SHORT")) - EMA(C, var("LONG")));
    b.out("DEA", EMA(DIF, var("MID")));
    b.out("MACD", (DIF - DEA) * 2, colorstick());
    return finish(b);
}

// Shared by BOLL, which draws candles first, and MBOLL, which overlays the main chart. UB and LB
// lie two standard deviations of C over M bars above and below BOLL.
void bollingerLines(ProgramBuilder& b) {
    const Expr BOLL = var("BOLL"), M = var("M");
    b.out("BOLL", MA(C, M));
    b.out("UB", BOLL + 2 * STD(C, M));
    b.out("LB", BOLL - 2 * STD(C, M));
}

FmlContext* buildBoll(FmlVm* vm) {
    ProgramBuilder b(vm);
    b.out(DRAWKLINE(H, O, L, C));
    bollingerLines(b);
    return finish(b);
}

void stochastic(ProgramBuilder& b, bool withJ) {
    const Expr N = var("N"), RSV = var("RSV"), K = var("K"), D = var("D");
    // RSV is where C sits in the N-bar range. For example, C=12, LLV=10 and HHV=15 give 2/5*100 =
    // 40.
    b.let("RSV", (C - LLV(L, N)) / (HHV(H, N) - LLV(L, N)) * 100);
    b.out("K", SMA(RSV, var("M1"), 1));
    b.out("D", SMA(K, var("M2"), 1));
    // J is only emitted for KDJ. For example, K=60 and D=50 give 3*60-2*50 = 80.
    if (withJ) b.out("J", 3 * K - 2 * D);
}

FmlContext* buildKd(FmlVm* vm) {
    ProgramBuilder b(vm);
    stochastic(b, false);
    return finish(b);
}

FmlContext* buildKdj(FmlVm* vm) {
    ProgramBuilder b(vm);
    stochastic(b, true);
    return finish(b);
}

FmlContext* buildRsi(FmlVm* vm) {
    ProgramBuilder b(vm);
    const Expr LC = var("LC"), TMP1 = var("TMP1"), TMP2 = var("TMP2");
    b.let("LC", REF(C, 1));
    // TMP1 keeps only rises and TMP2 keeps every change. A run of pure rises makes both averages
    // equal, so RSI reaches 100.
    b.let("TMP1", MAX(C - LC, 0));
    b.let("TMP2", ABS(C - LC));
    b.out("RSI1", SMA(TMP1, var("N1"), 1) / SMA(TMP2, var("N1"), 1) * 100);
    b.out("RSI2", SMA(TMP1, var("N2"), 1) / SMA(TMP2, var("N2"), 1) * 100);
    b.out("RSI3", SMA(TMP1, var("N3"), 1) / SMA(TMP2, var("N3"), 1) * 100);
    return finish(b);
}

FmlContext* buildWr(FmlVm* vm) {
    ProgramBuilder b(vm);
    const Expr N = var("N"), N1 = var("N1");
    // This is the distance of C below the N-bar high as a share of the range. HHV=15, LLV=10 and
    // C=12 give 100*3/5 = 60.
    b.out("WR1", 100 * (HHV(H, N) - C) / (HHV(H, N) - LLV(L, N)));
    b.out("WR2", 100 * (HHV(H, N1) - C) / (HHV(H, N1) - LLV(L, N1)));
    return finish(b);
}

FmlContext* buildBias(FmlVm* vm) {
    ProgramBuilder b(vm);
    const Expr N1 = var("N1"), N2 = var("N2"), N3 = var("N3");
    // BIAS is the percent distance of C from its average. C=11 with MA=10 gives 10.
    b.out("BIAS1", (C - MA(C, N1)) / MA(C, N1) * 100);
    b.out("BIAS2", (C - MA(C, N2)) / MA(C, N2) * 100);
    b.out("BIAS3", (C - MA(C, N3)) / MA(C, N3) * 100);
    return finish(b);
}

FmlContext* buildCci(FmlVm* vm) {
    ProgramBuilder b(vm);
    const Expr TYP = var("TYP"), N = var("N");
    b.let("TYP", (H + L + C) / 3);
    b.out("CCI", (TYP - MA(TYP, N)) / (0.015 * AVEDEV(TYP, N)));
    return finish(b);
}

FmlContext* buildDma(FmlVm* vm) {
    ProgramBuilder b(vm);
    const Expr DIF = var("DIF");
    b.out("DIF", MA(C, var("N1")) - MA(C, var("N2")));
    b.out("DIFMA", MA(DIF, var("M")));
    return finish(b);
}

FmlContext* buildBrar(FmlVm* vm) {
    ProgramBuilder b(vm);
    const Expr N = var("N");
    // BR sums how far highs rise above the previous close against how far lows fall below it. AR
    // does the same with the open.
    b.out("BR", SUM(MAX(0, H - REF(C, 1)), N) / SUM(MAX(0, REF(C, 1) - L), N) * 100);
    b.out("AR", SUM(H - O, N) / SUM(O - L, N) * 100);
    return finish(b);
}

FmlContext* buildPsy(FmlVm* vm) {
    ProgramBuilder b(vm);
    const Expr N = var("N"), PSY = var("PSY");
    // COUNT of up-closes over N, divided by N. Seven rises in N=12 bars give 58.33.
    b.out("PSY", COUNT(C > REF(C, 1), N) / N * 100);
    b.out("PSYMA", MA(PSY, var("M")));
    return finish(b);
}

// ---- main-chart overlays ----------------------------------------------------

void movingAverages(ProgramBuilder& b, int count) {
    // Line MAi reads parameter Mi, so count must equal the number of M parameters registered: 4
    // for MA and 10 for MA2.
    for (int i = 1; i <= count; ++i) {
        const std::string line = "MA" + std::to_string(i);
        const std::string days = "M" + std::to_string(i);
        b.out(line.c_str(), MA(C, var(days.c_str())));
    }
}

FmlContext* buildMa(FmlVm* vm) {
    ProgramBuilder b(vm);
    movingAverages(b, 4);
    return finish(b);
}

FmlContext* buildMa2(FmlVm* vm) {
    ProgramBuilder b(vm);
    movingAverages(b, 10);
    return finish(b);
}

FmlContext* buildMBoll(FmlVm* vm) {
    ProgramBuilder b(vm);
    bollingerLines(b);
    return finish(b);
}

FmlContext* buildBbi(FmlVm* vm) {
    ProgramBuilder b(vm);
    b.out("BBI", (MA(C, var("M1")) + MA(C, var("M2")) + MA(C, var("M3")) + MA(C, var("M4"))) / 4);
    return finish(b);
}

FmlContext* buildExpma(FmlVm* vm) {
    ProgramBuilder b(vm);
    b.out("EXP1", EMA(C, var("M1")));
    b.out("EXP2", EMA(C, var("M2")));
    return finish(b);
}

// ---- registration -----------------------------------------------------------

FormulaParam param(const char* name, float value, float min, float max) { return FormulaParam{name, value, min, max}; }

// "prefix{}suffix" numbered lines: lines("第", "条{}日移动平均线;", 4).
std::string numberedLines(const std::string& prefix, const std::string& suffix, int count) {
    // Lines are joined by CRLF with no trailing separator. numberedLines("第", "条{}日移动平均线;", 2)
    // gives "第1条{}日移动平均线;\r\n第2条{}日移动平均线;".
    std::string text;
    for (int i = 1; i <= count; ++i) {
        if (i > 1) text += "\r\n";
        text += prefix + std::to_string(i) + suffix;
    }
    return text;
}

// The same line is repeated count times, joined by CRLF. A count of 0 gives an empty string.
std::string repeatedLines(const std::string& line, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += (i > 0 ? "\r\n" : "") + line;
    return text;
}

std::vector<FormulaParam> movingAverageParams(int count) {
    // The table has ten entries, so count must not exceed 10.
    const float defaults[] = {5, 10, 20, 60, 120, 250, 0, 0, 0, 0};
    std::vector<FormulaParam> params;
    for (int i = 0; i < count; ++i) params.push_back(param(("M" + std::to_string(i + 1)).c_str(), defaults[i], 1, 9999));
    return params;
}

// Shared by MACD and DMA, while kKdText is shared by KD and KDJ. In every registration the number
// of "{}" slots equals the number of parameters.
const char* const kMacdText = "{}日快线移动平均;\r\n{}日慢线移动平均;\r\n{}日移动平均;";
const char* const kKdText = "天数:{}天;\r\n天数:{}天;\r\n天数:{}天;";

}  // namespace

// The order of the add calls is the order of registration in the registry.
void registerStandardFormulas(FormulaService& registry) {
    auto add = [&registry](uint32_t type, const char* name, std::string text, std::vector<FormulaParam> params,
                           LocalFormula::Builder builder) {
        registry.addFormula(std::make_shared<LocalFormula>(type, name, std::move(text), std::move(params), builder));
    };
    add(64, "MLINE", "", {}, buildMLine);
    add(64, "SMLINE", "", {}, buildSMLine);
    // The same builder is registered under two names with different type numbers.
    add(4, "分时成交", "", {}, buildMinuteVolume);
    add(64, "MVOL", "", {}, buildMinuteVolume);
    add(64, "KLINE", "", {}, buildKLine);
    add(64, "SKLINE", "", {}, buildSKLine);
    add(4, "VOL", "{}日移动平均;\r\n{}日移动平均;", {param("M1", 5, 2, 500), param("M2", 10, 2, 500)}, buildVol);
    add(4, "MACD", kMacdText, {param("SHORT", 12, 2, 200), param("MID", 9, 2, 200), param("LONG", 26, 2, 200)},
        buildMacd);
    add(8, "BOLL", "{}日布林线;", {param("M", 26, 2, 999)}, buildBoll);
    add(4, "KD", kKdText, {param("N", 9, 2, 90), param("M1", 3, 2, 30), param("M2", 3, 2, 30)}, buildKd);
    add(4, "KDJ", kKdText, {param("N", 9, 2, 90), param("M1", 3, 2, 30), param("M2", 3, 2, 30)}, buildKdj);
    add(4, "RSI", repeatedLines("{}日RSI[相对强弱];", 3),
        {param("N1", 6, 2, 120), param("N2", 12, 2, 250), param("N3", 24, 2, 500)}, buildRsi);
    add(4, "WR", "{}日威廉指标;\r\n{}日威廉指标;", {param("N", 10, 2, 100), param("N1", 6, 2, 100)}, buildWr);
    add(4, "BIAS", repeatedLines("{}日乖离率;", 3),
        {param("N1", 6, 2, 250), param("N2", 12, 2, 250), param("N3", 24, 2, 250)}, buildBias);
    add(4, "CCI", "天数:{}天;", {param("N", 14, 2, 100)}, buildCci);
    add(4, "DMA", kMacdText, {param("N1", 10, 2, 60), param("N2", 50, 2, 250), param("M", 10, 2, 100)}, buildDma);
    add(4, "BRAR", "{}日情绪指标", {param("N", 26, 2, 120)}, buildBrar);
    add(4, "PSY", "{}日心理线;\r\n{}日移动平均;", {param("N", 12, 2, 100), param("M", 6, 2, 100)}, buildPsy);
    std::string maText = numberedLines("第", "条{}日移动平均线;", 4);
    maText.pop_back();  // the fourth line of "MA" has no closing ";"
    add(1, "MA", maText, movingAverageParams(4), buildMa);
    add(1, "MA2", numberedLines("第", "条{}日移动平均线;", 10), movingAverageParams(10), buildMa2);
    add(1, "MBOLL", "{}日布林线;", {param("M", 26, 1, 9999)}, buildMBoll);
    add(1, "BBI", repeatedLines("天数:{}天;", 4),
        {param("M1", 3, 2, 100), param("M2", 6, 2, 100), param("M3", 12, 2, 100), param("M4", 24, 2, 100)}, buildBbi);
    add(1, "EXPMA", "{}日指数平均线;\r\n{}日指数平均线;", {param("M1", 12, 2, 500), param("M2", 50, 2, 500)},
        buildExpma);
}

}  // namespace formula
