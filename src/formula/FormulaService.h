#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "formula/BasicFormulaFactory.h"

namespace formula {

// The process-wide formula registry: every formula a chart can run, found by
// name, and the named groups of the formula tool bar, both in registration
// order. Filled once at start-up on the GUI thread; no lock.
class FormulaService {
public:
    // A named set of formulas shown together in the formula tool bar.
    struct Group {
        std::string name;
        std::string permission;  // function id; may be empty
        std::string shortName;
        std::vector<std::string> formulas;
    };
    using GroupPtr = std::shared_ptr<Group>;

    // Tests make registries of their own; the program uses instance().
    FormulaService() = default;
    FormulaService(const FormulaService&) = delete;
    FormulaService& operator=(const FormulaService&) = delete;

    // The one registry, created on first use and kept until exit.
    static FormulaService& instance();

    // Appended as given: no removal, no duplicate check.
    void addFormula(FormulaFactoryPtr factory);
    void addGroup(GroupPtr group);

    // The first formula named exactly `name` (byte-wise, case-sensitive).
    FormulaFactoryPtr find(const std::string& name) const;
    // Every formula whose type shares a bit with mask, in registration order.
    std::vector<FormulaFactoryPtr> formulasOfType(uint32_t mask) const;
    GroupPtr findGroup(const std::string& name) const;

    const std::vector<FormulaFactoryPtr>& formulas() const { return m_formulas; }
    const std::vector<GroupPtr>& groups() const { return m_groups; }

    // The parameter file: a completion flag on line 1 ("1" once written to
    // the end), then per formula, in registration order, its name and each
    // value followed by a TAB. saveParams replaces the file atomically, so
    // a crash leaves the previous file whole; false when it could not be
    // written. loadParams ignores a file that is missing or whose flag is
    // not set, reads values in parameter order (a line may hold fewer), and
    // leaves a parameter unchanged when its value is not a number or does
    // not fit a 32-bit float; a value outside the parameter's range becomes
    // the nearest end of it. True when the file was applied.
    bool loadParams(const std::string& path);
    bool saveParams(const std::string& path) const;

    // The file's content as saveParams writes it (flag set).
    std::string paramsText() const;

private:
    void applyParamLine(const std::string& line);

    std::vector<FormulaFactoryPtr> m_formulas;
    std::vector<GroupPtr> m_groups;
};

}  // namespace formula
