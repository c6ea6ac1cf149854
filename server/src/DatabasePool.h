#pragma once

#include "SqliteDatabase.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace backoffice {

// A fixed set of connections to one database file. Request handlers borrow a
// connection for the length of one request; SQLite's WAL lets them read in
// parallel while one of them writes.
class DatabasePool {
public:
    // RAII loan: returns the connection to the pool when it goes out of scope.
    class Lease {
    public:
        Lease(DatabasePool& pool, std::unique_ptr<SqliteDatabase> db) : pool_(&pool), db_(std::move(db)) {}
        Lease(Lease&& other) noexcept : pool_(other.pool_), db_(std::move(other.db_)) {}
        Lease& operator=(Lease&&) = delete;
        Lease(const Lease&) = delete;
        ~Lease() {
            if (db_) pool_->giveBack(std::move(db_));
        }
        SqliteDatabase& operator*() const { return *db_; }
        SqliteDatabase* operator->() const { return db_.get(); }

    private:
        DatabasePool* pool_;
        std::unique_ptr<SqliteDatabase> db_;
    };

    DatabasePool(std::string path, size_t size);

    // Blocks until a connection is free.
    Lease acquire();
    const std::string& path() const { return path_; }

private:
    void giveBack(std::unique_ptr<SqliteDatabase> db);

    std::string path_;
    std::mutex mutex_;
    std::condition_variable available_;
    std::vector<std::unique_ptr<SqliteDatabase>> idle_;
};

}  // namespace backoffice
