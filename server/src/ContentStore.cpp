/*
 * Reads and edits the marquee and quick-menu tables. Lists come back as JSON arrays ordered by
 * position, then id. Additions check their text with TextRules, then append at the end using one
 * past the highest current position, counted per menu for the quick menu. Removals report whether
 * a row was actually deleted.
 */
#include "ContentStore.h"

#include "ApiError.h"
#include "SqliteDatabase.h"
#include "SqliteStatement.h"
#include "TextRules.h"

namespace backoffice {

namespace {

// Binds the menu only when one is given. COALESCE makes an empty table give 1, and positions 1, 2
// and 5 give 6.
int64_t nextPosition(SqliteDatabase& db, const char* sql, const std::string* menu) {
    SqliteStatement stmt(db, sql);
    if (menu) stmt.bind(1, *menu);
    stmt.step();
    return stmt.columnInt(0);
}

// changes() shows whether the id matched a row, so an unknown id gives false.
bool deleteById(SqliteDatabase& db, const char* sql, int64_t id) {
    SqliteStatement stmt(db, sql);
    stmt.bind(1, id);
    stmt.run();
    return db.changes() > 0;
}

}  // namespace

nlohmann::json ContentStore::marquee() {
    SqliteStatement stmt(db_, "SELECT id, text, url FROM marquee ORDER BY position, id");
    nlohmann::json out = nlohmann::json::array();
    while (stmt.step()) {
        out.push_back({{"id", stmt.columnInt(0)}, {"text", stmt.columnText(1)}, {"url", stmt.columnText(2)}});
    }
    return out;
}

// An empty url is allowed; a non-empty one must pass the same text check, up to kMaxFlagLength.
int64_t ContentStore::addMarquee(const std::string& text, const std::string& url) {
    if (!TextRules::isCleanText(text, kMaxTextLength)) throw ApiError::badParameter("跑马灯文字无效");
    if (!url.empty() && !TextRules::isCleanText(url, kMaxFlagLength)) throw ApiError::badParameter("链接无效");
    int64_t position = nextPosition(db_, "SELECT COALESCE(MAX(position), 0) + 1 FROM marquee", nullptr);
    SqliteStatement stmt(db_, "INSERT INTO marquee (text, url, position) VALUES (?, ?, ?)");
    stmt.bind(1, text).bind(2, url).bind(3, position);
    stmt.run();
    // Returns the id of the new row, which removeMarquee takes.
    return db_.lastInsertRowId();
}

bool ContentStore::removeMarquee(int64_t id) { return deleteById(db_, "DELETE FROM marquee WHERE id = ?", id); }

nlohmann::json ContentStore::quickMenu(const std::string& menu) {
    SqliteStatement stmt(db_, "SELECT id, title, flag FROM quick_menu WHERE menu = ? ORDER BY position, id");
    stmt.bind(1, menu);
    nlohmann::json out = nlohmann::json::array();
    while (stmt.step()) {
        out.push_back({{"id", stmt.columnInt(0)}, {"title", stmt.columnText(1)}, {"flag", stmt.columnText(2)}});
    }
    return out;
}

int64_t ContentStore::addQuickMenu(const std::string& menu, const std::string& title, const std::string& flag) {
    // Menu and title are each limited to 16 characters.
    if (!TextRules::isCleanText(menu, 16)) throw ApiError::badParameter("菜单版本无效");
    if (!TextRules::isCleanText(title, 16)) throw ApiError::badParameter("按钮标题无效（1-16 个字符）");
    if (!TextRules::isCleanText(flag, kMaxFlagLength)) throw ApiError::badParameter("路由无效");
    int64_t position =
        nextPosition(db_, "SELECT COALESCE(MAX(position), 0) + 1 FROM quick_menu WHERE menu = ?", &menu);
    SqliteStatement stmt(db_, "INSERT INTO quick_menu (menu, title, flag, position) VALUES (?, ?, ?, ?)");
    stmt.bind(1, menu).bind(2, title).bind(3, flag).bind(4, position);
    stmt.run();
    return db_.lastInsertRowId();
}

bool ContentStore::removeQuickMenu(int64_t id) { return deleteById(db_, "DELETE FROM quick_menu WHERE id = ?", id); }

}  // namespace backoffice
