#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace backoffice {

class SqliteDatabase;

// One user action as the terminal uploads it.
struct UserAction {
    static constexpr size_t kMaxActionLength = 64;
    static constexpr size_t kMaxRemarkLength = 1024;

    std::string doAction;
    std::string remark;
    std::string createTime;

    // {"do_action": text, "remark": text, "create_time": "yyyy-MM-dd HH:mm:ss"};
    // remark may be empty. On failure returns false and sets `error`.
    static bool fromJson(const nlohmann::json& item, UserAction& out, std::string& error);
};

class ActionStore {
public:
    explicit ActionStore(SqliteDatabase& db) : db_(db) {}

    void append(int64_t userId, int64_t sessionId, const std::vector<UserAction>& actions, int64_t now);
    // Newest first, for the admin tool.
    nlohmann::json recent(int64_t userId, int limit);

private:
    SqliteDatabase& db_;
};

}  // namespace backoffice
