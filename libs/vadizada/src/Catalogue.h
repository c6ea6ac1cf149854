// What the engine publishes for calls made on other threads: which keys are
// margin-eligible and which block each index security stands for. Kept after
// the engine stops so that these answers stay stable.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace vadizada {

class Catalogue {
public:
    static Catalogue& instance();

    void publish(std::unordered_set<std::string> margin, std::unordered_map<std::string, int64_t> indexBlocks,
                 std::unordered_set<std::string> keys);
    bool known(const std::string& key) const;
    bool margin(const std::string& key) const;
    int64_t indexBlock(const std::string& key) const;

private:
    Catalogue() = default;
    mutable std::mutex mutex_;
    std::unordered_set<std::string> margin_;
    std::unordered_map<std::string, int64_t> indexBlocks_;
    std::unordered_set<std::string> keys_;
};

}  // namespace vadizada
