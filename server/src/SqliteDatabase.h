#pragma once

#include <sqlite3.h>

#include <string>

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
    int64_t lastInsertRowId() const;
    int changes() const;

private:
    sqlite3* db_ = nullptr;
};

}  // namespace backoffice
