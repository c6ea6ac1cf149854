#include "SqliteDatabase.h"

#include "DatabaseError.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace backoffice {

namespace {
constexpr int kBusyTimeoutMs = 5000;

// Password hashes and session data are for this user's eyes only. SQLite
// creates files readable by everybody (less the umask), and gives its -wal
// and -shm files the main file's mode; so the main file is made first, or
// tightened when an older version left it open to others.
//
// An existing file is changed by path only: opening and closing a
// descriptor of it would drop every POSIX lock this process's other
// connections hold on it, and another process could then take the WAL
// for unused and delete it under them.
void restrictToOwner(const std::string& path) {
    if (path.empty() || path == ":memory:") return;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) ::close(fd);
        return;
    }
    if ((info.st_mode & 077) != 0) ::chmod(path.c_str(), 0600);
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const std::string companion = path + suffix;
        if (::stat(companion.c_str(), &info) == 0 && (info.st_mode & 077) != 0) ::chmod(companion.c_str(), 0600);
    }
}
}  // namespace

SqliteDatabase::SqliteDatabase(const std::string& path) {
    restrictToOwner(path);
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        sqlite3_close(db_);
        db_ = nullptr;
        throw DatabaseError("cannot open database " + path + ": " + message);
    }
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    sqlite3_extended_result_codes(db_, 1);
    execute("PRAGMA journal_mode=WAL");
    // NORMAL is durable across application crashes in WAL mode; only a power
    // loss can cost the last commits, never consistency.
    execute("PRAGMA synchronous=NORMAL");
    execute("PRAGMA foreign_keys=ON");
}

SqliteDatabase::~SqliteDatabase() {
    for (auto& entry : cache_) sqlite3_finalize(entry.second.stmt);
    sqlite3_close_v2(db_);
}

sqlite3_stmt* SqliteDatabase::takeCached(const std::string& sql) {
    Cached& cached = cache_[sql];
    if (cached.inUse) return nullptr;
    if (!cached.stmt) {
        int rc = sqlite3_prepare_v3(db_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &cached.stmt, nullptr);
        if (rc != SQLITE_OK) {
            cache_.erase(sql);
            throw DatabaseError(std::string("prepare failed: ") + sqlite3_errmsg(db_), rc);
        }
    }
    cached.inUse = true;
    return cached.stmt;
}

void SqliteDatabase::returnCached(const std::string& sql, sqlite3_stmt* stmt) {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    auto it = cache_.find(sql);
    if (it != cache_.end() && it->second.stmt == stmt) it->second.inUse = false;
}

void SqliteDatabase::execute(const std::string& sql) {
    char* error = nullptr;
    int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        std::string message = error ? error : sqlite3_errstr(rc);
        sqlite3_free(error);
        throw DatabaseError(message, rc);
    }
}

int64_t SqliteDatabase::lastInsertRowId() const { return sqlite3_last_insert_rowid(db_); }

int SqliteDatabase::changes() const { return sqlite3_changes(db_); }

}  // namespace backoffice
