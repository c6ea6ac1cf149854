// A vm with one context and named test data served through the miss
// callback, for running small programs in tests and benchmarks.
#pragma once

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "voridedeze.h"
#include "voridedeze_builder.hpp"

namespace vdztest {

// Tests compare results with == against this marker, so an invalid bar must carry exactly this
// value.
const float INV = FMLInvalidValue;

class EngineHarness {
public:
    EngineHarness() : vm_(fml_vm_create()) {}
    // The context is released before the vm it was made with.
    ~EngineHarness()
    {
        if (ctx_ != nullptr)
            fml_ctx_release(ctx_);
        fml_vm_release(vm_);
    }
    // Copying is deleted because the harness releases its raw vm and context pointers, and a copy
    // would release them twice.
    EngineHarness(const EngineHarness &) = delete;
    EngineHarness &operator=(const EngineHarness &) = delete;

    FmlVm *vm() const { return vm_; }
    FmlContext *ctx() const { return ctx_; }

    void setSeries(const std::string &name, std::vector<float> values)
    {
        // The data length follows the last series set, so setting several series of different
        // lengths leaves the length of the latest one.
        bars_ = static_cast<int>(values.size());
        data_[name] = Data{Data::Series, std::move(values), std::string()};
    }
    void setLiteral(const std::string &name, float value) { data_[name] = Data{Data::Literal, {value}, std::string()}; }
    void setText(const std::string &name, const std::string &text) { data_[name] = Data{Data::Text, {}, text}; }
    void setBars(int bars) { bars_ = bars; }
    int bars() const { return bars_; }
    const std::vector<std::string> &missed() const { return missed_; }

    // Takes ownership of ctx (released with the harness or the next adopt).
    void adopt(FmlContext *ctx)
    {
        if (ctx_ != nullptr)
            fml_ctx_release(ctx_);
        ctx_ = ctx;
    }
    // The chart's run sequence: clean, length, miss callback, run.
    bool run()
    {
        // Each run starts with an empty missed list, so missed() reports only the names looked up
        // by the latest run.
        missed_.clear();
        fml_ctx_clean(ctx_);
        fml_ctx_data_length(ctx_, bars_);
        fml_ctx_miss_callback(ctx_, this, &EngineHarness::miss);
        // Success means the run returned exactly 1.
        return fml_vm_run(vm_, ctx_) == 1;
    }
    std::string error() const { return fml_ctx_error_text(ctx_); }

    // Result variable as one value per bar (empty when missing).
    std::vector<float> result(const char *name) const
    {
        FmlArgument *arg = fml_get_argument(ctx_, name);
        const float *p = fml_argument_data_number(arg);
        // A name with no numeric data, such as an unknown or text result, yields an empty vector.
        if (p == nullptr)
            return {};
        return std::vector<float>(p, p + fml_argument_data_count(arg));
    }
    // Runs "R : e" in a fresh context and returns R per bar.
    std::vector<float> eval(const voridedeze::Expr &e)
    {
        voridedeze::ProgramBuilder b(vm_);
        b.out("R", e);
        // adopt releases the previous context, so pointers from an earlier eval's context must not
        // be kept.
        adopt(b.take());
        if (!run())
            return {};
        return result("R");
    }

private:
    struct Data {
        enum Kind { Series, Literal, Text } kind;
        std::vector<float> values;
        std::string text;
    };

    // Called for each name the program cannot resolve; the name is always recorded, and 0 is
    // returned for names never set.
    static int miss(void *user, FmlContext *, FmlArgument *arg, const char *name)
    {
        auto *self = static_cast<EngineHarness *>(user);
        self->missed_.push_back(name);
        auto it = self->data_.find(name);
        if (it == self->data_.end())
            return 0;
        const Data &d = it->second;
        switch (d.kind) {
        case Data::Series: {
            // A series gets a buffer of its own length, which may differ from the run's bar count.
            float *p = fml_argument_data(arg, static_cast<int>(d.values.size()));
            std::memcpy(p, d.values.data(), d.values.size() * sizeof(float));
            break;
        }
        case Data::Literal:
            // A literal is marked as such and holds a single value.
            fml_argument_literal(arg, 1);
            fml_argument_data(arg, 1)[0] = d.values[0];
            break;
        case Data::Text:
            fml_argument_string(arg, d.text.c_str(), static_cast<int>(d.text.size()));
            break;
        }
        return 1;
    }

    FmlVm *vm_;
    FmlContext *ctx_ = nullptr;
    int bars_ = 0;
    std::map<std::string, Data> data_;
    std::vector<std::string> missed_;
};

// Deterministic price-like walk (no invalid values).
inline std::vector<float> walk(int n, unsigned seed, float start = 10.0f)
{
    std::vector<float> v(static_cast<size_t>(n));
    // The seed is scrambled once, then each step advances the generator by a linear congruence.
    unsigned s = seed * 2654435761u + 12345u;
    float x = start;
    for (int i = 0; i < n; ++i) {
        s = s * 1103515245u + 12345u;
        // (s >> 8) % 2001 lies in 0..2000, so the step lies in −0.2..0.2.
        const float step = (static_cast<float>((s >> 8) % 2001u) - 1000.0f) / 5000.0f;
        // A step that would take the value to 0.5 or below is replaced by +0.3, keeping the walk
        // positive.
        x = x + step > 0.5f ? x + step : x + 0.3f;
        // Truncates to two decimals: 10.237 becomes 10.23.
        v[static_cast<size_t>(i)] = static_cast<float>(static_cast<int>(x * 100.0f)) / 100.0f;
    }
    return v;
}

}  // namespace vdztest
