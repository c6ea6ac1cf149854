/*
 * A process-wide store, guarded by one mutex, of the answers the engine publishes: publish
 * replaces all three sets at once, so each lookup sees either the old or the new sets entirely.
 */
#include "Catalogue.h"

namespace vadizada {

Catalogue& Catalogue::instance() {
    static Catalogue c;
    return c;
}

void Catalogue::publish(std::unordered_set<std::string> margin, std::unordered_map<std::string, int64_t> indexBlocks,
                        std::unordered_set<std::string> keys) {
    std::lock_guard<std::mutex> lock(mutex_);
    margin_ = std::move(margin);
    indexBlocks_ = std::move(indexBlocks);
    keys_ = std::move(keys);
}

bool Catalogue::known(const std::string& key) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return keys_.count(key) != 0;
}

bool Catalogue::margin(const std::string& key) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return margin_.count(key) != 0;
}

int64_t Catalogue::indexBlock(const std::string& key) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = indexBlocks_.find(key);
    // Keys absent from the published map give 0.
    return it == indexBlocks_.end() ? 0 : it->second;
}

}  // namespace vadizada
