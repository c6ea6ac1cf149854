// Generated security names with their pinyin initials: a two-character
// brand from a table of characters whose initials are known, then a
// trade word of the security's industry.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>

namespace vadizada {

class NameGenerator {
public:
    struct Name {
        std::string name;
        std::string pinyin;
    };

    explicit NameGenerator(uint64_t seed) : seed_(seed) {}

    // Marks a name as taken (real names of the built-in list).
    void reserve(const std::string& name) { used_.insert(name); }
    // A unique company name for an industry (0..29).
    Name company(int industry, uint64_t salt);
    // "<brand><word>" with a given trade word; unique.
    Name withWord(const char* word, const char* wordInitials, uint64_t salt);

private:
    Name brand(uint64_t h) const;

    uint64_t seed_;
    std::unordered_set<std::string> used_;
};

}  // namespace vadizada
