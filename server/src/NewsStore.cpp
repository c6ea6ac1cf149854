/*
 * Keeps news items in the SQLite news table, using prepared statements with bound parameters. add
 * validates each field and inserts the item. latest lists headlines without bodies, find fetches
 * one item with its body, and remove deletes by id.
 */
#include "NewsStore.h"

#include "ApiError.h"
#include "Clock.h"
#include "SqliteDatabase.h"
#include "SqliteStatement.h"
#include "TextRules.h"

#include <algorithm>

namespace backoffice {

namespace {

// Valid UTF-8 within the length, no control characters but line breaks.
bool isCleanBody(const std::string& text, size_t maxCodePoints) {
    // An empty body is rejected. Length is counted in code points, not bytes, so a CJK character
    // counts as one.
    if (text.empty() || !TextRules::isValidUtf8(text) || TextRules::codePointCount(text) > maxCodePoints) return false;
    // Bytes of 0x80 and above pass here because UTF-8 validity is already checked; only C0
    // controls other than CR and LF, and DEL, are refused.
    return std::none_of(text.begin(), text.end(), [](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        return (c < 0x20 && c != '\n' && c != '\r') || c == 0x7F;
    });
}

}  // namespace

nlohmann::json NewsStore::latest(int count) {
    // Ties on published_at fall back to id, so items published in the same second keep a stable
    // order.
    SqliteStatement stmt(db_,
                         "SELECT id, title, source, published_at FROM news ORDER BY published_at DESC, id DESC LIMIT ?");
    // A negative count becomes LIMIT 0 and yields an empty array; anything above kMaxListed is cut
    // to 100.
    stmt.bind(1, static_cast<int64_t>(std::clamp(count, 0, kMaxListed)));
    nlohmann::json out = nlohmann::json::array();
    while (stmt.step()) {
        out.push_back({{"id", stmt.columnInt(0)},
                       {"title", stmt.columnText(1)},
                       {"source", stmt.columnText(2)},
                       {"time", stmt.columnText(3)}});
    }
    return out;
}

std::optional<NewsStore::Item> NewsStore::find(int64_t id) {
    SqliteStatement stmt(db_, "SELECT id, title, source, published_at, body FROM news WHERE id = ?");
    stmt.bind(1, id);
    if (!stmt.step()) return std::nullopt;
    return Item{stmt.columnInt(0), stmt.columnText(1), stmt.columnText(2), stmt.columnText(3), stmt.columnText(4)};
}

int64_t NewsStore::add(const Item& item) {
    // Fields are checked in order and the first bad one throws, so nothing is inserted unless all
    // four pass.
    if (!TextRules::isCleanText(item.title, kMaxTitleLength)) throw ApiError::badParameter("新闻标题无效（1-80 个字符）");
    if (!TextRules::isCleanText(item.source, kMaxSourceLength)) throw ApiError::badParameter("新闻来源无效（1-32 个字符）");
    if (!Clock::isValidDateTime(item.time)) throw ApiError::badParameter("发布时间应为 yyyy-MM-dd HH:mm:ss");
    if (!isCleanBody(item.body, kMaxBodyLength)) throw ApiError::badParameter("新闻正文无效（1-20000 个字符）");
    SqliteStatement stmt(db_, "INSERT INTO news (title, source, published_at, body) VALUES (?, ?, ?, ?)");
    stmt.bind(1, item.title).bind(2, item.source).bind(3, item.time).bind(4, item.body);
    stmt.run();
    return db_.lastInsertRowId();
}

bool NewsStore::remove(int64_t id) {
    SqliteStatement stmt(db_, "DELETE FROM news WHERE id = ?");
    stmt.bind(1, id);
    stmt.run();
    // false when no row had that id.
    return db_.changes() > 0;
}

}  // namespace backoffice
