#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace backoffice {

// Heartbeat times kept in memory and written to the database in batches, so
// a heartbeat costs one indexed read and no write transaction.
class SessionActivity {
public:
    void record(int64_t sessionId, int64_t when);
    std::optional<int64_t> lastSeen(int64_t sessionId) const;
    void forget(int64_t sessionId);
    // The buffered times, left in place until settle() so that a reader
    // never sees a time vanish before the database holds it.
    std::vector<std::pair<int64_t, int64_t>> pending() const;
    // Drops the entries the database now holds (those not newer than written).
    void settle(const std::vector<std::pair<int64_t, int64_t>>& written);

private:
    mutable std::mutex mutex_;
    std::unordered_map<int64_t, int64_t> lastSeen_;
};

}  // namespace backoffice
