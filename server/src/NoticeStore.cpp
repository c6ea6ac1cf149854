/*
 * Validates and stores pop-up and login notices in SQLite and reads them back as JSON. add rejects
 * a notice at its first bad field with an ApiError. current filters by kind, date window and id.
 * all returns every row. Both readers share one column list and one row-to-JSON mapping.
 */
#include "NoticeStore.h"

#include "ApiError.h"
#include "Clock.h"
#include "SqliteDatabase.h"
#include "SqliteStatement.h"
#include "TextRules.h"

namespace backoffice {

namespace {

// The trailing space lets WHERE or ORDER BY be appended directly. readNotice reads columns by
// their position in this list.
constexpr const char* kColumns =
    "SELECT id, kind, title, content, url, author, publish_date, pop_date, expire_date FROM notices ";

// JSON keys differ from column names: kind becomes "type", publish_date "date", pop_date "pop" and
// expire_date "expire".
nlohmann::json readNotice(const SqliteStatement& stmt) {
    return {{"id", stmt.columnInt(0)},        {"type", stmt.columnText(1)},   {"title", stmt.columnText(2)},
            {"content", stmt.columnText(3)},  {"url", stmt.columnText(4)},    {"author", stmt.columnText(5)},
            {"date", stmt.columnText(6)},     {"pop", stmt.columnText(7)},    {"expire", stmt.columnText(8)}};
}

// An empty value is allowed; otherwise the same clean-text rule as a title applies.
bool optionalText(const std::string& text, size_t max) { return text.empty() || TextRules::isCleanText(text, max); }

bool isWebUrl(const std::string& url) {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

}  // namespace

int64_t NoticeStore::add(const Notice& n, int64_t now) {
    if (n.kind != "popup" && n.kind != "login") throw ApiError::badParameter("公告类型应为 popup 或 login");
    if (!TextRules::isCleanText(n.title, kMaxTitleLength)) throw ApiError::badParameter("公告标题无效");
    // Content may hold line breaks; only its encoding and size are checked.
    if (!TextRules::isValidUtf8(n.content) || TextRules::codePointCount(n.content) > kMaxContentLength) {
        throw ApiError::badParameter("公告内容无效");
    }
    if (!optionalText(n.url, kMaxUrlLength) || (!n.url.empty() && !isWebUrl(n.url))) {
        throw ApiError::badParameter("公告链接应以 http:// 或 https:// 开头");
    }
    // The author shares the title's limit of 100 code points.
    if (!optionalText(n.author, kMaxTitleLength)) throw ApiError::badParameter("作者无效");
    // All three dates must parse, popDate included. The message appends the offending value.
    for (const std::string* date : {&n.publishDate, &n.popDate, &n.expireDate}) {
        if (!Clock::isValidDate(*date)) throw ApiError::badParameter("日期格式应为 yyyy-MM-dd: " + *date);
    }
    SqliteStatement stmt(db_,
                         "INSERT INTO notices (kind, title, content, url, author, publish_date, pop_date, expire_date, "
                         "created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    stmt.bind(1, n.kind).bind(2, n.title).bind(3, n.content).bind(4, n.url).bind(5, n.author);
    stmt.bind(6, n.publishDate).bind(7, n.popDate).bind(8, n.expireDate).bind(9, now);
    stmt.run();
    return db_.lastInsertRowId();
}

bool NoticeStore::remove(int64_t id) {
    SqliteStatement stmt(db_, "DELETE FROM notices WHERE id = ?");
    stmt.bind(1, id);
    stmt.run();
    return db_.changes() > 0;
}

// Dates are compared as text in SQL, which matches calendar order only because the yyyy-MM-dd form
// is zero-padded. With afterId 0, every row whose id is above zero passes the id test.
nlohmann::json NoticeStore::current(const std::string& kind, const std::string& today, int64_t afterId) {
    std::string sql = std::string(kColumns) +
                      "WHERE kind = ? AND publish_date <= ? AND expire_date >= ? AND id > ? ORDER BY id DESC";
    SqliteStatement stmt(db_, sql.c_str());
    stmt.bind(1, kind).bind(2, today).bind(3, today).bind(4, afterId);
    nlohmann::json out = nlohmann::json::array();
    while (stmt.step()) out.push_back(readNotice(stmt));
    return out;
}

// Every notice of every kind and date, oldest id first.
nlohmann::json NoticeStore::all() {
    std::string sql = std::string(kColumns) + "ORDER BY id";
    SqliteStatement stmt(db_, sql.c_str());
    nlohmann::json out = nlohmann::json::array();
    while (stmt.step()) out.push_back(readNotice(stmt));
    return out;
}

}  // namespace backoffice
