// FmlVm: host functions and plug-in slots shared by the contexts of a vm.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "voridedeze.h"
#include "voridedeze_plugin.h"

struct FmlVm {
    struct HostFunction {
        std::string name;  // upper case
        void *user = nullptr;
        FmlHostFunction callback = nullptr;
        int argc = 0;
    };
    struct PluginSlot {
        void *library = nullptr;
        const FmlPluginTable *table = nullptr;
    };
    static constexpr int kPluginSlots = 3;

    std::vector<HostFunction> hosts;
    // Bumped whenever the host-function table changes, so contexts
    // recompile their name resolution.
    uint64_t generation = 1;
    PluginSlot plugins[kPluginSlots];

    ~FmlVm();
    int findHost(const char *name) const;  // case-insensitive; -1 when absent
    bool loadPlugin(const char *file, int slot);
    void unloadPlugin(int slot);
};
