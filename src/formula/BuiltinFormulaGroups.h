#pragma once

namespace formula {

class FormulaService;

// The groups of the formula tool bar, in their order: "BBI", "EXPMA",
// "泽岐标", "短金长银", "龙禅", "主升浪通道", "大爆炸", "潜龙出海", "ENE轨道线",
// "操盘决策", "一石三鸟", "BS决策".
void registerBuiltinFormulaGroups(FormulaService& registry);

}  // namespace formula
