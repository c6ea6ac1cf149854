#include "SqliteTransaction.h"

#include "SqliteDatabase.h"

namespace backoffice {

SqliteTransaction::SqliteTransaction(SqliteDatabase& db) : db_(db) { db_.execute("BEGIN IMMEDIATE"); }

SqliteTransaction::~SqliteTransaction() {
    if (done_) return;
    try {
        db_.execute("ROLLBACK");
    } catch (...) {
        // A failed rollback leaves SQLite to roll back when the connection
        // closes; nothing better can be done in a destructor.
    }
}

void SqliteTransaction::commit() {
    db_.execute("COMMIT");
    done_ = true;
}

}  // namespace backoffice
