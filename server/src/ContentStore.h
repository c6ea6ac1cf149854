#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace backoffice {

class SqliteDatabase;

// Marquee texts and quick-bar entries: small editorial lists in display order.
class ContentStore {
public:
    static constexpr size_t kMaxTextLength = 200;
    static constexpr size_t kMaxFlagLength = 2000;

    explicit ContentStore(SqliteDatabase& db) : db_(db) {}

    // [{"id", "text", "url"}]
    nlohmann::json marquee();
    int64_t addMarquee(const std::string& text, const std::string& url);
    bool removeMarquee(int64_t id);

    // [{"id", "title", "flag"}] of one menu set ("v2" is the terminal's).
    nlohmann::json quickMenu(const std::string& menu);
    int64_t addQuickMenu(const std::string& menu, const std::string& title, const std::string& flag);
    bool removeQuickMenu(int64_t id);

private:
    SqliteDatabase& db_;
};

}  // namespace backoffice
