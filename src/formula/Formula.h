#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "formula/FormulaParam.h"
#include "voridedeze.h"

namespace formula {

// One runnable formula instance: an engine context holding the program and
// the parameter values pushed into it. Always held by shared ownership
// (std::make_shared); the context is released with the last owner.
class Formula {
public:
    using ReleaseFunction = void (*)(FmlContext*);

    Formula(uint32_t type, std::string title, std::string name, std::vector<FormulaParam> params,
            ReleaseFunction release, FmlContext* ctx);
    ~Formula();
    Formula(const Formula&) = delete;
    Formula& operator=(const Formula&) = delete;

    uint32_t type() const { return m_type; }
    const std::string& title() const { return m_title; }
    const std::string& name() const { return m_name; }
    // The instance's own copy; callers may append (the chart adds "_color")
    // and then call makeTitle() and applyParams() again.
    std::vector<FormulaParam>& params() { return m_params; }
    const std::vector<FormulaParam>& params() const { return m_params; }
    FmlContext* context() const { return m_ctx; }

    // title = name(v1,v2,...) with the values written as a standard stream
    // writes a float; "name()" without parameters. Internal parameters
    // (FormulaParam::isInternal) carry raw bits and are left out.
    void makeTitle();

    // Pushes every parameter, in order, into the context as a one-value
    // literal static argument. Values are copied bit for bit, so a colour
    // pattern reaches the engine unchanged. Nothing without a context.
    void applyParams();

private:
    uint32_t m_type;
    std::string m_title;
    std::string m_name;
    std::vector<FormulaParam> m_params;
    ReleaseFunction m_release;
    FmlContext* m_ctx;
};

using FormulaPtr = std::shared_ptr<Formula>;

}  // namespace formula
