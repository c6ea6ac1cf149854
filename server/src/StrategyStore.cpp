/*
 * Keeps each user's saved picking strategies in the strategies table, and the matching
 * "CND-TS-<n>" right in the permissions table, on the connection it was given. Clients see "TS-"
 * plus the row number as the id. rowOf turns an id back into a row and refuses every other
 * spelling, so each row has exactly one id. save checks size, ownership, name and limit before it
 * writes, then reads the row back through record. remove deletes the row, and revokes the right
 * only when the row belonged to the user.
 */
#include "StrategyStore.h"

#include "ApiError.h"
#include "SqliteDatabase.h"
#include "SqliteStatement.h"
#include "TextRules.h"

namespace backoffice {

namespace {

std::string idOf(int64_t row) { return std::string(StrategyStore::kIdPrefix) + std::to_string(row); }

}  // namespace

std::optional<int64_t> StrategyStore::rowOf(const std::string& id) {
    const std::string prefix = kIdPrefix;
    if (id.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    long long row = 0;
    // Rows start at 1, so "TS-0" and negative numbers give no value.
    if (!TextRules::parseInt(std::string_view(id).substr(prefix.size()), 1, INT64_MAX, row)) return std::nullopt;
    // parseInt accepts signs and leading zeros; rebuilding the id and comparing it refuses any
    // spelling other than the one idOf writes.
    if (idOf(row) != id) return std::nullopt;  // "TS-01", "TS-+1"
    return row;
}

nlohmann::json StrategyStore::list(int64_t userId) {
    SqliteStatement stmt(db_, "SELECT id, name, definition, updated_at FROM strategies WHERE user_id = ? ORDER BY id");
    stmt.bind(1, userId);
    nlohmann::json out = nlohmann::json::array();
    while (stmt.step()) {
        // A stored definition that is not valid JSON becomes nlohmann's discarded value instead of
        // throwing, so one bad row does not break the whole list.
        out.push_back({{"id", idOf(stmt.columnInt(0))},
                       {"name", stmt.columnText(1)},
                       {"definition", nlohmann::json::parse(stmt.columnText(2), nullptr, false)},
                       {"updated_at", stmt.columnInt(3)}});
    }
    return out;
}

nlohmann::json StrategyStore::record(int64_t row) {
    SqliteStatement stmt(db_, "SELECT name, definition, updated_at FROM strategies WHERE id = ?");
    stmt.bind(1, row);
    if (!stmt.step()) return nullptr;
    return {{"id", idOf(row)},
            {"name", stmt.columnText(0)},
            {"definition", nlohmann::json::parse(stmt.columnText(1), nullptr, false)},
            {"updated_at", stmt.columnInt(2)}};
}

bool StrategyStore::nameTaken(int64_t userId, const std::string& name, int64_t exceptRow) {
    SqliteStatement stmt(db_, "SELECT 1 FROM strategies WHERE user_id = ? AND name = ? AND id <> ?");
    stmt.bind(1, userId).bind(2, name).bind(3, exceptRow);
    return stmt.step();
}

int StrategyStore::count(int64_t userId) {
    SqliteStatement stmt(db_, "SELECT COUNT(*) FROM strategies WHERE user_id = ?");
    stmt.bind(1, userId);
    stmt.step();
    return static_cast<int>(stmt.columnInt(0));
}

nlohmann::json StrategyStore::save(int64_t userId, const std::string& endDate, const std::optional<std::string>& id,
                                   const std::string& name, const nlohmann::json& definition, int64_t now) {
    const std::string text = definition.dump();
    // The limit is checked on the serialized text before any query runs, so an oversize definition
    // costs no database work.
    if (text.size() > kMaxDefinitionBytes) {
        throw ApiError(413, ApiError::kTooLarge, "策略定义最多 " + std::to_string(kMaxDefinitionBytes) + " 字节");
    }
    int64_t row = 0;
    if (id) {
        const auto existing = rowOf(*id);
        SqliteStatement owned(db_, "SELECT 1 FROM strategies WHERE id = ? AND user_id = ?");
        // When the id does not parse, 0 is bound only to complete the statement; the !existing
        // test throws before the statement runs. A strategy that belongs to another user gets the
        // same 404 as one that does not exist.
        owned.bind(1, existing.value_or(0)).bind(2, userId);
        if (!existing || !owned.step()) throw ApiError(404, ApiError::kNotFound, "没有策略 " + *id);
        row = *existing;
    }
    // For a new strategy row is still 0, so all of the user's rows count. For a replacement its
    // own row is excluded, so keeping the same name is allowed.
    if (nameTaken(userId, name, row)) throw ApiError(409, ApiError::kConflict, "已有同名策略: " + name);
    if (row == 0) {
        // The limit applies only to new strategies; replacing one never counts against it.
        if (count(userId) >= kMaxStrategies) {
            throw ApiError(409, ApiError::kLimitExceeded, "最多保存 " + std::to_string(kMaxStrategies) + " 个策略");
        }
        SqliteStatement insert(db_, "INSERT INTO strategies (user_id, name, definition, updated_at) VALUES (?, ?, ?, ?)");
        insert.bind(1, userId).bind(2, name).bind(3, text).bind(4, now).run();
        row = db_.lastInsertRowId();
        SqliteStatement grant(db_,
                              "INSERT OR REPLACE INTO permissions (user_id, function_id, end_date) VALUES (?, ?, ?)");
        // The right is "CND-" + "TS-<n>", e.g. "CND-TS-7", and lasts until the account end date;
        // INSERT OR REPLACE overwrites any row already held for that user and right.
        grant.bind(1, userId).bind(2, std::string(kRightPrefix) + idOf(row)).bind(3, endDate).run();
    } else {
        SqliteStatement update(db_, "UPDATE strategies SET name = ?, definition = ?, updated_at = ? WHERE id = ?");
        update.bind(1, name).bind(2, text).bind(3, now).bind(4, row).run();
    }
    // The row is read back so the answer carries the stored name, the definition as reparsed and
    // the updated_at value.
    return record(row);
}

bool StrategyStore::remove(int64_t userId, const std::string& id) {
    const auto row = rowOf(id);
    if (!row) return false;
    SqliteStatement erase(db_, "DELETE FROM strategies WHERE id = ? AND user_id = ?");
    erase.bind(1, *row).bind(2, userId).run();
    // Zero changes means the row was missing or belonged to another user; the right is then left
    // alone.
    if (db_.changes() == 0) return false;
    SqliteStatement revoke(db_, "DELETE FROM permissions WHERE user_id = ? AND function_id = ?");
    // id has passed rowOf, so it is the same canonical text that the grant in save built.
    revoke.bind(1, userId).bind(2, std::string(kRightPrefix) + id).run();
    return true;
}

}  // namespace backoffice
