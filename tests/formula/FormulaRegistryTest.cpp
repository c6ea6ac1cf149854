// The registry: registration table, parameters and texts, lookups, groups,
// instances and their titles and ownership.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formula/FormulaService.h"
#include "formula/FormulaSetUp.h"
#include "formula/LocalFormula.h"

namespace {

using formula::FormulaParam;

// One service shared by every test in this file, filled with the built-ins on first use; tests
// that change parameters build their own service, so this one keeps its defaults.
formula::FormulaService& registry() {
    static formula::FormulaService instance;
    if (instance.formulas().empty()) formula::registerBuiltinFormulas(instance);
    return instance;
}

std::vector<std::string> namesOf(const std::vector<formula::FormulaFactoryPtr>& factories) {
    std::vector<std::string> names;
    for (const formula::FormulaFactoryPtr& f : factories) names.push_back(f->name());
    return names;
}

// An expected parameter: its name, default value and allowed range.
struct Param {
    const char* name;
    float value, min, max;
};

// An expected standard formula: name, type mask, parameters, and the parameter text with one {}
// placeholder per parameter.
struct StandardRow {
    const char* name;
    uint32_t type;
    std::vector<Param> params;
    const char* text;
};

const std::string kRsiLine = "{}日RSI[相对强弱];";
const std::string kMacdText = "{}日快线移动平均;\r\n{}日慢线移动平均;\r\n{}日移动平均;";
const std::string kKdText = "天数:{}天;\r\n天数:{}天;\r\n天数:{}天;";

// Rows are in registration order. MACD and DMA share kMacdText, and KD and KDJ share kKdText.
const std::vector<StandardRow>& standardTable() {
    static const std::vector<StandardRow> rows = {
        {"MLINE", 64, {}, ""},
        {"SMLINE", 64, {}, ""},
        {"分时成交", 4, {}, ""},
        {"MVOL", 64, {}, ""},
        {"KLINE", 64, {}, ""},
        {"SKLINE", 64, {}, ""},
        {"VOL", 4, {{"M1", 5, 2, 500}, {"M2", 10, 2, 500}}, "{}日移动平均;\r\n{}日移动平均;"},
        {"MACD", 4, {{"SHORT", 12, 2, 200}, {"MID", 9, 2, 200}, {"LONG", 26, 2, 200}}, kMacdText.c_str()},
        {"BOLL", 8, {{"M", 26, 2, 999}}, "{}日布林线;"},
        {"KD", 4, {{"N", 9, 2, 90}, {"M1", 3, 2, 30}, {"M2", 3, 2, 30}}, kKdText.c_str()},
        {"KDJ", 4, {{"N", 9, 2, 90}, {"M1", 3, 2, 30}, {"M2", 3, 2, 30}}, kKdText.c_str()},
        {"RSI", 4, {{"N1", 6, 2, 120}, {"N2", 12, 2, 250}, {"N3", 24, 2, 500}},
         "{}日RSI[相对强弱];\r\n{}日RSI[相对强弱];\r\n{}日RSI[相对强弱];"},
        {"WR", 4, {{"N", 10, 2, 100}, {"N1", 6, 2, 100}}, "{}日威廉指标;\r\n{}日威廉指标;"},
        {"BIAS", 4, {{"N1", 6, 2, 250}, {"N2", 12, 2, 250}, {"N3", 24, 2, 250}},
         "{}日乖离率;\r\n{}日乖离率;\r\n{}日乖离率;"},
        {"CCI", 4, {{"N", 14, 2, 100}}, "天数:{}天;"},
        {"DMA", 4, {{"N1", 10, 2, 60}, {"N2", 50, 2, 250}, {"M", 10, 2, 100}}, kMacdText.c_str()},
        {"BRAR", 4, {{"N", 26, 2, 120}}, "{}日情绪指标"},
        {"PSY", 4, {{"N", 12, 2, 100}, {"M", 6, 2, 100}}, "{}日心理线;\r\n{}日移动平均;"},
        {"MA", 1, {{"M1", 5, 1, 9999}, {"M2", 10, 1, 9999}, {"M3", 20, 1, 9999}, {"M4", 60, 1, 9999}},
         "第1条{}日移动平均线;\r\n第2条{}日移动平均线;\r\n第3条{}日移动平均线;\r\n第4条{}日移动平均线"},
        {"MA2", 1,
         {{"M1", 5, 1, 9999}, {"M2", 10, 1, 9999}, {"M3", 20, 1, 9999}, {"M4", 60, 1, 9999}, {"M5", 120, 1, 9999},
          {"M6", 250, 1, 9999}, {"M7", 0, 1, 9999}, {"M8", 0, 1, 9999}, {"M9", 0, 1, 9999}, {"M10", 0, 1, 9999}},
         "第1条{}日移动平均线;\r\n第2条{}日移动平均线;\r\n第3条{}日移动平均线;\r\n第4条{}日移动平均线;\r\n"
         "第5条{}日移动平均线;\r\n第6条{}日移动平均线;\r\n第7条{}日移动平均线;\r\n第8条{}日移动平均线;\r\n"
         "第9条{}日移动平均线;\r\n第10条{}日移动平均线;"},
        {"MBOLL", 1, {{"M", 26, 1, 9999}}, "{}日布林线;"},
        {"BBI", 1, {{"M1", 3, 2, 100}, {"M2", 6, 2, 100}, {"M3", 12, 2, 100}, {"M4", 24, 2, 100}},
         "天数:{}天;\r\n天数:{}天;\r\n天数:{}天;\r\n天数:{}天;"},
        {"EXPMA", 1, {{"M1", 12, 2, 500}, {"M2", 50, 2, 500}}, "{}日指数平均线;\r\n{}日指数平均线;"},
    };
    return rows;
}

// An expected proprietary formula: display name, short name, function id and type mask. Several
// rows share a function id.
struct ProprietaryRow {
    const char* name;
    const char* shortName;
    const char* functionId;
    uint32_t type;
};

const ProprietaryRow kProprietary[] = {
    {"资金动向", "ZJDX", "FML-ZJDX", 4},      {"分时决策", "FSJC", "FML-FSJC", 4},
    {"龙禅", "LC", "FML-LC", 1},              {"主升浪通道", "ZSLTD", "FML-ZSLTD", 2},
    {"大爆炸", "DBZ", "FML-DBZ", 1},          {"ENE轨道线", "ENEGDX", "FML-ENEGDX", 1},
    {"操盘决策", "CPJC", "FML-CPJC", 2},      {"强者恒强", "QZHQ", "FML-QZHQ", 4},
    {"黄金交叉点", "HJJCD", "FML-HJJCD", 4},  {"新量", "XL", "FML-XL", 4},
    {"潜龙出海", "QLCH", "FML-QLCH", 1},      {"短金长银", "DJCY", "FML-DJCY", 1},
    {"BS决策", "BSJC", "FML-BSJC", 1},        {"短金长银副图", "DJCYFT", "FML-DJCY", 68},
    {"泽岐标", "ZEQ", "FML-ZEQ", 1},          {"多空分界", "DKFJ", "FML-YSSN", 1},
    {"泽岐标副图", "ZEQFT", "FML-ZEQ", 68},   {"缠论MACD", "CLMACD", "FML-CLMACD", 4},
    {"吻", "WEN", "FML-WEN", 4},              {"步步高升消费", "BBGSXF", "FML-BBGS", 4},
    {"步步高升中证", "BBGSZZ", "FML-BBGS", 4}, {"步步高升医药", "BBGSYY", "FML-BBGS", 4},
    {"波段提醒", "BDTX", "FML-YSSN", 68},     {"主力吸筹", "ZLXC", "FML-YSSN", 68},
};

// Checks the sizes first, then the name, value, min and max of each parameter in order, tagging
// failures with the formula name.
void expectParams(const std::vector<FormulaParam>& actual, const std::vector<Param>& expected, const std::string& who) {
    ASSERT_EQ(actual.size(), expected.size()) << who;
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_EQ(actual[i].name, expected[i].name) << who;
        EXPECT_EQ(actual[i].value, expected[i].value) << who << " " << expected[i].name;
        EXPECT_EQ(actual[i].min, expected[i].min) << who << " " << expected[i].name;
        EXPECT_EQ(actual[i].max, expected[i].max) << who << " " << expected[i].name;
    }
}

