#pragma once

#include "formula/BasicFormulaFactory.h"

namespace formula {

// A formula whose program is compiled in: the builder creates an engine
// context and pushes the program's op codes into it.
class LocalFormula : public BasicFormulaFactory {
public:
    // Returns a new context holding the program, or null on failure.
    using Builder = FmlContext* (*)(FmlVm* vm);

    // A standard indicator: the name is also the short name; no function id.
    LocalFormula(uint32_t type, const std::string& name, std::string paramText, std::vector<FormulaParam> params,
                 Builder builder);
    // A built-in proprietary formula guarded by functionId.
    LocalFormula(uint32_t type, std::string shortName, std::string name, std::string functionId,
                 std::string paramText, std::vector<FormulaParam> params, Builder builder);

    // Builds the program, copies the current parameters, makes the title and
    // pushes the parameters into the context.
    FormulaPtr create(FmlVm* vm) const override;

private:
    Builder m_builder;
};

}  // namespace formula
