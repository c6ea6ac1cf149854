#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace backoffice {

// Slows down password guessing without locking out the account's owner.
// Wrong passwords are counted per account name and client address: after
// `lockAfter` of them in a row, that address may not try that name again
// until `lockSeconds` have passed, and then it starts a fresh count. Other
// addresses, the owner's among them, are not affected. Names that do not
// exist are counted the same way, so the answers tell nothing about which
// accounts exist.
class LoginThrottle {
public:
    LoginThrottle(int lockAfter, int64_t lockSeconds) : lockAfter_(lockAfter), lockSeconds_(lockSeconds) {}

    // Seconds until `source` may try `name` again; 0 when it may now.
    int64_t secondsBlocked(const std::string& name, const std::string& source, int64_t now);
    void recordFailure(const std::string& name, const std::string& source, int64_t now);
    void recordSuccess(const std::string& name, const std::string& source);

    // Entries kept at most; past it, the ones not blocking anybody go first.
    static constexpr size_t kMaxEntries = 100000;

private:
    struct Entry {
        int failures = 0;
        int64_t blockedUntil = 0;
        int64_t lastFailure = 0;
    };
    static std::string keyOf(const std::string& name, const std::string& source);
    void forgetStale(int64_t now);

    int lockAfter_;
    int64_t lockSeconds_;
    std::mutex mutex_;
    std::unordered_map<std::string, Entry> entries_;
};

}  // namespace backoffice
