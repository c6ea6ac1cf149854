#pragma once

#include <string>
#include <vector>

#include "DailyBars.h"
#include "formula/Formula.h"
#include "voridedeze.h"

namespace formulatest {

// Runs formula instances the way a chart does: one vm with the host
// function DYNAINFO, the plug-ins loaded into slots 1 and 3 (when given),
// and a miss callback that serves the chart's data names from the bars.
class ChartRunner {
public:
    explicit ChartRunner(bool withPlugins = true);
    ~ChartRunner();
    ChartRunner(const ChartRunner&) = delete;
    ChartRunner& operator=(const ChartRunner&) = delete;

    FmlVm* vm() const { return m_vm; }
    void setBars(std::vector<Bar> bars) { m_bars = std::move(bars); }
    const std::vector<Bar>& bars() const { return m_bars; }
    void setCode(const std::string& code) { m_code = code; }

    // clean, data length, miss callback, run; false with error() on failure.
    bool run(const formula::Formula& instance);
    std::string error(const formula::Formula& instance) const;

    // A variable of the last run, one value per bar (empty when missing).
    static std::vector<float> series(const formula::Formula& instance, const char* name);
    // Names and colours of the named outputs at a bar, in output order.
    static std::vector<FmlOutputEntry> entries(const formula::Formula& instance, int bar);
    // Number of drawing operations of a type (FmlOpType).
    static int opCount(const formula::Formula& instance, int type);
    // Colour of every drawing operation, in output order.
    static std::vector<uint32_t> opColours(const formula::Formula& instance);

private:
    static int miss(void* user, FmlContext* ctx, FmlArgument* arg, const char* name);
    static int dynaInfo(void* user, int argc, FmlArgument* const* args);

    FmlVm* m_vm;
    std::vector<Bar> m_bars;
    std::string m_code = "600000";
};

}  // namespace formulatest
