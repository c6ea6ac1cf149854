#include "FunctionTable.h"

#include <strings.h>

#include "Builtins.h"

namespace vdz {

namespace {

// ORDER: Builtins.h declares every function listed here.
const FunctionDef kFunctions[] = {
    // Operators.
    {"+", 2, fnAdd}, {"-", 2, fnSub}, {"*", 2, fnMul}, {"/", 2, fnDiv},
    {">", 2, fnGt}, {"<", 2, fnLt}, {">=", 2, fnGe}, {"<=", 2, fnLe},
    {"=", 2, fnEq}, {"==", 2, fnEq}, {"<>", 2, fnNe}, {"!=", 2, fnNe},
    {"AND", 2, fnAnd}, {"&&", 2, fnAnd}, {"OR", 2, fnOr}, {"||", 2, fnOr}, {"NOT", 1, fnNot},
    // Math, bar by bar.
    {"MAX", 2, fnMax}, {"MIN", 2, fnMin}, {"MOD", 2, fnMod}, {"POW", 2, fnPow},
    {"ABS", 1, fnAbs}, {"REVERSE", 1, fnReverse}, {"SQRT", 1, fnSqrt}, {"LN", 1, fnLn}, {"LOG", 1, fnLog},
    {"EXP", 1, fnExp}, {"SIGN", 1, fnSign}, {"ROUND", 1, fnRound}, {"CEILING", 1, fnCeiling},
    {"FLOOR", 1, fnFloor}, {"INTPART", 1, fnIntpart}, {"SIN", 1, fnSin}, {"COS", 1, fnCos},
    {"TAN", 1, fnTan}, {"ASIN", 1, fnAsin}, {"ACOS", 1, fnAcos}, {"ATAN", 1, fnAtan},
    {"IF", 3, fnIf}, {"BETWEEN", 3, fnBetween}, {"RANGE", 3, fnRange}, {"RGB", 3, fnRgb},
    // Windows.
    {"MA", 2, fnMa}, {"SUM", 2, fnSum}, {"COUNT", 2, fnCount}, {"EVERY", 2, fnEvery}, {"EXIST", 2, fnExist},
    {"HHV", 2, fnHhv}, {"LLV", 2, fnLlv}, {"HHVBARS", 2, fnHhvbars}, {"LLVBARS", 2, fnLlvbars},
    {"STD", 2, fnStd}, {"STDP", 2, fnStdp}, {"VAR", 2, fnVar}, {"VARP", 2, fnVarp}, {"AVEDEV", 2, fnAvedev},
    {"WMA", 2, fnWma}, {"SLOPE", 2, fnSlope}, {"FORCAST", 2, fnForcast}, {"REF", 2, fnRef, kCopiesFirst},
    {"LAST", 3, fnLast}, {"SUMBARS", 2, fnSumbars},
    // Recursive averages.
    {"EMA", 2, fnEma}, {"EXPMA", 2, fnEma}, {"SMA", 3, fnSma}, {"DMA", 2, fnDma}, {"EXPMEMA", 2, fnExpmema},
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

const FunctionDef *findBuiltin(const char *name)
{
    if (name == nullptr)
        return nullptr;
    for (const FunctionDef &f : kFunctions) {
        if (strcasecmp(f.name, name) == 0)
            return &f;
    }
    return nullptr;
}

}  // namespace vdz
