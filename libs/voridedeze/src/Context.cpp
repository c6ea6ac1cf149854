/*
 * Manages a formula instance's run state and name lookup. clean resets what a run produced but
 * keeps allocations. findResult searches, in order, variables assigned this run, externals
 * resolved this run, and non-empty statics. Variables are wrapped in their own FmlArgument view.
 * externalSlot finds or appends a data slot by name.
 */
#include "Context.h"

#include <cstring>

#include "Call.h"

void FmlContext::clean()
{
    stream.reset();
    pool.releaseAll();
    // Variables become Kind::None, which findResult skips; the Variable objects and their views
    // remain.
    for (auto &v : variables)
        v->value = vdz::Value();
    // Externals must be resolved again before findResult returns them.
    for (auto &e : externals)
        e->resolved = false;
    outputs.clear();
    drawings.clear();
    stack.clear();
    cache.clear();
    texts.reset();
    error.clear();
}

FmlArgument *FmlContext::findStatic(const char *name)
{
    for (auto &s : statics) {
        if (s->name == name)
            return s.get();
    }
    return nullptr;
}

static void fillView(FmlArgument &view, const vdz::Value &value, int bars)
{
    view.clear();
    switch (value.kind) {
    case vdz::Kind::Number: {
        // Callers index literal variables by bar like any series.
        float *p = view.writeNumbers(bars > 0 ? bars : 1);
        for (int i = 0; i < view.count; ++i)
            p[i] = value.number;
        view.literal = true;
        break;
    }
    case vdz::Kind::Series:
        view.content = FmlArgument::Content::Numbers;
        // The series is referenced, not copied.
        view.view = value.data;
        view.count = bars;
        break;
    case vdz::Kind::Text:
        view.content = FmlArgument::Content::Text;
        view.text = value.text;
        break;
    default:
        break;
    }
    // Marked as verified so no NaN scan runs; shape keeps the -1 that clear left.
    view.verified = true;
}

FmlArgument *FmlContext::findResult(const char *name)
{
    if (name == nullptr)
        return nullptr;
    const auto &names = program.variableNames;
    for (size_t i = 0; i < names.size() && i < variables.size(); ++i) {
        Variable &v = *variables[i];
        // Variables not assigned in this run are passed over, even if their names match.
        if (v.value.kind != vdz::Kind::None && std::strcmp(names[i], name) == 0) {
            v.view.name = name;
            fillView(v.view, v.value, bars);
            return &v.view;
        }
    }
    for (auto &e : externals) {
        if (e->resolved && e->argument.name == name)
            return &e->argument;
    }
    FmlArgument *s = findStatic(name);
    return s != nullptr && s->content != FmlArgument::Content::Empty ? s : nullptr;
}

int FmlContext::externalSlot(const char *name)
{
    for (size_t i = 0; i < externals.size(); ++i) {
        if (externals[i]->argument.name == name)
            return static_cast<int>(i);
    }
    // unique_ptr keeps each External at a fixed address as the vector grows, so pointers returned
    // by findResult remain valid.
    externals.push_back(std::make_unique<External>());
    externals.back()->argument.name = name;
    return static_cast<int>(externals.size()) - 1;
}
