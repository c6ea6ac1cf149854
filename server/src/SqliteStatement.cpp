/*
 * Wraps one SQLite prepared statement, borrowed from the connection's cache when free and
 * otherwise prepared privately. Callers bind, then step or run, then read columns. The destructor
 * returns a borrowed statement reset and unbound, or finalizes a private one.
 */
#include "SqliteStatement.h"

#include "DatabaseError.h"
#include "SqliteDatabase.h"

namespace backoffice {

SqliteStatement::SqliteStatement(SqliteDatabase& db, const char* sql) : owner_(db), db_(db.handle()) {
    stmt_ = owner_.takeCached(sql);
    // A null result means this SQL is already in use on the connection, as in a nested query, so a
    // private statement is prepared.
    if (stmt_) {
        cacheKey_ = sql;
        return;
    }
    int rc = sqlite3_prepare_v2(db_, sql, -1, &stmt_, nullptr);
    if (rc != SQLITE_OK) throw DatabaseError(std::string("prepare failed: ") + sqlite3_errmsg(db_), rc);
}

SqliteStatement::~SqliteStatement() {
    if (cacheKey_.empty()) {
        sqlite3_finalize(stmt_);
    } else {
        owner_.returnCached(cacheKey_, stmt_);
    }
}

SqliteStatement& SqliteStatement::bind(int index, int64_t value) {
    sqlite3_bind_int64(stmt_, index, value);
    return *this;
}

SqliteStatement& SqliteStatement::bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the view need not outlive the call.
    sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
}

SqliteStatement& SqliteStatement::bindBlob(int index, const void* data, int size) {
    sqlite3_bind_blob(stmt_, index, data, size, SQLITE_TRANSIENT);
    return *this;
}

SqliteStatement& SqliteStatement::bindNull(int index) {
    sqlite3_bind_null(stmt_, index);
    return *this;
}

bool SqliteStatement::step() {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // Any other code, such as busy after the timeout or a constraint failure, throws with the
    // connection's message.
    throw DatabaseError(std::string("step failed: ") + sqlite3_errmsg(db_), rc);
}

void SqliteStatement::run() {
    while (step()) {
    }
}

void SqliteStatement::reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

int64_t SqliteStatement::columnInt(int column) const { return sqlite3_column_int64(stmt_, column); }

double SqliteStatement::columnDouble(int column) const { return sqlite3_column_double(stmt_, column); }

std::string SqliteStatement::columnText(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    // NULL reads as an empty string; the byte count keeps any embedded zero bytes.
    if (!text) return {};
    return std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt_, column)));
}

bool SqliteStatement::columnIsNull(int column) const {
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

}  // namespace backoffice