TEST(FormulaRegistry, RegistersTheStandardTableThenTheProprietaryFormulas) {
    const std::vector<formula::FormulaFactoryPtr>& all = registry().formulas();
    // Standard formulas are registered first, so one index runs through both tables in turn.
    ASSERT_EQ(all.size(), standardTable().size() + std::size(kProprietary));
    size_t i = 0;
    for (const StandardRow& row : standardTable()) {
        const formula::FormulaFactoryPtr& f = all[i++];
        EXPECT_EQ(f->name(), row.name);
        // Each standard formula's short name equals its name, and its function id is empty.
        EXPECT_EQ(f->shortName(), row.name);
        EXPECT_EQ(f->functionId(), "");
        EXPECT_EQ(f->type(), row.type) << row.name;
        EXPECT_EQ(f->paramText(), row.text) << row.name;
        expectParams(f->params(), row.params, row.name);
        // In a freshly built registry the current parameters still equal the defaults.
        expectParams(f->defaultParams(), row.params, row.name);
    }
    for (const ProprietaryRow& row : kProprietary) {
        const formula::FormulaFactoryPtr& f = all[i++];
        EXPECT_EQ(f->name(), row.name);
        EXPECT_EQ(f->shortName(), row.shortName);
        EXPECT_EQ(f->functionId(), row.functionId);
        EXPECT_EQ(f->type(), row.type) << row.name;
        const std::string name = row.name;
        // Only these two proprietary formulas take a parameter; each of the others has empty
        // params and the same placeholder text.
        if (name == "泽岐标") {
            EXPECT_EQ(f->paramText(), "{}日移动平均线");
            expectParams(f->params(), {{"M", 64, 2, 999}}, name);
        } else if (name == "泽岐标副图") {
            EXPECT_EQ(f->paramText(), "{}日布林线;");
            expectParams(f->params(), {{"M", 12, 2, 999}}, name);
        } else {
            EXPECT_EQ(f->paramText(), "无参数设置") << name;
            EXPECT_TRUE(f->params().empty()) << name;
        }
    }
}

