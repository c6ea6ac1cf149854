/*
 * Runs formula contexts on one vm the way a chart would. The constructor registers the DYNAINFO
 * host function and can load the two plug-in libraries. run() prepares a context for the current
 * bars and executes it, and the static readers pull variables, output entries and drawing
 * operations back out afterwards. Both callbacks get this object as their user pointer and read
 * m_bars and m_code, so setBars must come before run.
 */
#include "ChartRunner.h"

#include <cstring>
#include <functional>

namespace formulatest {

ChartRunner::ChartRunner(bool withPlugins) : m_vm(fml_vm_create()) {
    // This object is the user pointer that dynaInfo casts back to reach the bars.
    fml_vm_reg_fn(m_vm, this, "DYNAINFO", &ChartRunner::dynaInfo, 1);
    if (withPlugins) {
        fml_vm_load_ext_dll(m_vm, FORMULA_TEST_TREND_PLUGIN, 1);
        fml_vm_load_ext_dll(m_vm, FORMULA_TEST_CHAN_PLUGIN, 3);
    }
}

ChartRunner::~ChartRunner() { fml_vm_release(m_vm); }

bool ChartRunner::run(const formula::Formula& instance) {
    FmlContext* ctx = instance.context();
    // The context is cleaned, then told there is one value per bar, so every series that miss()
    // fills has exactly m_bars.size() entries.
    fml_ctx_clean(ctx);
    fml_ctx_data_length(ctx, static_cast<int>(m_bars.size()));
    fml_ctx_miss_callback(ctx, this, &ChartRunner::miss);
    // Only a return of exactly 1 counts as success; on any other code, error() gives the context's
    // message.
    return fml_vm_run(m_vm, ctx) == 1;
}

std::string ChartRunner::error(const formula::Formula& instance) const {
    return fml_ctx_error_text(instance.context());
}

std::vector<float> ChartRunner::series(const formula::Formula& instance, const char* name) {
    FmlArgument* arg = fml_get_argument(instance.context(), name);
    // An unknown name and a variable without numeric data both give an empty vector.
    const float* data = arg != nullptr ? fml_argument_data_number(arg) : nullptr;
    if (data == nullptr) return {};
    return std::vector<float>(data, data + fml_argument_data_count(arg));
}

std::vector<FmlOutputEntry> ChartRunner::entries(const formula::Formula& instance, int bar) {
    // At most 32 entries are read per bar; the engine's count trims the buffer, and a zero or
    // negative count yields an empty result.
    std::vector<FmlOutputEntry> out(32);
    const int filled = fml_ctx_output_selected_value(instance.context(), bar, out.data(), int(out.size()));
    out.resize(size_t(filled > 0 ? filled : 0));
    return out;
}

int ChartRunner::opCount(const formula::Formula& instance, int type) {
    return fml_ctx_op_count(instance.context(), type);
}

std::vector<uint32_t> ChartRunner::opColours(const formula::Formula& instance) {
    std::vector<uint32_t> colours;
    const int count = fml_ctx_op_count(instance.context(), -1);
    for (int i = 0; i < count; ++i) {
        int type = 0;
        FmlOp op = nullptr;
        // Sequence slots the engine cannot return are skipped, so the result can be shorter than
        // opCount(-1).
        if (fml_ctx_op_seq_get(instance.context(), i, &type, &op) == 0) continue;
        FmlOpHead head{};
        switch (type) {  // every record starts with the head
        case FML_OPTYPE_LINE: { FmlOpLine r{}; fml_ctx_op_line(instance.context(), &r, op); head = r.head; break; }
        case FML_OPTYPE_STICK: { FmlOpStick r{}; fml_ctx_op_stick(instance.context(), &r, op); head = r.head; break; }
        case FML_OPTYPE_K_LINE: { FmlOpKLine r{}; fml_ctx_op_k_line(instance.context(), &r, op); head = r.head; break; }
        case FML_OPTYPE_LITERAL_NUMBER: {
            FmlOpLiteralNumber r{};
            fml_ctx_op_literal_number(instance.context(), &r, op);
            head = r.head;
            break;
        }
        default: break;
        }
        colours.push_back(head.color);
    }
    return colours;
}

int ChartRunner::dynaInfo(void* user, int, FmlArgument* const* args) {
    const auto* self = static_cast<ChartRunner*>(user);
    // args[1] carries the selector and args[0] receives the answer; with no bars or a non-numeric
    // selector it returns 0 and writes nothing.
    if (self->m_bars.empty()) return 0;
    const float* n = fml_argument_data_number(args[1]);
    if (n == nullptr) return 0;
    float value;
    // Selector 3 gives the first bar's previous close and 11 the last bar's average, as a
    // one-value literal; any other selector returns 0.
    if (n[0] == 3.0f) value = self->m_bars.front().pClose;
    else if (n[0] == 11.0f) value = self->m_bars.back().avg;
    else return 0;
    fml_argument_literal(args[0], 1);
    fml_argument_data(args[0], 1)[0] = value;
    return 1;
}

namespace {

void literal(FmlArgument* arg, float value) {
    fml_argument_literal(arg, 1);
    fml_argument_data(arg, 1)[0] = value;
}

void fillSeries(FmlArgument* arg, const std::vector<Bar>& bars, const std::function<float(size_t)>& cell) {
    // Asks for one slot per bar and fills slot i from cell(i).
    float* out = fml_argument_data(arg, int(bars.size()));
    for (size_t i = 0; i < bars.size(); ++i) out[i] = cell(i);
}

}  // namespace

// The chart's table of data names, compared byte for byte.
int ChartRunner::miss(void* user, FmlContext*, FmlArgument* arg, const char* name) {
    // With five bars, ISLASTBAR gives 0,0,0,0,1, BARSTATUS gives 1,0,0,0,2 and CURRBARSCOUNT gives
    // 5,4,3,2,1; with a single bar BARSTATUS is 1, because the first-bar test comes first.
    const auto* self = static_cast<ChartRunner*>(user);
    const std::vector<Bar>& b = self->m_bars;
    const size_t n = b.size();
    const std::string key = name;
    // Names not in this chain return 0; every served name returns 1.
    if (key == "PERIOD") literal(arg, 5);
    else if (key == "DRAWNULL") literal(arg, FMLInvalidValue);
    else if (key == "TOTALFZNUM" || key == "FROMOPEN") literal(arg, 240);
    else if (key == "C") fillSeries(arg, b, [&](size_t i) { return b[i].close; });
    else if (key == "H") fillSeries(arg, b, [&](size_t i) { return b[i].high; });
    else if (key == "L") fillSeries(arg, b, [&](size_t i) { return b[i].low; });
    else if (key == "O") fillSeries(arg, b, [&](size_t i) { return b[i].open; });
    else if (key == "V") fillSeries(arg, b, [&](size_t i) { return b[i].vol; });
    else if (key == "AMO" || key == "AMT") fillSeries(arg, b, [&](size_t i) { return b[i].amount; });
    else if (key == "ISLASTBAR") fillSeries(arg, b, [&](size_t i) { return i + 1 == n ? 1.0f : 0.0f; });
    else if (key == "BARSTATUS")
        fillSeries(arg, b, [&](size_t i) { return i == 0 ? 1.0f : (i + 1 == n ? 2.0f : 0.0f); });
    else if (key == "CURRBARSCOUNT") fillSeries(arg, b, [&](size_t i) { return float(n - i); });
    else if (key == "DATE") fillSeries(arg, b, [&](size_t i) { return float(b[i].date); });
    else if (key == "ZSTJJ") fillSeries(arg, b, [&](size_t i) { return b[i].avg; });
    else if (key == "TIMESTAMP") {
        float* out = fml_argument_data(arg, int(n));
        // The 32 bits of each uint32 time are copied unchanged into the float slot, not converted,
        // so a reader gets the seconds back only by reinterpreting the bits.
        for (size_t i = 0; i < n; ++i) std::memcpy(out + i, &b[i].time, sizeof(float));
    } else if (key == "CODE") fml_argument_string(arg, self->m_code.c_str(), 6);
    else return 0;
    return 1;
}

}  // namespace formulatest
