// Every live context of the process, by id.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "ContextState.h"

namespace vadizada {

class ContextRegistry {
public:
    static ContextRegistry& instance();

    std::shared_ptr<ContextState> create();
    std::shared_ptr<ContextState> find(const quote_ctx_t* handle) const;
    // Removes the context and marks it released; null when unknown.
    std::shared_ptr<ContextState> remove(const quote_ctx_t* handle);
    std::vector<std::shared_ptr<ContextState>> all() const;

private:
    ContextRegistry() = default;
    mutable std::mutex mutex_;
    uint64_t nextId_ = 1;
    std::unordered_map<uint64_t, std::shared_ptr<ContextState>> contexts_;
};

}  // namespace vadizada
