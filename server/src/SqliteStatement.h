#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace backoffice {

class SqliteDatabase;

// A prepared statement with bound parameters (1-based, as in SQLite). Values
// are always bound, never spliced into SQL text.
class SqliteStatement {
public:
    SqliteStatement(SqliteDatabase& db, const char* sql);
    ~SqliteStatement();

    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    SqliteStatement& bind(int index, int64_t value);
    SqliteStatement& bind(int index, int value) { return bind(index, static_cast<int64_t>(value)); }
    SqliteStatement& bind(int index, std::string_view text);
    SqliteStatement& bind(int index, const char* text) { return bind(index, std::string_view(text)); }
    SqliteStatement& bind(int index, const std::string& text) { return bind(index, std::string_view(text)); }
    SqliteStatement& bindBlob(int index, const void* data, int size);
    SqliteStatement& bindNull(int index);

    // Advances to the next row; false when done. Throws DatabaseError.
    bool step();
    // Runs a statement that returns no rows.
    void run();
    void reset();

    int64_t columnInt(int column) const;
    double columnDouble(int column) const;
    std::string columnText(int column) const;
    bool columnIsNull(int column) const;

private:
    SqliteDatabase& owner_;
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
    std::string cacheKey_;  // empty when the statement is not the cached one
};

}  // namespace backoffice
