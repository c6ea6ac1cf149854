#include "LoginThrottle.h"

#include <algorithm>
#include <cctype>

namespace backoffice {

std::string LoginThrottle::keyOf(const std::string& name, const std::string& source) {
    std::string key = source + '\n' + name;
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
    return key;
}

int64_t LoginThrottle::secondsBlocked(const std::string& name, const std::string& source, int64_t now) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = entries_.find(keyOf(name, source));
    if (it == entries_.end() || it->second.blockedUntil == 0) return 0;
    if (it->second.blockedUntil > now) return it->second.blockedUntil - now;
    entries_.erase(it);  // served its time: a fresh count
    return 0;
}

void LoginThrottle::recordFailure(const std::string& name, const std::string& source, int64_t now) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (entries_.size() >= kMaxEntries) forgetStale(now);
    Entry& entry = entries_[keyOf(name, source)];
    // A run of failures is forgotten once it is older than the lock itself.
    if (entry.blockedUntil == 0 && now - entry.lastFailure > lockSeconds_) entry.failures = 0;
    entry.lastFailure = now;
    if (++entry.failures >= lockAfter_ && lockSeconds_ > 0) entry.blockedUntil = now + lockSeconds_;
}

void LoginThrottle::recordSuccess(const std::string& name, const std::string& source) {
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.erase(keyOf(name, source));
}

void LoginThrottle::forgetStale(int64_t now) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        bool blocking = it->second.blockedUntil > now;
        it = blocking ? std::next(it) : entries_.erase(it);
    }
    // Still full of blocked entries: a flood from many addresses. Dropping
    // them all at worst lets those addresses guess a little sooner.
    if (entries_.size() >= kMaxEntries) entries_.clear();
}

}  // namespace backoffice
