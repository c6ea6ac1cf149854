/*
 * Reads and writes login sessions joined with their user's name, identifier, end date and disabled
 * flag, so one query gives SessionAuthority all it checks. Sessions are looked up by token hash or
 * id, ended singly or per user with the reason kept as text, listed while open, given batched
 * heartbeat times and deleted once ended long enough. Ending only touches rows still open, so the
 * first recorded reason stands.
 */
#include "SessionStore.h"

#include "SqliteDatabase.h"
#include "SqliteStatement.h"

namespace backoffice {

namespace {

// Column order is the contract that readSession reads by position; a change here needs the same
// change there.
constexpr const char* kSessionColumns =
    "SELECT s.id, s.user_id, u.name, s.pcid, s.version, s.created_at, s.last_seen, s.ended_at, s.end_reason, "
    "u.public_id, u.end_date, u.disabled "
    "FROM sessions s JOIN users u ON u.id = s.user_id ";

SessionRecord readSession(const SqliteStatement& stmt) {
    SessionRecord s;
    s.id = stmt.columnInt(0);
    s.userId = stmt.columnInt(1);
    s.userName = stmt.columnText(2);
    s.pcid = stmt.columnText(3);
    s.version = stmt.columnText(4);
    s.createdAt = stmt.columnInt(5);
    s.lastSeen = stmt.columnInt(6);
    // ended_at reads as 0 when NULL, so ended, not endedAt, tells whether the session ended.
    s.ended = !stmt.columnIsNull(7);
    s.endedAt = stmt.columnInt(7);
    // An unknown stored reason leaves endReason empty.
    if (s.ended) s.endReason = sessionEndReasonFromText(stmt.columnText(8));
    s.userPublicId = stmt.columnText(9);
    s.userEndDate = stmt.columnText(10);
    s.userDisabled = stmt.columnInt(11) != 0;
    return s;
}

}  // namespace

const char* toText(SessionEndReason reason) {
    switch (reason) {
    case SessionEndReason::Replaced: return "replaced";
    case SessionEndReason::Admin: return "admin";
    case SessionEndReason::Logout: return "logout";
    case SessionEndReason::Expired: return "expired";
    case SessionEndReason::AccountClosed: return "account_closed";
    case SessionEndReason::PasswordChanged: return "password_changed";
    }
    // Reached only for a value outside the enum.
    return "admin";
}

std::optional<SessionEndReason> sessionEndReasonFromText(const std::string& text) {
    for (auto r : {SessionEndReason::Replaced, SessionEndReason::Admin, SessionEndReason::Logout,
                   SessionEndReason::Expired, SessionEndReason::AccountClosed,
                   SessionEndReason::PasswordChanged}) {
        if (text == toText(r)) return r;
    }
    return std::nullopt;
}

int64_t SessionStore::create(int64_t userId, const std::string& tokenHash, const std::string& pcid,
                             const std::string& version, int64_t now) {
    SqliteStatement stmt(db_,
                         "INSERT INTO sessions (token_hash, user_id, pcid, version, created_at, last_seen) "
                         "VALUES (?, ?, ?, ?, ?, ?)");
    // The hash is bound as a blob, and findByTokenHash binds it the same way; SQLite never finds a
    // text value equal to a blob.
    stmt.bindBlob(1, tokenHash.data(), static_cast<int>(tokenHash.size()))
        .bind(2, userId)
        .bind(3, pcid)
        .bind(4, version)
        .bind(5, now)
        .bind(6, now);
    stmt.run();
    // last_seen starts at the creation time, so a new session counts as active from login.
    return db_.lastInsertRowId();
}

std::optional<SessionRecord> SessionStore::findByTokenHash(const std::string& tokenHash) {
    std::string sql = std::string(kSessionColumns) + "WHERE s.token_hash = ?";
    SqliteStatement stmt(db_, sql.c_str());
    stmt.bindBlob(1, tokenHash.data(), static_cast<int>(tokenHash.size()));
    if (!stmt.step()) return std::nullopt;
    return readSession(stmt);
}

std::optional<SessionRecord> SessionStore::findById(int64_t id) {
    std::string sql = std::string(kSessionColumns) + "WHERE s.id = ?";
    SqliteStatement stmt(db_, sql.c_str());
    stmt.bind(1, id);
    if (!stmt.step()) return std::nullopt;
    return readSession(stmt);
}

int SessionStore::endOthers(int64_t userId, int64_t keep, SessionEndReason reason, int64_t now) {
    SqliteStatement stmt(db_,
                         "UPDATE sessions SET ended_at = ?, end_reason = ? "
                         "WHERE user_id = ? AND id <> ? AND ended_at IS NULL");
    // ended_at IS NULL leaves already ended sessions, and their first reason, untouched; changes()
    // then counts only those ended now.
    stmt.bind(1, now).bind(2, toText(reason)).bind(3, userId).bind(4, keep);
    stmt.run();
    return db_.changes();
}

int SessionStore::endAllOfUser(int64_t userId, SessionEndReason reason, int64_t now) {
    // A keep of 0 excludes no session with a nonzero id, so every open one is ended.
    return endOthers(userId, 0, reason, now);
}

bool SessionStore::end(int64_t sessionId, SessionEndReason reason, int64_t now) {
    SqliteStatement stmt(db_, "UPDATE sessions SET ended_at = ?, end_reason = ? WHERE id = ? AND ended_at IS NULL");
    stmt.bind(1, now).bind(2, toText(reason)).bind(3, sessionId);
    stmt.run();
    // False when the id is unknown or the session had already ended.
    return db_.changes() > 0;
}

std::vector<SessionRecord> SessionStore::listOpen(int64_t userId) {
    std::string sql = std::string(kSessionColumns) + "WHERE s.ended_at IS NULL AND (? = 0 OR s.user_id = ?) "
                                                     "ORDER BY s.id DESC";
    SqliteStatement stmt(db_, sql.c_str());
    // The id is bound twice: 0 turns the filter off, and any other value selects that user.
    stmt.bind(1, userId).bind(2, userId);
    std::vector<SessionRecord> out;
    while (stmt.step()) out.push_back(readSession(stmt));
    return out;
}

void SessionStore::touch(const std::vector<std::pair<int64_t, int64_t>>& lastSeenById) {
    SqliteStatement stmt(db_, "UPDATE sessions SET last_seen = ? WHERE id = ? AND last_seen < ?");
    for (const auto& [id, seen] : lastSeenById) {
        // reset() also clears bindings, so all three parameters are bound again for every row.
        stmt.reset();
        // last_seen < ? keeps a later database time, so a stale batch entry writes nothing.
        stmt.bind(1, seen).bind(2, id).bind(3, seen);
        stmt.run();
    }
}

int SessionStore::purgeEnded(int64_t before) {
    SqliteStatement stmt(db_, "DELETE FROM sessions WHERE ended_at IS NOT NULL AND ended_at < ?");
    stmt.bind(1, before);
    stmt.run();
    return db_.changes();
}

}  // namespace backoffice
