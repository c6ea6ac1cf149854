// Reference data handed in as JSON (blocks, margin list, ratings). Loaded on
// any thread, kept for the whole process, and replayed onto the universe of
// every engine run; the engine picks up loads made while it runs.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "vadizada.h"

namespace vadizada {

struct BlockOverlay {
    enum class Mode { Replace, Add, Remove };
    int64_t id = 0;
    int category = QUOTE_CATEGORY_CONCEPT;
    std::string name;          // empty: keep the current name
    std::string indexCode;     // empty: keep or generate
    int indexMarket = 1;
    Mode mode = Mode::Replace;
    bool hasCodes = false;
    std::vector<std::string> keys;  // Universe::keyOf
};

class ReferenceData {
public:
    static ReferenceData& instance();

    // Parse and store; the number of entries, or QUOTE_E_ARGUMENT (nothing stored).
    int loadBlocks(const char* text, int length);
    int loadMargin(const char* text, int length);
    int loadRatings(const char* text, int length);

    // Incremented by every successful load.
    uint64_t version() const;
    // Block overlays from position `from` on.
    std::vector<BlockOverlay> blocksSince(size_t from) const;
    size_t blockCount() const;
    // -1 when no list says anything about the key, else 0 or 1.
    int marginOverride(const std::string& key) const;
    // -1 when no rating was loaded for the key.
    int rating(const std::string& key) const;
    std::unordered_map<std::string, int> ratings() const;
    std::unordered_map<std::string, int> margins() const;

private:
    ReferenceData() = default;

    mutable std::mutex mutex_;
    uint64_t version_ = 0;
    std::vector<BlockOverlay> blocks_;
    std::unordered_map<std::string, int> margin_;
    std::unordered_map<std::string, int> ratings_;
};

}  // namespace vadizada
