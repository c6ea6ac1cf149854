/*
 * Opens every connection up front and lends them out through Lease, which returns its connection
 * when destroyed. acquire and giveBack share the idle list under one mutex, and each return wakes
 * one waiting borrower.
 */
#include "DatabasePool.h"

namespace backoffice {

DatabasePool::DatabasePool(std::string path, size_t size) : path_(std::move(path)) {
    // A pool of zero would make every acquire wait forever, so it gets one connection instead.
    if (size == 0) size = 1;
    idle_.reserve(size);
    for (size_t i = 0; i < size; ++i) idle_.push_back(std::make_unique<SqliteDatabase>(path_));
}

DatabasePool::Lease DatabasePool::acquire() {
    std::unique_lock<std::mutex> lock(mutex_);
    available_.wait(lock, [this] { return !idle_.empty(); });
    auto db = std::move(idle_.back());
    idle_.pop_back();
    return Lease(*this, std::move(db));
}

void DatabasePool::giveBack(std::unique_ptr<SqliteDatabase> db) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        idle_.push_back(std::move(db));
    }
    // Notifying after the lock is released lets the woken borrower take the mutex at once.
    available_.notify_one();
}

}  // namespace backoffice