TEST(FormulaRegistry, FindIsExactAndCaseSensitive) {
    EXPECT_EQ(registry().find("MACD")->name(), "MACD");
    EXPECT_EQ(registry().find("分时成交")->type(), 4u);
    // Case variants, a trailing space, a prefix and an empty name all miss; there is no partial
    // match.
    for (const char* name : {"macd", "Macd", "MACD ", "ma", "kline", "", "ene轨道线", "资金"})
        EXPECT_FALSE(registry().find(name)) << name;
    EXPECT_EQ(registry().find("ENE轨道线")->shortName(), "ENEGDX");
}

TEST(FormulaRegistry, TypeMasksSelectOverlaysAndPanes) {
    // A formula is selected when its type shares any bit with the mask. Mask 3 picks types 1 and
    // 2, mask 60 picks 4, 8 and 68 (68 & 60 = 4), and mask 64 picks 64 and 68. Formulas of type 68
    // therefore appear under 60 and 64 but not under 3. Results keep registration order, and mask
    // 0 matches nothing.
    EXPECT_EQ(namesOf(registry().formulasOfType(3)),
              (std::vector<std::string>{"MA", "MA2", "MBOLL", "BBI", "EXPMA", "龙禅", "主升浪通道", "大爆炸",
                                        "ENE轨道线", "操盘决策", "潜龙出海", "短金长银", "BS决策", "泽岐标",
                                        "多空分界"}));
    EXPECT_EQ(namesOf(registry().formulasOfType(60)),
              (std::vector<std::string>{"分时成交", "VOL", "MACD", "BOLL", "KD", "KDJ", "RSI", "WR", "BIAS", "CCI",
                                        "DMA", "BRAR", "PSY", "资金动向", "分时决策", "强者恒强", "黄金交叉点", "新量",
                                        "短金长银副图", "泽岐标副图", "缠论MACD", "吻", "步步高升消费",
                                        "步步高升中证", "步步高升医药", "波段提醒", "主力吸筹"}));
    EXPECT_EQ(namesOf(registry().formulasOfType(2)), (std::vector<std::string>{"主升浪通道", "操盘决策"}));
    EXPECT_EQ(namesOf(registry().formulasOfType(8)), (std::vector<std::string>{"BOLL"}));
    EXPECT_EQ(namesOf(registry().formulasOfType(64)),
              (std::vector<std::string>{"MLINE", "SMLINE", "MVOL", "KLINE", "SKLINE", "短金长银副图", "泽岐标副图",
                                        "波段提醒", "主力吸筹"}));
    EXPECT_TRUE(registry().formulasOfType(0).empty());
}

