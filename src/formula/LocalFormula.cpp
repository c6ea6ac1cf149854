/*
 * A formula factory whose instances run a program made by a builder function. create builds the
 * context, wraps it in a Formula released through fml_ctx_release, and gives it a copy of the
 * factory's current parameters. It then writes the title and pushes the values into the context.
 */
#include "formula/LocalFormula.h"

#include <QDebug>

#include <utility>

namespace formula {

// The name is used both as the short name and the name, and no permission is required.
LocalFormula::LocalFormula(uint32_t type, const std::string& name, std::string paramText,
                           std::vector<FormulaParam> params, Builder builder)
    : BasicFormulaFactory(type, name, name, std::string(), std::move(paramText), std::move(params)),
      m_builder(builder) {}

LocalFormula::LocalFormula(uint32_t type, std::string shortName, std::string name, std::string functionId,
                           std::string paramText, std::vector<FormulaParam> params, Builder builder)
    : BasicFormulaFactory(type, std::move(shortName), std::move(name), std::move(functionId),
                          std::move(paramText), std::move(params)),
      m_builder(builder) {}

FormulaPtr LocalFormula::create(FmlVm* vm) const {
    // No builder or no vm leaves the context null, which yields a warning and an empty pointer.
    FmlContext* ctx = m_builder != nullptr && vm != nullptr ? m_builder(vm) : nullptr;
    if (ctx == nullptr) {
        qWarning() << "formula: the program of" << QString::fromStdString(name()) << "could not be built";
        return FormulaPtr();
    }
    // The title starts empty and is written by makeTitle below; the context is freed when the last
    // owner lets go.
    auto instance = std::make_shared<Formula>(type(), std::string(), name(), std::vector<FormulaParam>(),
                                              &fml_ctx_release, ctx);
    // Assigning the vector copies it, so later edits to the instance and to the factory do not
    // reach each other.
    instance->params() = params();
    instance->makeTitle();
    // The title comes first, then the values go into the context.
    instance->applyParams();
    return instance;
}

}  // namespace formula
