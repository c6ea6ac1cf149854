/*
 * Holds one formula's fixed description and two parameter lists. Both start equal; only m_params
 * is handed out for change.
 */
#include "formula/BasicFormulaFactory.h"

#include <utility>

namespace formula {

// shortName is copied before it is moved, and m_defaultParams copies m_params after its move. Both
// depend on the members' declaration order.
BasicFormulaFactory::BasicFormulaFactory(uint32_t type, std::string shortName, std::string name,
                                         std::string functionId, std::string paramText,
                                         std::vector<FormulaParam> params)
    : m_type(type),
      m_shortName(shortName),
      m_shortNameCopy(std::move(shortName)),
      m_name(std::move(name)),
      m_functionId(std::move(functionId)),
      m_paramText(std::move(paramText)),
      m_params(std::move(params)),
      m_defaultParams(m_params) {}

BasicFormulaFactory::~BasicFormulaFactory() = default;

}  // namespace formula
