#include "formula/ProprietaryFormulas.h"

#include <memory>
#include <string>
#include <vector>

#include "formula/FormulaService.h"
#include "formula/LocalFormula.h"
#include "voridedeze_builder.hpp"

// Each builder below is the program of one formula text, written with the
// engine's program builder: let() is "NAME := e", out() is "NAME : e",
// out(e) an unnamed output. Colours are 0x00BBGGRR; outputs that name none
// take the default colours in order.

namespace formula {

namespace {

using namespace voridedeze;
using namespace voridedeze::fml;

FmlContext* finish(ProgramBuilder& b) { return b.ok() ? b.take() : nullptr; }

const uint32_t kRed = 0x0000ff;
const uint32_t kGreen = 0x00ff00;
const uint32_t kYellow = 0x00ffff;
const uint32_t kCyan = 0xffff00;
const uint32_t kMagenta = 0xff00ff;
const uint32_t kWhite = 0xffffff;
const uint32_t kGrey = 0x808080;
const uint32_t kRising = 0x3d3dff;   // #FF3D3D
const uint32_t kFalling = 0x51c30f;  // #0FC351
const uint32_t kGold = 0x00d7ff;     // #FFD700
const uint32_t kSilver = 0xc0c0c0;
const uint32_t kOrange = 0x0066ff;   // #FF6600

const int kBuyIcon = 1;
const int kSellIcon = 2;

// Candle drawn with sticks in one colour: a wick and a body (hollow when
// `hollow`).
void candles(ProgramBuilder& b, const Expr& when, uint32_t bgr, bool hollow) {
    b.out(STICKLINE(when, H, L, 0, 0), colour(bgr));
    b.out(STICKLINE(when, O, C, 0.8, hollow ? 1 : 0), colour(bgr));
}

// 资金动向: the turnover share bought and sold over ten days on heavy-volume bars (institutions) and on the others (retail).
FmlContext* buildZjdx(FmlVm* vm) {
    ProgramBuilder b(vm);
    const Expr MF = var("MF"), POS = var("POS"), BIG = var("BIG"), TOTAL = var("TOTAL");
    const Expr BUY = var("机构买"), SELL = var("机构卖"), STRONG = var("强势"), PULL = var("拉升");
    b.let("MF", (H + L + C) / 3 * V);
    b.let("POS", IF(H > L, (2 * C - H - L) / (H - L), 0));  // close location, -1 .. 1
    b.let("BIG", V > MA(V, 20) * 1.5);
    b.let("TOTAL", SUM(MF, 10));
    b.out("机构买", SUM(IF(BIG && POS > 0, MF * POS, 0), 10) / TOTAL * 100, colour(kRising) | thickness(4));
    b.out("机构卖", SUM(IF(BIG && POS < 0, -(MF * POS), 0), 10) / TOTAL * 100, colour(kFalling) | thickness(4));
    b.out("散户买", SUM(IF(!BIG && POS > 0, MF * POS, 0), 10) / TOTAL * 100, colour(kYellow));
    b.out("散户卖", SUM(IF(!BIG && POS < 0, -(MF * POS), 0), 10) / TOTAL * 100, colour(kMagenta));
    b.out("强势", EMA(BUY - SELL, 5), colour(kWhite));
    b.out("拉升", FILTER(CROSS(BUY, SELL) && STRONG > 0 && C > REF(C, 1), 5), nodraw());
    b.out("XG", PULL && BETWEEN(C / REF(C, 1), 1.02, 1.10), nodraw());
    b.out(STICKLINE(BUY >= SELL, 0, BUY - SELL, 0.6, 0), colour(kRising));
    b.out(STICKLINE(BUY < SELL, 0, BUY - SELL, 0.6, 0), colour(kFalling));
    b.out(DRAWICON(PULL, STRONG, kBuyIcon));
    b.out(DRAWICON(var("XG"), BUY, kBuyIcon));
    b.out(DRAWTEXT_FIX(1, 0.01, 0.08, 0, STRCAT(text("机构净买:"), CON2STR(BUY - SELL, 2))), colour(kWhite));
    b.out(DRAWTEXT_FIX(BARSCOUNT(C) < 60, 0.5, 0.08, 0, text("数据不足60日,仅供参考")), colour(kYellow));
    return finish(b);
}

// 分时决策: change from the previous close against its 20-bar EMA; buy or sell where it breaks back after five bars on the other side.
FmlContext* buildFsjc(FmlVm* vm) {
    ProgramBuilder b(vm);
    const Expr ZS = var("ZS"), ZF = var("涨幅"), AVG = var("均线"), BUY = var("买"), SELL = var("卖");
    b.let("ZS", DYNAINFO(3));
    b.out("涨幅", (C - ZS) / ZS * 100, colour(kWhite));
    b.out("均线", EMA(ZF, 20), colour(kYellow));
    b.out(DRAWBAND(ZF, RGB(255, 61, 61), AVG, RGB(15, 195, 81)));
    b.out(STICKLINE(ZF >= 0, 0, ZF, 0.3, 0), colour(kRising));
    b.out(STICKLINE(ZF < 0, 0, ZF, 0.3, 0), colour(kFalling));
    b.let("买", FILTER(LAST(ZF < AVG, 5, 1) && ZF > AVG, 10));
    b.let("卖", FILTER(LAST(ZF > AVG, 5, 1) && ZF < AVG, 10));
    b.out(DRAWICON(BUY, ZF, kBuyIcon));
    b.out(DRAWICON(SELL, ZF, kSellIcon));
    b.out(DRAWTEXT(BUY, ZF, text("买")), colour(kRising));
    b.out(DRAWTEXT(SELL, ZF, text("卖")), colour(kFalling));
    return finish(b);
}

// 龙禅: Chan-theory strokes and segments from the slot-3 plug-in, drawn bottom to top (H) and top to bottom (L).
FmlContext* buildLc(FmlVm* vm) {
    ProgramBuilder b(vm);
    const Expr STROKE = var("笔"), SEGMENT = var("段");
    b.let("笔", EXTDLL3(1, H, L, C));
    b.let("段", EXTDLL3(2, H, L, C));
    b.out("大笔H", DRAWLINE(STROKE == -1, L, STROKE == 1, H, 0), colour(kRising));
    b.out("大笔L", DRAWLINE(STROKE == 1, H, STROKE == -1, L, 0), colour(kFalling));
    b.out("线段H", DRAWLINE(SEGMENT == -1, L, SEGMENT == 1, H, 0), colour(kYellow) | thickness(2));
    b.out("线段L", DRAWLINE(SEGMENT == 1, H, SEGMENT == -1, L, 0), colour(kCyan) | thickness(2));
    return finish(b);
}

// 主升浪通道: a 20-day EMA channel two standard deviations wide; candles red while the close rides a rising centre.
FmlContext* buildZsltd(FmlVm* vm) {
    ProgramBuilder b(vm);
    const Expr MID = var("MID"), W = var("W"), UP = var("主升");
    b.let("MID", EMA(C, 20));
    b.let("W", INTPART(STD(C, 20) * 2 * 100 + 0.5) / 100);
    b.out("UPBAND", MID + W, colour(kRising));
    b.out("DNBAND", MID - W, colour(kFalling));
    b.let("主升", C > MID && MID > REF(MID, 1));
    candles(b, UP, kRising, false);
    candles(b, !UP, kCyan, true);
    return finish(b);
}

// 大爆炸: breakouts over the 20-day high on double volume, their lows joined into support (EXT), stop-loss 3% under the latest.
FmlContext* buildDbz(FmlVm* vm) {
    ProgramBuilder b(vm);
    const Expr FIRE = var("起爆"), SETUP = var("蓄势"), STOP = var("止损价");
    b.let("起爆", FILTER(C > REF(HHV(H, 20), 1) && V > REF(MA(V, 5), 1) * 2, 10));
    b.let("蓄势", BACKSET(FIRE, 5));
    b.out("EXT", DRAWLINE(FIRE, L, FIRE, L, 1), colour(kYellow));
    b.out("止损价", VALUEWHEN(FIRE, L) * 0.97, colour(kMagenta) | dotted());
    b.out(STICKLINE(SETUP, H, L, 0, 0), colour(kYellow));
    b.out(STICKLINE(SETUP, O, C, 0.8, 1), colour(kYellow));
    b.out(DRAWTEXT(FIRE, L * 0.98, text("起爆")), colour(kYellow));
    b.out(DRAWTEXT_FIX(1, 0.01, 0.06, 0, STRCAT(text("止损价:"), CON2STR(STOP, 2))), colour(kMagenta));
    return finish(b);
}

// ENE轨道线: an envelope 11% above and 9% below the 10-day average, and its middle.
FmlContext* buildEnegdx(FmlVm* vm) {
    ProgramBuilder b(vm);
    const Expr MA10 = var("MA10"), UP = var("UP"), DN = var("DN");
    b.let("MA10", MA(C, 10));
    b.out("UP", MA10 * 1.11);
    b.out("DN", MA10 * 0.91, colour(0x00ffff));
    b.out("MID", (UP + DN) / 2, colour(0x0000ff));
    return finish(b);
}

// 操盘决策: volume-weighted holding costs of 3, 10, 30 and 60 days; candles red while they stack bullishly, green when bearish.
FmlContext* buildCpjc(FmlVm* vm) {
    ProgramBuilder b(vm);
    const Expr S0 = var("超短期"), S1 = var("短期"), S2 = var("中期"), S3 = var("长期");
    const Expr BULL = var("多"), BEAR = var("空");
    auto cost = [](int days) { return DMA(C, MAX(V / SUM(V, days), 0.01)); };
    b.out("超短期", cost(3), colour(kWhite));
    b.out("短期", cost(10), colour(kYellow));
    b.out("中期", cost(30), colour(kMagenta));
    b.out("长期", cost(60), colour(kGreen));
    b.let("多", S0 > S1 && S1 > S2 && C > S3);
    b.let("空", S0 < S1 && S1 < S2);
    candles(b, BULL, kRising, false);
    candles(b, BEAR, kFalling, false);
    candles(b, !BULL && !BEAR, kWhite, true);
    return finish(b);
}

// The formula text spells these in lower case; the engine finds functions
// without regard to case.
Expr ref(const Expr& x, const Expr& n) { return Expr::call("ref", {x, n}); }
Expr max(const Expr& a, const Expr& b) { return Expr::call("max", {a, b}); }
Expr sma(const Expr& x, const Expr& n, const Expr& m) { return Expr::call("sma", {x, n, m}); }
Expr abs(const Expr& x) { return Expr::call("abs", {x}); }
Expr ma(const Expr& x, const Expr& n) { return Expr::call("ma", {x, n}); }

// 强者恒强: a 144-day RSI averaged over 13 days against 50; above it long-term buyers dominate.
FmlContext* buildQzhq(FmlVm* vm) {
    ProgramBuilder b(vm);
    const Expr LC = var("LC"), RSI = var("RSI");
    b.let("LC", ref(C, 1));
    b.let("RSI", sma(max(C - LC, 0), 144, 1) / sma(abs(C - LC), 144, 1) * 100);
    b.out("RSIMA", ma(RSI, 13));
    b.out("BBB", Expr(50));
    return finish(b);
}

// 黄金交叉点: 9-day KD crosses, golden (K over D under 30, MM) and dead (D over K above 70, NN), once per five days.
FmlContext* buildHjjcd(FmlVm* vm) {
    ProgramBuilder b(vm);
    const Expr RSV = var("RSV"), K = var("K"), D = var("D"), GOLD = var("金叉"), DEAD = var("死叉");
    b.let("RSV", (C - LLV(L, 9)) / (HHV(H, 9) - LLV(L, 9)) * 100);
    b.out("K", SMA(RSV, 3, 1), colour(kWhite));
    b.out("D", SMA(K, 3, 1), colour(kYellow));
    b.let("金叉", FILTER(CROSS(K, D) && D < 30, 5));
    b.let("死叉", FILTER(CROSS(D, K) && D > 70, 5));
    b.out("MM", IF(GOLD, D, DRAWNULL), colour(kRed) | circledot());
    b.out("NN", IF(DEAD, D, DRAWNULL), colour(kGreen) | circledot());
    b.out(DRAWTEXT(GOLD, D, text("金叉")), colour(kRed));
    b.out(DRAWTEXT(DEAD, D, text("死叉")), colour(kGreen));
    return finish(b);
}

// 新量: volume in whole lots, yellow above twice the previous 5-day average (EXT), with a red/green expansion band.
FmlContext* buildXl(FmlVm* vm) {
    ProgramBuilder b(vm);
    const Expr VVOL = var("VVOL"), EXT = var("EXT");
    b.out("VVOL", (V - MOD(V, 100)) / 100, colour(kWhite) | nodraw());
    b.out("EXT", REF(MA(VVOL, 5), 1) * 2, colour(kMagenta) | dotted());
    b.out(STICKLINE(C >= O, 0, VVOL, 0.8, 1), colour(kRising));
    b.out(STICKLINE(C < O, 0, VVOL, 0.8, 0), colour(kFalling));
    b.out(STICKLINE(VVOL > EXT, 0, VVOL, 0.8, 0), colour(kYellow));
    b.out(DRAWBAND(MA(VVOL, 5), RGB(255, 61, 61), MA(VVOL, 20), RGB(15, 195, 81)));
    return finish(b);
}

// 潜龙出海: the first close above the 89-day line after 60 bars beneath it, the 23-day line rising, with the slot-1 trend line.
FmlContext* buildQlch(FmlVm* vm) {
    ProgramBuilder b(vm);
    const Expr MA23 = var("MA23"), MA89 = var("MA89"), ABOVE = var("上方");
    b.out("MA23", MA(C, 23), colour(kWhite));
    b.out("MA89", MA(C, 89), colour(kYellow));
    b.out("龙线", EXTDLL1(1, C, H, L), colour(kMagenta) | thickness(2));
    b.let("上方", C > MA89);
    b.let("出海", ABOVE && BARSSINCEN(ABOVE, 60) == 0 && COUNT(MA89 > 0, 60) == 60 && MA23 > REF(MA23, 1));
    candles(b, var("出海"), kRed, false);
    return finish(b);
}

// 短金长银: candles with the 89-day gold and 144-day silver lines, bodies gold in the strong phase and silver in the weak one.
FmlContext* buildDjcy(FmlVm* vm) {
    ProgramBuilder b(vm);
    const Expr MA89 = var("MA89"), MA144 = var("MA144");
    b.out(DRAWKLINE(H, O, L, C));
    b.out("MA89", MA(C, 89), colour(kGold));
    b.out("MA144", MA(C, 144), colour(kSilver));
    b.out(STICKLINE(C > MA89 && MA89 > MA144, O, C, 0.8, 0), colour(kGold));
    b.out(STICKLINE(C < MA144, O, C, 0.8, 1), colour(kSilver));
    b.out(DRAWTEXT(CROSS(MA89, MA144), MA144, text("金叉")), colour(kGold));
    return finish(b);
}

// BS决策: *B under each bottom and *S over each top of an 8% zig-zag of closes (the last leg may still move).
FmlContext* buildBsjc(FmlVm* vm) {
    ProgramBuilder b(vm);
    const Expr Z = var("Z"), TURN_UP = var("转升"), TURN_DOWN = var("转降");
    b.let("Z", ZIG(3, 8));
    b.let("转升", Z > REF(Z, 1) && REF(Z, 1) < REF(Z, 2));
    b.let("转降", Z < REF(Z, 1) && REF(Z, 1) > REF(Z, 2));
    // The turn shows one bar after the extreme: BACKSET reaches back to it.
    b.out(DRAWTEXT(BACKSET(TURN_UP, 2) && !TURN_UP, L * 0.98, text("*B")), colour(kRising));
    b.out(DRAWTEXT(BACKSET(TURN_DOWN, 2) && !TURN_DOWN, H * 1.02, text("*S")), colour(kFalling));
    return finish(b);
}

// 短金长银副图: volume, coloured gold and silver by the phases of 短金长银.
FmlContext* buildDjcyft(FmlVm* vm) {
    ProgramBuilder b(vm);
    const Expr MA89 = var("MA89"), MA144 = var("MA144");
    b.out("VOLUME", V, volstick());
    b.let("MA89", MA(C, 89));
    b.let("MA144", MA(C, 144));
    b.out(STICKLINE(C > MA89 && MA89 > MA144, 0, V, 0.8, 0), colour(kGold));
    b.out(STICKLINE(C < MA144, 0, V, 0.8, 1), colour(kSilver));
    return finish(b);
}

// 泽岐标: candles with an M-day average and the slot-1 trend line; arrows where the close crosses the average, prices at 20-day extremes.
FmlContext* buildZeq(FmlVm* vm) {
    ProgramBuilder b(vm);
    const Expr MA1 = var("MA1"), TOP = var("顶"), BOTTOM = var("底");
    b.out(DRAWKLINE(H, O, L, C));
    b.out("MA1", MA(C, var("M")), colour(kYellow));
    b.out("趋势线", EXTDLL1(1, C, H, L), colour(kMagenta));
    b.let("顶", FILTER(H == HHV(H, 20), 10));
    b.let("底", FILTER(L == LLV(L, 20), 10));
    b.out(DRAWNUMBER(TOP, H, H), colour(kRising));
    b.out(DRAWNUMBER(BOTTOM, L, L), colour(kFalling));
    b.out(DRAWICON(CROSS(C, MA1), L, kBuyIcon));
    b.out(DRAWICON(CROSS(MA1, C), H, kSellIcon));
    return finish(b);
}

// 多空分界: the mean of the 7- and 10-day averages, green while the close is at or under the 10-day average, red above.
FmlContext* buildDkfj(FmlVm* vm) {
    ProgramBuilder b(vm);
    const Expr HA = var("HA");
    b.let("HA", (MA(C, 10) + MA(C, 7)) / 2);
    b.out(IF(C <= MA(C, 10), HA, DRAWNULL), colour(0x00ff00) | thickness(3));
    b.out(IF(C > MA(C, 10), HA, DRAWNULL), colour(0x0000ff) | thickness(3));
    b.out("多空分界", HA, nodraw());
    b.out("分界差", C - HA, nodraw());
    return finish(b);
}

// 泽岐标副图: candles in M-day Bollinger bands with the buy and sell marks of the slot-1 band signal.
FmlContext* buildZeqft(FmlVm* vm) {
    ProgramBuilder b(vm);
    const Expr BOLL = var("BOLL"), M = var("M"), SIGNAL = var("信号");
    b.out(DRAWKLINE(H, O, L, C));
    b.out("BOLL", MA(C, M));
    b.out("UB", BOLL + 2 * STD(C, M));
    b.out("LB", BOLL - 2 * STD(C, M));
    b.let("信号", EXTDLL1(2, C, var("UB"), var("LB")));
    b.out(DRAWICON(SIGNAL == 1, L, kBuyIcon));
    b.out(DRAWICON(SIGNAL == -1, H, kSellIcon));
    return finish(b);
}

// 缠论MACD: MACD with the area of the current leg, fading bars, long crosses and divergences at the latest of each cluster.
FmlContext* buildClmacd(FmlVm* vm) {
    ProgramBuilder b(vm);
    const Expr DIF = var("DIF"), DEF = var("DEF"), MACD = var("MACD");
    const Expr TOP = var("顶背离"), BOTTOM = var("底背离");
    b.out("DIF", EMA(C, 12) - EMA(C, 26), colour(kWhite));
    b.out("DEF", EMA(DIF, 9), colour(kYellow));
    b.out("MACD", (DIF - DEF) * 2, colorstick());
    b.out("累计面积", SUM(MACD, BARSLAST(CROSS(DIF, DEF) || CROSS(DEF, DIF)) + 1), colour(kMagenta) | nodraw());
    b.out(STICKLINE(MACD > 0 && MACD < REF(MACD, 1), 0, MACD, 0.6, 1), colour(kYellow));
    b.out(STICKLINE(MACD < 0 && MACD > REF(MACD, 1), 0, MACD, 0.6, 1), colour(kCyan));
    b.out(DRAWICON(LONGCROSS(DIF, DEF, 10), DEF, kBuyIcon));
    b.out(DRAWICON(LONGCROSS(DEF, DIF, 10), DEF, kSellIcon));
    b.let("顶背离", FILTERX(C >= HHV(C, 30) && DIF < REF(HHV(DIF, 30), 1) && MACD > 0, 10));
    b.let("底背离", FILTERX(C <= LLV(C, 30) && DIF > REF(LLV(DIF, 30), 1) && MACD < 0, 10));
    b.out(DRAWTEXT(TOP, DIF, text("顶背离")), colour(kFalling));
    b.out(DRAWTEXT(BOTTOM, DIF, text("底背离")), colour(kRising));
    return finish(b);
}

// 吻: short and long EMA groups as percent off the 89-day EMA; SS, their gap, "kisses" zero where the groups meet.
FmlContext* buildWen(FmlVm* vm) {
    ProgramBuilder b(vm);
    const Expr BASE = var("BASE"), SS = var("SS"), XX = var("XX");
    auto offBase = [&BASE](int days) { return (EMA(C, days) / BASE - 1) * 100; };
    b.let("BASE", EMA(C, 89));
    b.out("J", offBase(3), colour(kRed));
    b.out("HH", offBase(5), colour(0x0080ff));
    b.out("JJ", offBase(8), colour(kYellow));
    b.out("Q", offBase(21), colour(kCyan));
    b.out("MM", offBase(34), colour(0xff8000));
    b.out("RR", offBase(55), colour(kMagenta));
    b.out("SS", (var("J") + var("HH") + var("JJ")) / 3 - (var("Q") + var("MM") + var("RR")) / 3, colour(kWhite));
    b.out("XX", EMA(SS, 9), colour(kGreen));
    b.out("PP", (SS - XX) * 2, colorstick());
    return finish(b);
}

// 步步高升: a position of 0-3 thirds (close over fast EMA, fast over slow, slow rising); BUYPOSITION3/SELLPOSITION3 the thirds to add or cut.
FmlContext* buildStepUp(FmlVm* vm, int fastDays, int slowDays) {
    ProgramBuilder b(vm);
    const Expr FAST = var("快线"), SLOW = var("慢线"), HELD = var("仓位");
    const Expr BUY = var("BUYPOSITION3"), SELL = var("SELLPOSITION3");
    b.let("快线", EMA(C, fastDays));
    b.let("慢线", EMA(C, slowDays));
    b.let("仓位", (C > FAST) + (FAST > SLOW) + (SLOW > REF(SLOW, 1)));
    b.out("BUYPOSITION3", MAX(HELD - REF(HELD, 1), 0), colour(kRising) | nodraw());
    b.out("SELLPOSITION3", MAX(REF(HELD, 1) - HELD, 0), colour(kFalling) | nodraw());
    b.out(STICKLINE(1, 0, HELD, 0.8, 1), colour(kGrey));
    b.out(STICKLINE(BUY > 0, REF(HELD, 1), HELD, 0.8, 0), colour(kRising));
    b.out(STICKLINE(SELL > 0, HELD, REF(HELD, 1), 0.8, 0), colour(kFalling));
    b.out(DRAWICON(HELD == 3 && REF(HELD, 1) < 3, 3, kBuyIcon));
    b.out(DRAWICON(HELD == 0 && REF(HELD, 1) > 0, 0, kSellIcon));
    return finish(b);
}

// 步步高升消费: 步步高升 on 20- and 60-day lines, for slow-trending consumer stocks.
FmlContext* buildBbgsxf(FmlVm* vm) { return buildStepUp(vm, 20, 60); }
// 步步高升中证: 步步高升 on 10- and 30-day lines, for the faster-turning broad index.
FmlContext* buildBbgszz(FmlVm* vm) { return buildStepUp(vm, 10, 30); }
// 步步高升医药: 步步高升 on 13- and 34-day lines, for the harder-swinging pharmaceuticals.
FmlContext* buildBbgsyy(FmlVm* vm) { return buildStepUp(vm, 13, 34); }

// 波段提醒: entries from a 27-day stochastic: swing (uptrend cross), rebound (deep cross in a downtrend), oversold (15% under the 60-day EMA).
FmlContext* buildBdtx(FmlVm* vm) {
    ProgramBuilder b(vm);
    const Expr RSV = var("RSV"), K = var("K"), D = var("D"), TREND = var("趋势");
    b.let("RSV", (C - LLV(L, 27)) / (HHV(H, 27) - LLV(L, 27)) * 100);
    b.let("K", SMA(RSV, 5, 1));
    b.let("D", SMA(K, 3, 1));
    b.let("趋势", EMA(C, 60));
    b.out(K, colour(kGrey));
    b.out("波段进场", CROSS(K, D) && C > TREND && D < 60, colour(kRising) | nodraw());
    b.out("反弹进场", CROSS(K, D) && C <= TREND && D < 30, colour(kYellow) | nodraw());
    b.out("超跌进场", RSV < 5 && C < TREND * 0.85, colour(kFalling) | nodraw());
    b.out(STICKLINE(var("波段进场"), 0, 100, 0.8, 0), colour(kRising));
    b.out(STICKLINE(var("反弹进场"), 0, 80, 0.8, 0), colour(kYellow));
    b.out(STICKLINE(var("超跌进场"), 0, 60, 0.8, 0), colour(kFalling));
    return finish(b);
}

// 主力吸筹: strong closes on heavy volume in the low zone, averaged over three days and drawn as an orange area.
FmlContext* buildZlxc(FmlVm* vm) {
    ProgramBuilder b(vm);
    const Expr CLV = var("CLV"), LOW_ZONE = var("低位"), ACCUMULATION = var("主力吸筹");
    b.let("CLV", IF(H > L, ((C - L) - (H - C)) / (H - L), 0));
    b.let("低位", C < MA(C, 60) && C <= LLV(L, 20) * 1.1);
    b.out("主力吸筹", MA(IF(LOW_ZONE && CLV > 0, CLV * V / MA(V, 20) * 10, 0), 3), colour(kOrange) | nodraw());
    b.out(STICKLINE(ACCUMULATION > 0, 0, ACCUMULATION, 1, 0), colour(kOrange));
    return finish(b);
}

const char* const kNoParams = "无参数设置";

}  // namespace

void registerProprietaryFormulas(FormulaService& registry) {
    auto add = [&registry](uint32_t type, const char* shortName, const char* name, const char* functionId,
                           LocalFormula::Builder builder, std::string text = kNoParams,
                           std::vector<FormulaParam> params = {}) {
        registry.addFormula(std::make_shared<LocalFormula>(type, shortName, name, functionId, std::move(text),
                                                           std::move(params), builder));
    };
    add(4, "ZJDX", "资金动向", "FML-ZJDX", buildZjdx);
    add(4, "FSJC", "分时决策", "FML-FSJC", buildFsjc);
    add(1, "LC", "龙禅", "FML-LC", buildLc);
    add(2, "ZSLTD", "主升浪通道", "FML-ZSLTD", buildZsltd);
    add(1, "DBZ", "大爆炸", "FML-DBZ", buildDbz);
    add(1, "ENEGDX", "ENE轨道线", "FML-ENEGDX", buildEnegdx);
    add(2, "CPJC", "操盘决策", "FML-CPJC", buildCpjc);
    add(4, "QZHQ", "强者恒强", "FML-QZHQ", buildQzhq);
    add(4, "HJJCD", "黄金交叉点", "FML-HJJCD", buildHjjcd);
    add(4, "XL", "新量", "FML-XL", buildXl);
    add(1, "QLCH", "潜龙出海", "FML-QLCH", buildQlch);
    add(1, "DJCY", "短金长银", "FML-DJCY", buildDjcy);
    add(1, "BSJC", "BS决策", "FML-BSJC", buildBsjc);
    add(68, "DJCYFT", "短金长银副图", "FML-DJCY", buildDjcyft);
    add(1, "ZEQ", "泽岐标", "FML-ZEQ", buildZeq, "{}日移动平均线", {FormulaParam{"M", 64, 2, 999}});
    add(1, "DKFJ", "多空分界", "FML-YSSN", buildDkfj);
    add(68, "ZEQFT", "泽岐标副图", "FML-ZEQ", buildZeqft, "{}日布林线;", {FormulaParam{"M", 12, 2, 999}});
    add(4, "CLMACD", "缠论MACD", "FML-CLMACD", buildClmacd);
    add(4, "WEN", "吻", "FML-WEN", buildWen);
    add(4, "BBGSXF", "步步高升消费", "FML-BBGS", buildBbgsxf);
    add(4, "BBGSZZ", "步步高升中证", "FML-BBGS", buildBbgszz);
    add(4, "BBGSYY", "步步高升医药", "FML-BBGS", buildBbgsyy);
    add(68, "BDTX", "波段提醒", "FML-YSSN", buildBdtx);
    add(68, "ZLXC", "主力吸筹", "FML-YSSN", buildZlxc);
}

}  // namespace formula
