/*
 * Reads and writes the users and permissions tables through bound statements on a shared
 * connection. Every user query selects the columns in kUserColumns, and readUser reads them back
 * in that order, so the two must change together. Names and function ids pass the static
 * validators, and dates pass Clock, before a write. Login lockout lives in two columns:
 * recordFailedLogin raises them, and setPasswordHash or clearFailedLogins reset them.
 */
#include "UserStore.h"

#include "ApiError.h"
#include "Clock.h"
#include "SecureRandom.h"
#include "SqliteDatabase.h"
#include "SqliteStatement.h"
#include "TextRules.h"

namespace backoffice {

namespace {

constexpr size_t kPublicIdBytes = 16;
// Ends with a space so a WHERE or ORDER BY clause can be appended directly.
constexpr const char* kUserColumns =
    "SELECT id, name, public_id, password_hash, end_date, disabled, failed_logins, locked_until FROM users ";

// The column numbers follow the order in kUserColumns.
UserRecord readUser(const SqliteStatement& stmt) {
    UserRecord user;
    user.id = stmt.columnInt(0);
    user.name = stmt.columnText(1);
    user.publicId = stmt.columnText(2);
    user.passwordHash = stmt.columnText(3);
    user.endDate = stmt.columnText(4);
    user.disabled = stmt.columnInt(5) != 0;
    user.failedLogins = static_cast<int>(stmt.columnInt(6));
    user.lockedUntil = stmt.columnInt(7);
    return user;
}

// where must hold exactly one placeholder, which is bound to value as text.
std::optional<UserRecord> findOne(SqliteDatabase& db, const std::string& where, const std::string& value) {
    std::string sql = std::string(kUserColumns) + where;
    SqliteStatement stmt(db, sql.c_str());
    stmt.bind(1, value);
    if (!stmt.step()) return std::nullopt;
    return readUser(stmt);
}

void requireDate(const std::string& date) {
    if (!Clock::isValidDate(date)) throw ApiError::badParameter("日期格式应为 yyyy-MM-dd: " + date);
}

}  // namespace

bool UserStore::isValidName(const std::string& name) {
    // isCleanText already refuses empty text, so front() and back() below always have a character
    // to read.
    if (!TextRules::isCleanText(name, kMaxNameLength)) return false;
    // Names are typed at the login window; spaces at either end would make
    // two accounts look alike.
    return name.front() != ' ' && name.back() != ' ';
}

bool UserStore::isValidFunctionId(const std::string& functionId) {
    // The length is in bytes and only ASCII passes: "CND-TS-12" is accepted, while spaces and
    // slashes are refused.
    if (functionId.empty() || functionId.size() > kMaxFunctionIdLength) return false;
    for (char c : functionId) {
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
                  c == '.';
        if (!ok) return false;
    }
    return true;
}

int64_t UserStore::create(const std::string& name, const std::string& passwordHash, const std::string& endDate,
                          int64_t now) {
    if (!isValidName(name)) throw ApiError::badParameter("用户名无效（1-32 个字符，不含控制字符）");
    requireDate(endDate);
    // Checked first so a taken name answers 409 rather than failing at the insert.
    if (findByName(name)) throw ApiError(409, ApiError::kConflict, "用户已存在: " + name);
    SqliteStatement stmt(db_,
                         "INSERT INTO users (name, public_id, password_hash, end_date, created_at) "
                         "VALUES (?, ?, ?, ?, ?)");
    // The public id is a fresh random token, not derived from the row id or the name.
    stmt.bind(1, name).bind(2, SecureRandom::hexToken(kPublicIdBytes)).bind(3, passwordHash).bind(4, endDate).bind(5, now);
    stmt.run();
    return db_.lastInsertRowId();
}

std::optional<UserRecord> UserStore::findByName(const std::string& name) {
    return findOne(db_, "WHERE name = ?", name);
}

std::optional<UserRecord> UserStore::findByPublicId(const std::string& publicId) {
    return findOne(db_, "WHERE public_id = ?", publicId);
}

std::optional<UserRecord> UserStore::findById(int64_t id) {
    std::string sql = std::string(kUserColumns) + "WHERE id = ?";
    SqliteStatement stmt(db_, sql.c_str());
    stmt.bind(1, id);
    if (!stmt.step()) return std::nullopt;
    return readUser(stmt);
}

std::vector<UserRecord> UserStore::list() {
    std::string sql = std::string(kUserColumns) + "ORDER BY name";
    SqliteStatement stmt(db_, sql.c_str());
    std::vector<UserRecord> users;
    while (stmt.step()) users.push_back(readUser(stmt));
    return users;
}

bool UserStore::setPasswordHash(const std::string& name, const std::string& passwordHash) {
    // A new password also lifts any lockout and restarts the failure count.
    SqliteStatement stmt(db_, "UPDATE users SET password_hash = ?, failed_logins = 0, locked_until = 0 WHERE name = ?");
    stmt.bind(1, passwordHash).bind(2, name);
    stmt.run();
    return db_.changes() > 0;
}

bool UserStore::setEndDate(const std::string& name, const std::string& endDate) {
    // The date is checked before the update, so a bad date throws even when no user has that name.
    requireDate(endDate);
    SqliteStatement stmt(db_, "UPDATE users SET end_date = ? WHERE name = ?");
    stmt.bind(1, endDate).bind(2, name);
    stmt.run();
    return db_.changes() > 0;
}

bool UserStore::setDisabled(const std::string& name, bool disabled) {
    SqliteStatement stmt(db_, "UPDATE users SET disabled = ? WHERE name = ?");
    stmt.bind(1, disabled ? 1 : 0).bind(2, name);
    stmt.run();
    return db_.changes() > 0;
}

bool UserStore::rotatePublicId(const std::string& name) {
    SqliteStatement stmt(db_, "UPDATE users SET public_id = ? WHERE name = ?");
    stmt.bind(1, SecureRandom::hexToken(kPublicIdBytes)).bind(2, name);
    stmt.run();
    return db_.changes() > 0;
}

void UserStore::recordFailedLogin(int64_t userId, int lockAfter, int64_t lockUntil) {
    // One statement, so concurrent failures cannot lose a count.
    SqliteStatement stmt(db_,
                         "UPDATE users SET failed_logins = failed_logins + 1, "
                         "locked_until = CASE WHEN failed_logins + 1 >= ? THEN ? ELSE locked_until END "
                         "WHERE id = ?");
    // In SQLite every SET expression sees the row as it was before the update, so failed_logins +
    // 1 in the CASE is the new count. With lockAfter 5, the fifth failure sets locked_until, and
    // each later failure sets it again.
    stmt.bind(1, lockAfter).bind(2, lockUntil).bind(3, userId);
    stmt.run();
}

void UserStore::clearFailedLogins(int64_t userId) {
    // The failed_logins <> 0 guard skips the write when there is nothing to clear; a row with zero
    // failures keeps its locked_until.
    SqliteStatement stmt(db_, "UPDATE users SET failed_logins = 0, locked_until = 0 WHERE id = ? AND failed_logins <> 0");
    stmt.bind(1, userId);
    stmt.run();
}

void UserStore::grant(int64_t userId, const std::string& functionId, const std::string& endDate) {
    if (!isValidFunctionId(functionId)) throw ApiError::badParameter("功能编号无效: " + functionId);
    requireDate(endDate);
    SqliteStatement stmt(db_,
                         "INSERT INTO permissions (user_id, function_id, end_date) VALUES (?, ?, ?) "
                         "ON CONFLICT (user_id, function_id) DO UPDATE SET end_date = excluded.end_date");
    // The upsert keeps one row per user and function id; granting again only changes end_date.
    stmt.bind(1, userId).bind(2, functionId).bind(3, endDate);
    stmt.run();
}

bool UserStore::expire(int64_t userId, const std::string& functionId, const std::string& pastDate) {
    requireDate(pastDate);
    // Only an existing row is updated, so an id that was never granted stays absent and the call
    // answers false.
    SqliteStatement stmt(db_, "UPDATE permissions SET end_date = ? WHERE user_id = ? AND function_id = ?");
    stmt.bind(1, pastDate).bind(2, userId).bind(3, functionId);
    stmt.run();
    return db_.changes() > 0;
}

bool UserStore::remove(int64_t userId, const std::string& functionId) {
    // Unlike expire, this leaves no row behind.
    SqliteStatement stmt(db_, "DELETE FROM permissions WHERE user_id = ? AND function_id = ?");
    stmt.bind(1, userId).bind(2, functionId);
    stmt.run();
    return db_.changes() > 0;
}

std::vector<PermissionRecord> UserStore::permissions(int64_t userId) {
    // Sorted by function id, so the order does not depend on the order of grants.
    SqliteStatement stmt(db_, "SELECT function_id, end_date FROM permissions WHERE user_id = ? ORDER BY function_id");
    stmt.bind(1, userId);
    std::vector<PermissionRecord> out;
    while (stmt.step()) out.push_back({stmt.columnText(0), stmt.columnText(1)});
    return out;
}

}  // namespace backoffice
