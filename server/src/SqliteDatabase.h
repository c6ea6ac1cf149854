#pragma once

#include <sqlite3.h>

#include <string>
#include <unordered_map>

namespace backoffice {

// One SQLite connection. Not shared between threads at the same time: the
// pool hands each request its own connection.
class SqliteDatabase {
public:
    // Opens (creating if needed) the file at `path` in WAL mode with foreign
    // keys on and a busy timeout, so readers never block the single writer.
    // Throws DatabaseError when the file cannot be opened.
    explicit SqliteDatabase(const std::string& path);
    ~SqliteDatabase();

    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    // Runs SQL without parameters (schema, pragmas). Throws DatabaseError.
    void execute(const std::string& sql);

    sqlite3* handle() const { return db_; }

    // A prepared statement for `sql` from this connection's cache, marked in
    // use; null when the cached one is in use already (the caller then
    // prepares its own). Preparing costs more than running the short
    // queries of a heartbeat, so each connection keeps its statements.
    sqlite3_stmt* takeCached(const std::string& sql);
    // Hands a statement from takeCached() back, reset and unbound.
    void returnCached(const std::string& sql, sqlite3_stmt* stmt);
    int64_t lastInsertRowId() const;
    int changes() const;

private:
    struct Cached {
        sqlite3_stmt* stmt = nullptr;
        bool inUse = false;
    };

    sqlite3* db_ = nullptr;
    std::unordered_map<std::string, Cached> cache_;
};

}  // namespace backoffice
