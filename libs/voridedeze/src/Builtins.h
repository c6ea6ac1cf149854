// Every built-in function, one signature. The definitions, with their
// warm-up and edge rules, are beside each implementation; the table that
// names them is FunctionTable.cpp (ORDER: keep both lists in step).
#pragma once

#include "Call.h"
#include "FunctionTable.h"

namespace vdz {

#define VDZ_BUILTIN(fn) bool fn(Call &c, Value *a, Value &r);
// Elementwise.cpp
VDZ_BUILTIN(fnAdd) VDZ_BUILTIN(fnSub) VDZ_BUILTIN(fnMul) VDZ_BUILTIN(fnDiv)
VDZ_BUILTIN(fnGt) VDZ_BUILTIN(fnLt) VDZ_BUILTIN(fnGe) VDZ_BUILTIN(fnLe) VDZ_BUILTIN(fnEq) VDZ_BUILTIN(fnNe)
VDZ_BUILTIN(fnAnd) VDZ_BUILTIN(fnOr) VDZ_BUILTIN(fnNot)
VDZ_BUILTIN(fnMax) VDZ_BUILTIN(fnMin) VDZ_BUILTIN(fnMod) VDZ_BUILTIN(fnPow)
VDZ_BUILTIN(fnAbs) VDZ_BUILTIN(fnReverse) VDZ_BUILTIN(fnSqrt) VDZ_BUILTIN(fnLn) VDZ_BUILTIN(fnLog)
VDZ_BUILTIN(fnExp) VDZ_BUILTIN(fnSign) VDZ_BUILTIN(fnRound) VDZ_BUILTIN(fnCeiling) VDZ_BUILTIN(fnFloor)
VDZ_BUILTIN(fnIntpart) VDZ_BUILTIN(fnSin) VDZ_BUILTIN(fnCos) VDZ_BUILTIN(fnTan) VDZ_BUILTIN(fnAsin)
VDZ_BUILTIN(fnAcos) VDZ_BUILTIN(fnAtan)
VDZ_BUILTIN(fnIf) VDZ_BUILTIN(fnBetween) VDZ_BUILTIN(fnRange) VDZ_BUILTIN(fnRgb)
// Windows.cpp
VDZ_BUILTIN(fnMa) VDZ_BUILTIN(fnSum) VDZ_BUILTIN(fnCount) VDZ_BUILTIN(fnEvery) VDZ_BUILTIN(fnExist)
VDZ_BUILTIN(fnHhv) VDZ_BUILTIN(fnLlv) VDZ_BUILTIN(fnHhvbars) VDZ_BUILTIN(fnLlvbars)
VDZ_BUILTIN(fnStd) VDZ_BUILTIN(fnStdp) VDZ_BUILTIN(fnVar) VDZ_BUILTIN(fnVarp) VDZ_BUILTIN(fnAvedev)
VDZ_BUILTIN(fnWma) VDZ_BUILTIN(fnSlope) VDZ_BUILTIN(fnForcast) VDZ_BUILTIN(fnRef) VDZ_BUILTIN(fnLast)
VDZ_BUILTIN(fnSumbars)
// Recursive.cpp
VDZ_BUILTIN(fnEma) VDZ_BUILTIN(fnSma) VDZ_BUILTIN(fnDma) VDZ_BUILTIN(fnExpmema)
// Signals.cpp
VDZ_BUILTIN(fnCross) VDZ_BUILTIN(fnLongcross) VDZ_BUILTIN(fnFilter) VDZ_BUILTIN(fnFilterx)
VDZ_BUILTIN(fnBackset) VDZ_BUILTIN(fnBarscount) VDZ_BUILTIN(fnBarssince) VDZ_BUILTIN(fnBarslast)
VDZ_BUILTIN(fnBarssincen) VDZ_BUILTIN(fnValuewhen) VDZ_BUILTIN(fnConst) VDZ_BUILTIN(fnZig)
// Drawings.cpp
VDZ_BUILTIN(fnDrawkline) VDZ_BUILTIN(fnStickline) VDZ_BUILTIN(fnDrawnumber) VDZ_BUILTIN(fnDrawtext)
VDZ_BUILTIN(fnDrawicon) VDZ_BUILTIN(fnDrawtextFix) VDZ_BUILTIN(fnDrawband) VDZ_BUILTIN(fnDrawrect)
VDZ_BUILTIN(fnDrawline) VDZ_BUILTIN(fnPolyline) VDZ_BUILTIN(fnOprename)
VDZ_BUILTIN(fnCon2str) VDZ_BUILTIN(fnStrcat) VDZ_BUILTIN(fnStrcmp)
// Plugins.cpp
VDZ_BUILTIN(fnExtdll1) VDZ_BUILTIN(fnExtdll2) VDZ_BUILTIN(fnExtdll3)
#undef VDZ_BUILTIN

}  // namespace vdz
