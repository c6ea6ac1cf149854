#include "ContextState.h"

namespace vadizada {

// Handles are tagged numbers, never addresses: a stale handle can be
// recognised instead of being dereferenced.
static constexpr uintptr_t kTag = 0x5;

quote_ctx_t* ContextState::handle() const {
    return reinterpret_cast<quote_ctx_t*>(static_cast<uintptr_t>(id << 4) | kTag);
}

uint64_t ContextState::idOf(const quote_ctx_t* handle) {
    const uintptr_t v = reinterpret_cast<uintptr_t>(handle);
    if ((v & 0xF) != kTag) return 0;
    return static_cast<uint64_t>(v >> 4);
}

}  // namespace vadizada
