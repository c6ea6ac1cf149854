#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace backoffice {

class SqliteDatabase;

// Market news for the terminal's home page: a title, a source, the time it
// was published (China time) and a plain-text body whose paragraphs are
// separated by line breaks. The body is shown as a page of its own.
class NewsStore {
public:
    static constexpr size_t kMaxTitleLength = 80;
    static constexpr size_t kMaxSourceLength = 32;
    static constexpr size_t kMaxBodyLength = 20000;
    static constexpr int kMaxListed = 100;

    struct Item {
        int64_t id = 0;
        std::string title;
        std::string source;
        std::string time;  // "yyyy-MM-dd HH:mm:ss"
        std::string body;
    };

    explicit NewsStore(SqliteDatabase& db) : db_(db) {}

    // The newest `count` items, newest first: [{"id", "title", "source", "time"}].
    nlohmann::json latest(int count);
    std::optional<Item> find(int64_t id);
    // Checks every field (ApiError 1001 naming the bad one) and stores the item.
    int64_t add(const Item& item);
    bool remove(int64_t id);

private:
    SqliteDatabase& db_;
};

}  // namespace backoffice
