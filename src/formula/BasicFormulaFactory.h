#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "formula/Formula.h"
#include "formula/FormulaParam.h"
#include "voridedeze.h"

namespace formula {

// The description of one registered formula and the maker of its
// instances. Type bits: 1 and 2 main-chart overlays, 4 and 8 sub-chart
// indicators, 64 the chart's own base series (never listed for selection).
class BasicFormulaFactory {
public:
    enum TypeBits : uint32_t {
        MainChart1 = 1,
        MainChart2 = 2,
        SubChart4 = 4,
        SubChart8 = 8,
        BaseSeries = 64,
    };

    BasicFormulaFactory(uint32_t type, std::string shortName, std::string name, std::string functionId,
                        std::string paramText, std::vector<FormulaParam> params);
    virtual ~BasicFormulaFactory();
    BasicFormulaFactory(const BasicFormulaFactory&) = delete;
    BasicFormulaFactory& operator=(const BasicFormulaFactory&) = delete;

    // A new instance holding the current parameters, or empty when the
    // engine could not build the program (no vm).
    virtual FormulaPtr create(FmlVm* vm) const = 0;

    uint32_t type() const { return m_type; }
    const std::string& shortName() const { return m_shortName; }
    const std::string& name() const { return m_name; }
    // The permission that guards the formula; empty for the standard ones.
    const std::string& functionId() const { return m_functionId; }
    // One line per parameter with "{}" where the value goes, "无参数设置"
    // for proprietary formulas without parameters, or empty.
    const std::string& paramText() const { return m_paramText; }
    // Current values (the user's); later instances take these.
    std::vector<FormulaParam>& params() { return m_params; }
    const std::vector<FormulaParam>& params() const { return m_params; }
    // The values at construction, never changed.
    const std::vector<FormulaParam>& defaultParams() const { return m_defaultParams; }

private:
    uint32_t m_type;
    std::string m_shortName;
    std::string m_shortNameCopy;
    std::string m_name;
    std::string m_functionId;
    std::string m_reserved;  // always empty
    std::string m_paramText;
    std::vector<FormulaParam> m_params;
    std::vector<FormulaParam> m_defaultParams;
};

using FormulaFactoryPtr = std::shared_ptr<BasicFormulaFactory>;

}  // namespace formula