TEST(FormulaRegistry, GroupsInTheirOrder) {
    struct Row {
        const char* name;
        const char* permission;
        const char* shortName;
        std::vector<std::string> formulas;
    };
    // Group order is fixed. Each group's permission equals the function id of its first formula,
    // which is empty for BBI and EXPMA. Members can come from either table, e.g. VOL in the 泽岐标
    // group.
    const Row rows[] = {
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
    const auto& groups = registry().groups();
    ASSERT_EQ(groups.size(), std::size(rows));
    for (size_t i = 0; i < groups.size(); ++i) {
        EXPECT_EQ(groups[i]->name, rows[i].name);
        EXPECT_EQ(groups[i]->permission, rows[i].permission);
        EXPECT_EQ(groups[i]->shortName, rows[i].shortName);
        EXPECT_EQ(groups[i]->formulas, rows[i].formulas);
        for (const std::string& member : groups[i]->formulas) EXPECT_TRUE(registry().find(member)) << member;
    }
    // Index 10 is the eleventh row; findGroup returns that same object and matches names
    // case-sensitively.
    EXPECT_EQ(registry().findGroup("一石三鸟"), groups[10]);
    EXPECT_FALSE(registry().findGroup("bbi"));
}

TEST(FormulaRegistry, FirstOfTwoEqualNamesWins) {
    formula::FormulaService own;
    auto build = [](FmlVm* vm) { return fml_ctx_create(vm); };
    // Both entries are kept, and find returns the earlier one, whose type is 4.
    own.addFormula(std::make_shared<formula::LocalFormula>(4, "X", "", std::vector<FormulaParam>{}, build));
    own.addFormula(std::make_shared<formula::LocalFormula>(1, "X", "", std::vector<FormulaParam>{}, build));
    EXPECT_EQ(own.formulas().size(), 2u);
    EXPECT_EQ(own.find("X")->type(), 4u);
}

// ---- instances -------------------------------------------------------------

class FormulaInstances : public ::testing::Test {
protected:
    // A vm per test, released when the fixture is destroyed.
    FmlVm* vm = fml_vm_create();
    ~FormulaInstances() override { fml_vm_release(vm); }
};

TEST_F(FormulaInstances, TitleWritesValuesAsAStreamWritesFloats) {
    formula::FormulaService own;
    // This test uses its own service, because the loop below changes parameter values.
    formula::registerBuiltinFormulas(own);
    struct Row { const char* name; std::vector<float> values; const char* title; };
    // Values print like default float stream output: up to six significant digits, no trailing
    // zeros and exponent form when needed. So 1234567 prints as 1.23457e+06 and 12340 as 12340.
    const Row rows[] = {
        {"MACD", {}, "MACD(12,9,26)"},
        {"KLINE", {}, "KLINE()"},
        {"分时成交", {}, "分时成交()"},
        {"MA2", {}, "MA2(5,10,20,60,120,250,0,0,0,0)"},
        {"资金动向", {}, "资金动向()"},
        {"CCI", {0.015f}, "CCI(0.015)"},
        {"VOL", {12.35f, 12340}, "VOL(12.35,12340)"},
        {"BOLL", {1234567}, "BOLL(1.23457e+06)"},
        {"WR", {-2.5f, 0.0001f}, "WR(-2.5,0.0001)"},
    };
    for (const Row& row : rows) {
        const formula::FormulaFactoryPtr factory = own.find(row.name);
        // Only the listed leading parameters are overwritten before the instance is created.
        for (size_t i = 0; i < row.values.size(); ++i) factory->params()[i].value = row.values[i];
        EXPECT_EQ(factory->create(vm)->title(), row.title);
    }
}

TEST_F(FormulaInstances, ParametersReachTheEngineAndLaterChangesOnlyLaterInstances) {
    formula::FormulaService own;
    formula::registerBuiltinFormulas(own);
    const formula::FormulaFactoryPtr factory = own.find("MACD");
    // The instance takes the parameters as they stand at create(), so changing the factory
    // afterwards affects only instances created later.
    const formula::FormulaPtr before = factory->create(vm);
    factory->params()[0].value = 6;
    const formula::FormulaPtr after = factory->create(vm);
    auto shortValue = [](const formula::Formula& f) {
        // Reads the SHORT value the engine holds in the instance's context.
        return fml_argument_data_number(fml_get_static_argument(f.context(), "SHORT"))[0];
    };
    EXPECT_EQ(shortValue(*before), 12.0f);
    EXPECT_EQ(shortValue(*after), 6.0f);
    EXPECT_EQ(before->params()[0].value, 12.0f);
    EXPECT_EQ(after->title(), "MACD(6,9,26)");
    EXPECT_EQ(factory->defaultParams()[0].value, 12.0f);
    EXPECT_EQ(after->type(), 4u);
    EXPECT_EQ(after->name(), "MACD");
}

int g_released = 0;
FmlContext* g_lastReleased = nullptr;
// Release hook that counts its calls and remembers the context it got, without freeing it.
void countRelease(FmlContext* ctx) {
    ++g_released;
    g_lastReleased = ctx;
}

TEST_F(FormulaInstances, TheLastOwnerReleasesTheContext) {
    g_released = 0;
    FmlContext* ctx = fml_ctx_create(vm);
    {
        auto first = std::make_shared<formula::Formula>(4, "", "T", std::vector<FormulaParam>{}, countRelease, ctx);
        formula::FormulaPtr second = first;
        // Dropping one of two owners releases nothing; the single release comes when the scope
        // ends the last owner.
        first.reset();
        EXPECT_EQ(g_released, 0);
    }
    EXPECT_EQ(g_released, 1);
    EXPECT_EQ(g_lastReleased, ctx);
    // countRelease frees nothing, so the test releases the context itself.
    fml_ctx_release(ctx);
    { formula::Formula empty(4, "", "T", {}, countRelease, nullptr); }
    EXPECT_EQ(g_released, 1) << "no context, nothing released";
}

TEST_F(FormulaInstances, NoVmNoInstance) {
    // Without a vm, create() returns an empty pointer; the shared registry is only read here.
    EXPECT_FALSE(registry().find("MA")->create(nullptr));
}

}  // namespace
