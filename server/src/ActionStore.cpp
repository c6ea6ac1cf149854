/*
 * Validates uploaded user-action JSON items into UserAction values, and stores and reads them in
 * the user_actions SQLite table. fromJson checks one item at a time. append writes a whole batch
 * for one user and session, stamping every row with the same receive time. recent reads a user's
 * newest rows back as JSON and renders the stored integer receive time as date-time text.
 */
#include "ActionStore.h"

#include "Clock.h"
#include "SqliteDatabase.h"
#include "SqliteStatement.h"
#include "TextRules.h"

namespace backoffice {

// Every field is checked before anything is written to out, so on failure out is left unchanged
// and error names the first bad field. The checks run in the order do_action, remark, create_time.
bool UserAction::fromJson(const nlohmann::json& item, UserAction& out, std::string& error) {
    if (!item.is_object()) {
        error = "动作应为对象";
        return false;
    }
    auto action = item.find("do_action");
    if (action == item.end() || !action->is_string() || !TextRules::isCleanText(action->get<std::string>(), kMaxActionLength)) {
        error = "do_action 无效";
        return false;
    }
    auto remark = item.find("remark");
    std::string remarkText;
    // A missing or null remark becomes an empty string. An empty string skips the text check, so
    // only a non-empty remark must pass isCleanText within kMaxRemarkLength.
    if (remark != item.end() && !remark->is_null()) {
        if (!remark->is_string()) {
            error = "remark 应为文本";
            return false;
        }
        remarkText = remark->get<std::string>();
        if (!remarkText.empty() && !TextRules::isCleanText(remarkText, kMaxRemarkLength)) {
            error = "remark 无效";
            return false;
        }
    }
    auto time = item.find("create_time");
    if (time == item.end() || !time->is_string() || !Clock::isValidDateTime(time->get<std::string>())) {
        error = "create_time 应为 yyyy-MM-dd HH:mm:ss";
        return false;
    }
    out.doAction = action->get<std::string>();
    out.remark = remarkText;
    out.createTime = time->get<std::string>();
    return true;
}

// One prepared statement is reused for every action. reset clears the previous execution before
// the next bind. An empty vector inserts nothing. Each row gets the same received_at value, now.
void ActionStore::append(int64_t userId, int64_t sessionId, const std::vector<UserAction>& actions, int64_t now) {
    SqliteStatement stmt(db_,
                         "INSERT INTO user_actions (user_id, session_id, do_action, remark, create_time, received_at) "
                         "VALUES (?, ?, ?, ?, ?, ?)");
    for (const UserAction& a : actions) {
        stmt.reset();
        stmt.bind(1, userId).bind(2, sessionId).bind(3, a.doAction).bind(4, a.remark).bind(5, a.createTime).bind(6, now);
        stmt.run();
    }
}

// ORDER BY id DESC returns rows in reverse insertion order, not create_time order; LIMIT caps the
// row count at limit. Column 3 holds an integer time that formatDateTime turns into text.
nlohmann::json ActionStore::recent(int64_t userId, int limit) {
    SqliteStatement stmt(db_,
                         "SELECT do_action, remark, create_time, received_at FROM user_actions WHERE user_id = ? "
                         "ORDER BY id DESC LIMIT ?");
    stmt.bind(1, userId).bind(2, limit);
    nlohmann::json out = nlohmann::json::array();
    while (stmt.step()) {
        out.push_back({{"do_action", stmt.columnText(0)},
                       {"remark", stmt.columnText(1)},
                       {"create_time", stmt.columnText(2)},
                       {"received_at", Clock::formatDateTime(stmt.columnInt(3))}});
    }
    return out;
}

}  // namespace backoffice
