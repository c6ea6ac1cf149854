/*
 * Registers the formula tool bar's twelve fixed groups into a registry, in table order.
 */
#include "formula/BuiltinFormulaGroups.h"

#include <memory>

#include "formula/FormulaService.h"

namespace formula {

void registerBuiltinFormulaGroups(FormulaService& registry) {
    // Each entry is name, permission, short name and member formula names; the first two entries
    // need no permission.
    const FormulaService::Group groups[] = {
        {"BBI", "", "BBI", {"BBI"}},
        {"EXPMA", "", "EXPMA", {"EXPMA"}},
        {"泽岐标", "FML-ZEQ", "ZEQ", {"泽岐标", "泽岐标副图", "VOL"}},
        {"短金长银", "FML-DJCY", "DJCY", {"短金长银", "短金长银副图"}},
        {"龙禅", "FML-LC", "LC", {"龙禅", "缠论MACD", "吻"}},
        {"主升浪通道", "FML-ZSLTD", "ZSLTD", {"主升浪通道"}},
        {"大爆炸", "FML-DBZ", "DBZ", {"大爆炸", "新量"}},
        {"潜龙出海", "FML-QLCH", "QLCH", {"潜龙出海"}},
        {"ENE轨道线", "FML-ENEGDX", "ENEGDX", {"ENE轨道线"}},
        {"操盘决策", "FML-CPJC", "CPJC", {"操盘决策"}},
        {"一石三鸟", "FML-YSSN", "YSSN", {"多空分界", "波段提醒", "主力吸筹"}},
        {"BS决策", "FML-BSJC", "BSJC", {"BS决策"}},
    };
    // Each group is copied into its own shared object. The registry does not check duplicates, so
    // a second call adds all twelve again.
    for (const FormulaService::Group& group : groups) registry.addGroup(std::make_shared<FormulaService::Group>(group));
}

}  // namespace formula
