#pragma once

namespace formula {

class FormulaService;

// The standard indicators and the chart's base series ("MLINE", "SMLINE",
// "KLINE", "SKLINE", "MVOL", "分时成交"), with their parameters, parameter
// texts and programs, registered in their fixed order.
void registerStandardFormulas(FormulaService& registry);

}  // namespace formula
