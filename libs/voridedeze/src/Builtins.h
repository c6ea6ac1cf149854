// Every built-in function, one signature. The definitions, with their
// warm-up and edge rules, are beside each implementation; the table that
// names them is FunctionTable.cpp (ORDER: keep both lists in step).
#pragma once

#include "Call.h"
#include "FunctionTable.h"

namespace vdz {

// Each use expands to a declaration only, so every built-in and every deferred form shares one
// signature: the Call holding the context and the function name for errors, the argument array,
// and the slot that receives the result. Because Call::fail records "NAME: message" as the run's
// error and returns false, a built-in can end with `return c.fail(...)` on a bad argument. The
// macro is undefined right after the list, so it never reaches files that include this header.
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
// Queued forms (FunctionDef::defer) of the calls whose kernels run a
// stretch of bars at a time.
VDZ_BUILTIN(deferAbs) VDZ_BUILTIN(deferAcos) VDZ_BUILTIN(deferAvedev) VDZ_BUILTIN(deferAdd) VDZ_BUILTIN(deferAnd) VDZ_BUILTIN(deferAsin) VDZ_BUILTIN(deferAtan) 
VDZ_BUILTIN(deferCeiling) VDZ_BUILTIN(deferCos) VDZ_BUILTIN(deferCount) VDZ_BUILTIN(deferDiv) VDZ_BUILTIN(deferDma) VDZ_BUILTIN(deferEma) 
VDZ_BUILTIN(deferEq) VDZ_BUILTIN(deferEvery) VDZ_BUILTIN(deferExist) VDZ_BUILTIN(deferExp) VDZ_BUILTIN(deferFloor) VDZ_BUILTIN(deferGe) 
VDZ_BUILTIN(deferGt) VDZ_BUILTIN(deferHhv) VDZ_BUILTIN(deferIntpart) VDZ_BUILTIN(deferLe) VDZ_BUILTIN(deferLlv) VDZ_BUILTIN(deferLn) 
VDZ_BUILTIN(deferLog) VDZ_BUILTIN(deferLt) VDZ_BUILTIN(deferMa) VDZ_BUILTIN(deferMax) VDZ_BUILTIN(deferMin) VDZ_BUILTIN(deferMod) 
VDZ_BUILTIN(deferMul) VDZ_BUILTIN(deferNe) VDZ_BUILTIN(deferNot) VDZ_BUILTIN(deferOr) VDZ_BUILTIN(deferPow) VDZ_BUILTIN(deferRef) 
VDZ_BUILTIN(deferReverse) VDZ_BUILTIN(deferRound) VDZ_BUILTIN(deferSign) VDZ_BUILTIN(deferSin) VDZ_BUILTIN(deferSma) VDZ_BUILTIN(deferSqrt) 
VDZ_BUILTIN(deferStd) VDZ_BUILTIN(deferStdp) VDZ_BUILTIN(deferSub) VDZ_BUILTIN(deferSum) VDZ_BUILTIN(deferTan) VDZ_BUILTIN(deferVar) 
VDZ_BUILTIN(deferVarp) 
#undef VDZ_BUILTIN

}  // namespace vdz
