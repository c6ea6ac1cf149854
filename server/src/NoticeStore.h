#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace backoffice {

class SqliteDatabase;

struct Notice {
    std::string kind;  // "popup" or "login"
    std::string title;
    std::string content;
    std::string url;
    std::string author;
    std::string publishDate;  // shown as "date"; hidden before it
    std::string popDate;      // "pop": the day a login notice first opens
    std::string expireDate = "9999-12-31";
};

// Pop-up and login notices.
class NoticeStore {
public:
    static constexpr size_t kMaxTitleLength = 100;
    static constexpr size_t kMaxContentLength = 10000;
    static constexpr size_t kMaxUrlLength = 2000;

    explicit NoticeStore(SqliteDatabase& db) : db_(db) {}

    // Throws ApiError on invalid fields.
    int64_t add(const Notice& notice, int64_t now);
    bool remove(int64_t id);
    // Notices of `kind` published on or before `today` and not expired,
    // newest first; with afterId > 0 only those with a larger id.
    nlohmann::json current(const std::string& kind, const std::string& today, int64_t afterId);
    nlohmann::json all();

private:
    SqliteDatabase& db_;
};

}  // namespace backoffice
