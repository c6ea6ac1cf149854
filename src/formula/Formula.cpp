/*
 * Owns one engine context and frees it through the stored release function. makeTitle and
 * applyParams both read m_params, so edits to the parameters need both called again.
 */
#include "formula/Formula.h"

#include <cstring>
#include <utility>

namespace formula {

Formula::Formula(uint32_t type, std::string title, std::string name, std::vector<FormulaParam> params,
                 ReleaseFunction release, FmlContext* ctx)
    : m_type(type),
      m_title(std::move(title)),
      m_name(std::move(name)),
      m_params(std::move(params)),
      m_release(release),
      m_ctx(ctx) {}

Formula::~Formula() {
    // Released only when both the context and the release function are set.
    if (m_ctx != nullptr && m_release != nullptr) m_release(m_ctx);
}

void Formula::makeTitle() {
    std::string title = m_name + "(";
    bool first = true;
    for (const FormulaParam& param : m_params) {
        // Commas go only between shown values: parameters 5, _color, 10 give "name(5,10)".
        if (param.isInternal()) continue;
        if (!first) title += ",";
        title += FormulaParam::textOf(param.value);
        first = false;
    }
    m_title = title + ")";
}

void Formula::applyParams() {
    if (m_ctx == nullptr) return;
    for (const FormulaParam& param : m_params) {
        FmlArgument* arg = fml_get_static_argument(m_ctx, param.name.c_str());
        // A parameter the program does not declare is skipped without notice.
        if (arg == nullptr) continue;
        fml_argument_literal(arg, 1);
        float* cell = fml_argument_data(arg, 1);
        // Copies the float's bytes, so a raw colour pattern is not converted.
        if (cell != nullptr) std::memcpy(cell, &param.value, sizeof param.value);
    }
}

}  // namespace formula
