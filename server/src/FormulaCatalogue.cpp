/*
 * Holds two fixed tables, each built once on first use as a function-local static: formulas with
 * the function ids that unlock them, and formula groups with descriptions. Several formulas share
 * one function id, so one right can cover a whole group.
 */
#include "FormulaCatalogue.h"

#include <algorithm>

namespace backoffice {

const std::vector<FormulaCatalogue::Formula>& FormulaCatalogue::formulas() {
    // Function ids repeat across entries; e.g. three entries map to FML-BBGS and three to
    // FML-YSSN, so holding one of those ids covers all three formulas.
    static const std::vector<Formula> all = {
        {"资金动向", "ZJDX", "FML-ZJDX"},       {"分时决策", "FSJC", "FML-FSJC"},
        {"龙禅", "LC", "FML-LC"},               {"主升浪通道", "ZSLTD", "FML-ZSLTD"},
        {"大爆炸", "DBZ", "FML-DBZ"},           {"ENE轨道线", "ENEGDX", "FML-ENEGDX"},
        {"操盘决策", "CPJC", "FML-CPJC"},       {"强者恒强", "QZHQ", "FML-QZHQ"},
        {"黄金交叉点", "HJJCD", "FML-HJJCD"},   {"新量", "XL", "FML-XL"},
        {"潜龙出海", "QLCH", "FML-QLCH"},       {"短金长银", "DJCY", "FML-DJCY"},
        {"BS决策", "BSJC", "FML-BSJC"},         {"短金长银副图", "DJCYFT", "FML-DJCY"},
        {"泽岐标", "ZEQ", "FML-ZEQ"},           {"多空分界", "DKFJ", "FML-YSSN"},
        {"泽岐标副图", "ZEQFT", "FML-ZEQ"},     {"缠论MACD", "CLMACD", "FML-CLMACD"},
        {"吻", "WEN", "FML-WEN"},               {"步步高升消费", "BBGSXF", "FML-BBGS"},
        {"步步高升中证", "BBGSZZ", "FML-BBGS"}, {"步步高升医药", "BBGSYY", "FML-BBGS"},
        {"波段提醒", "BDTX", "FML-YSSN"},       {"主力吸筹", "ZLXC", "FML-YSSN"},
    };
    return all;
}

const std::vector<FormulaCatalogue::Group>& FormulaCatalogue::groups() {
    static const std::vector<Group> all = {
        {"泽岐标", "FML-ZEQ", "主图趋势标记配合布林副图与成交量，提示趋势的起止。"},
        {"短金长银", "FML-DJCY", "以 89 日与 144 日均线为长期支撑，配合副图量能判断短线与中长线的共振。"},
        {"龙禅", "FML-LC", "主图笔线结构与缠论 MACD、吻线副图组合，刻画走势的分段。"},
        {"主升浪通道", "FML-ZSLTD", "以波动率构造上下通道，跟踪主升浪的启动与延续。"},
        {"大爆炸", "FML-DBZ", "主图止损价与突破标记，配合新量副图识别放量突破。"},
        {"潜龙出海", "FML-QLCH", "以 23 日与 89 日均线为骨架，提示底部启动的信号。"},
        {"ENE轨道线", "FML-ENEGDX", "以 10 日均线上下 11% 与 9% 构成轨道，判断超买超卖。"},
        {"操盘决策", "FML-CPJC", "超短期、短期、中期与长期四条操盘线，辅助持仓决策。"},
        {"一石三鸟", "FML-YSSN", "多空分界、波段提醒与主力吸筹三个指标组合。"},
        {"BS决策", "FML-BSJC", "在转折点上标出买点 B 与卖点 S。"},
    };
    return all;
}

// Compares names exactly and returns null when none matches; the pointer is into a static table,
// so it stays valid for the life of the program.
const FormulaCatalogue::Group* FormulaCatalogue::findGroup(const std::string& name) {
    for (const Group& g : groups()) {
        if (name == g.name) return &g;
    }
    return nullptr;
}

// Keeps the first occurrence of each id in table order using a linear search; the 24 formulas
// yield 18 distinct ids, so the list ends with 19.
std::vector<std::string> FormulaCatalogue::demoFunctionIds() {
    std::vector<std::string> ids;
    for (const Formula& f : formulas()) {
        if (std::find(ids.begin(), ids.end(), f.functionId) == ids.end()) ids.push_back(f.functionId);
    }
    // Added last and unconditionally, after the formula ids.
    ids.push_back("PNT-HJHJ");
    return ids;
}

}  // namespace backoffice
