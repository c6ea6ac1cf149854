/*
 * Maps ids to shared context states for the whole process; create hands out increasing ids from 1,
 * and every lookup runs under one mutex.
 */
#include "ContextRegistry.h"

namespace vadizada {

ContextRegistry& ContextRegistry::instance() {
    static ContextRegistry r;
    return r;
}

std::shared_ptr<ContextState> ContextRegistry::create() {
    std::lock_guard<std::mutex> lock(mutex_);
    auto c = std::make_shared<ContextState>(nextId_++);
    contexts_.emplace(c->id, c);
    return c;
}

std::shared_ptr<ContextState> ContextRegistry::find(const quote_ctx_t* handle) const {
    const uint64_t id = ContextState::idOf(handle);
    // A handle whose id is 0 is rejected before locking.
    if (id == 0) return nullptr;
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = contexts_.find(id);
    return it == contexts_.end() ? nullptr : it->second;
}

std::shared_ptr<ContextState> ContextRegistry::remove(const quote_ctx_t* handle) {
    const uint64_t id = ContextState::idOf(handle);
    if (id == 0) return nullptr;
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = contexts_.find(id);
    if (it == contexts_.end()) return nullptr;
    auto c = it->second;
    contexts_.erase(it);
    // The flag is set once the entry is gone, and the returned pointer keeps the state alive for
    // the caller.
    c->released.store(true);
    return c;
}

std::vector<std::shared_ptr<ContextState>> ContextRegistry::all() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::shared_ptr<ContextState>> v;
    v.reserve(contexts_.size());
    // Returns a copy, so callers iterate without holding the lock.
    for (auto& kv : contexts_) v.push_back(kv.second);
    return v;
}

}  // namespace vadizada
