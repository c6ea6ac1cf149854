/*
 * Maps each built-in name to a FunctionDef holding its argument count, its immediate function,
 * optional flags and, for most elementwise, window and recursive-average entries, a queued form
 * that the other entries lack. Several names share one entry's functions: "=" and "==", "<>" and
 * "!=", AND and "&&", OR and "||", EMA and EXPMA. kImpure marks the drawing entries that return a
 * drawing, plus OPRENAME and the plug-ins; DRAWLINE and POLYLINE return plain series and carry no
 * flag. findBuiltin is the only way in, by a case-insensitive linear search.
 */
#include "FunctionTable.h"

#include <strings.h>

#include "Builtins.h"

namespace vdz {

namespace {

// ORDER: Builtins.h declares every function listed here.
const FunctionDef kFunctions[] = {
    // Operators.
    {"+", 2, fnAdd, 0, deferAdd}, {"-", 2, fnSub, 0, deferSub}, {"*", 2, fnMul, 0, deferMul}, {"/", 2, fnDiv, 0, deferDiv},
    {">", 2, fnGt, 0, deferGt}, {"<", 2, fnLt, 0, deferLt}, {">=", 2, fnGe, 0, deferGe}, {"<=", 2, fnLe, 0, deferLe},
    {"=", 2, fnEq, 0, deferEq}, {"==", 2, fnEq, 0, deferEq}, {"<>", 2, fnNe, 0, deferNe}, {"!=", 2, fnNe, 0, deferNe},
    {"AND", 2, fnAnd, 0, deferAnd}, {"&&", 2, fnAnd, 0, deferAnd}, {"OR", 2, fnOr, 0, deferOr}, {"||", 2, fnOr, 0, deferOr}, {"NOT", 1, fnNot, 0, deferNot},
    // Math, bar by bar.
    {"MAX", 2, fnMax, 0, deferMax}, {"MIN", 2, fnMin, 0, deferMin}, {"MOD", 2, fnMod, 0, deferMod}, {"POW", 2, fnPow, 0, deferPow},
    {"ABS", 1, fnAbs, 0, deferAbs}, {"REVERSE", 1, fnReverse, 0, deferReverse}, {"SQRT", 1, fnSqrt, 0, deferSqrt}, {"LN", 1, fnLn, 0, deferLn}, {"LOG", 1, fnLog, 0, deferLog},
    {"EXP", 1, fnExp, 0, deferExp}, {"SIGN", 1, fnSign, 0, deferSign}, {"ROUND", 1, fnRound, 0, deferRound}, {"CEILING", 1, fnCeiling, 0, deferCeiling},
    {"FLOOR", 1, fnFloor, 0, deferFloor}, {"INTPART", 1, fnIntpart, 0, deferIntpart}, {"SIN", 1, fnSin, 0, deferSin}, {"COS", 1, fnCos, 0, deferCos},
    {"TAN", 1, fnTan, 0, deferTan}, {"ASIN", 1, fnAsin, 0, deferAsin}, {"ACOS", 1, fnAcos, 0, deferAcos}, {"ATAN", 1, fnAtan, 0, deferAtan},
    {"IF", 3, fnIf}, {"BETWEEN", 3, fnBetween}, {"RANGE", 3, fnRange}, {"RGB", 3, fnRgb},
    // Windows.
    {"MA", 2, fnMa, 0, deferMa}, {"SUM", 2, fnSum, 0, deferSum}, {"COUNT", 2, fnCount, 0, deferCount}, {"EVERY", 2, fnEvery, 0, deferEvery}, {"EXIST", 2, fnExist, 0, deferExist},
    {"HHV", 2, fnHhv, 0, deferHhv}, {"LLV", 2, fnLlv, 0, deferLlv}, {"HHVBARS", 2, fnHhvbars}, {"LLVBARS", 2, fnLlvbars},
    {"STD", 2, fnStd, 0, deferStd}, {"STDP", 2, fnStdp, 0, deferStdp}, {"VAR", 2, fnVar, 0, deferVar}, {"VARP", 2, fnVarp, 0, deferVarp}, {"AVEDEV", 2, fnAvedev, 0, deferAvedev},
    {"WMA", 2, fnWma}, {"SLOPE", 2, fnSlope}, {"FORCAST", 2, fnForcast}, {"REF", 2, fnRef, kCopiesFirst, deferRef},
    {"LAST", 3, fnLast}, {"SUMBARS", 2, fnSumbars},
    // Recursive averages.
    {"EMA", 2, fnEma, 0, deferEma}, {"EXPMA", 2, fnEma, 0, deferEma}, {"SMA", 3, fnSma, 0, deferSma}, {"DMA", 2, fnDma, 0, deferDma}, {"EXPMEMA", 2, fnExpmema},
    // Events and states.
    {"CROSS", 2, fnCross}, {"LONGCROSS", 3, fnLongcross}, {"FILTER", 2, fnFilter}, {"FILTERX", 2, fnFilterx},
    {"BACKSET", 2, fnBackset}, {"BARSCOUNT", 1, fnBarscount}, {"BARSSINCE", 1, fnBarssince},
    {"BARSLAST", 1, fnBarslast}, {"BARSSINCEN", 2, fnBarssincen}, {"VALUEWHEN", 2, fnValuewhen},
    {"CONST", 1, fnConst}, {"ZIG", 2, fnZig},
    // Drawing and texts.
    {"DRAWKLINE", 4, fnDrawkline, kImpure}, {"STICKLINE", 5, fnStickline, kImpure}, {"DRAWNUMBER", 3, fnDrawnumber, kImpure},
    {"DRAWTEXT", 3, fnDrawtext, kImpure}, {"DRAWICON", 3, fnDrawicon, kImpure}, {"DRAWTEXT_FIX", 5, fnDrawtextFix, kImpure},
    {"DRAWBAND", 4, fnDrawband, kImpure}, {"DRAWRECT", 5, fnDrawrect, kImpure}, {"DRAWLINE", 5, fnDrawline},
    {"POLYLINE", 2, fnPolyline}, {"OPRENAME", 3, fnOprename, kImpure},
    {"CON2STR", 2, fnCon2str}, {"STRCAT", 2, fnStrcat}, {"STRCMP", 2, fnStrcmp},
    // Plug-ins.
    {"EXTDLL1", 4, fnExtdll1, kImpure}, {"EXTDLL2", 4, fnExtdll2, kImpure}, {"EXTDLL3", 4, fnExtdll3, kImpure},
};

}  // namespace

// Returns a pointer into the static table, so it stays valid for the whole program and must not be
// freed.
const FunctionDef *findBuiltin(const char *name)
{
    // Without this guard, strcasecmp would be handed a null pointer, which it does not accept.
    if (name == nullptr)
        return nullptr;
    // Each lookup scans the whole table in order and returns the first match, so keep names unique
    // ignoring case.
    for (const FunctionDef &f : kFunctions) {
        // strcasecmp ignores ASCII case, so "ma", "Ma" and "MA" all find the MA entry.
        if (strcasecmp(f.name, name) == 0)
            return &f;
    }
    // An unknown name gives null, which callers must check before using the entry.
    return nullptr;
}

}  // namespace vdz
