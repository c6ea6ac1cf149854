#pragma once

namespace formula {

class FormulaService;

// The 24 built-in proprietary formulas, each guarded by the function id of
// its group, registered in their fixed order.
//
// Four of them call functions of the engine's plug-ins, which ship outside
// this program; without the plug-in their run fails and the chart reports
// it. The functions they expect:
// - slot 1 ("formula-plugin"), function 1: a trend line of the price series
//   A (B and C are the highs and lows), in price units;
// - slot 1, function 2: a band signal from the close A and the upper and
//   lower bands B and C: 1 on a buy bar, -1 on a sell bar, else 0;
// - slot 3 ("cl"), function 1: stroke ends from the highs A and lows B:
//   1 where a stroke ends at a top, -1 where it ends at a bottom, else 0;
// - slot 3, function 2: segment ends, coded the same way.
void registerProprietaryFormulas(FormulaService& registry);

}  // namespace formula
