#pragma once

namespace backoffice {

class SqliteDatabase;

// BEGIN IMMEDIATE on construction, ROLLBACK on destruction unless committed:
// any exception between the two leaves the database as it was. IMMEDIATE
// takes the write lock up front, so two writers never deadlock on upgrade.
class SqliteTransaction {
public:
    explicit SqliteTransaction(SqliteDatabase& db);
    ~SqliteTransaction();

    SqliteTransaction(const SqliteTransaction&) = delete;
    SqliteTransaction& operator=(const SqliteTransaction&) = delete;

    void commit();

private:
    SqliteDatabase& db_;
    bool done_ = false;
};

}  // namespace backoffice
