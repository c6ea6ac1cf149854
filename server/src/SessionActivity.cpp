/*
 * Buffers the latest heartbeat time per session under one mutex; pending() copies the buffer for a
 * flush, and settle() then drops only the entries that flush covered.
 */
#include "SessionActivity.h"

namespace backoffice {

void SessionActivity::record(int64_t sessionId, int64_t when) {
    std::lock_guard<std::mutex> lock(mutex_);
    int64_t& seen = lastSeen_[sessionId];
    // A new id starts at 0; an older or equal time is ignored.
    if (when > seen) seen = when;
}

std::optional<int64_t> SessionActivity::lastSeen(int64_t sessionId) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = lastSeen_.find(sessionId);
    if (it == lastSeen_.end()) return std::nullopt;
    return it->second;
}

void SessionActivity::forget(int64_t sessionId) {
    std::lock_guard<std::mutex> lock(mutex_);
    lastSeen_.erase(sessionId);
}

std::vector<std::pair<int64_t, int64_t>> SessionActivity::pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return {lastSeen_.begin(), lastSeen_.end()};
}

void SessionActivity::settle(const std::vector<std::pair<int64_t, int64_t>>& written) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& [id, when] : written) {
        auto it = lastSeen_.find(id);
        // Keeps entries raised after pending(): a buffered 105 against a written 100 stays for the
        // next flush.
        if (it != lastSeen_.end() && it->second <= when) lastSeen_.erase(it);
    }
}

}  // namespace backoffice
