/*
 * Seeds the demo account into an empty user table inside one transaction, granting it each demo
 * function id until the same end date.
 */
#include "DemoAccount.h"

#include "FormulaCatalogue.h"
#include "PasswordHasher.h"
#include "SqliteDatabase.h"
#include "SqliteStatement.h"
#include "SqliteTransaction.h"
#include "UserStore.h"

namespace backoffice {

bool DemoAccount::seedIfEmpty(SqliteDatabase& db, const PasswordHasher& hasher, long long now) {
    std::string hash = hasher.hash(kPassword);
    SqliteTransaction tx(db);
    SqliteStatement count(db, "SELECT COUNT(*) FROM users");
    count.step();
    // The count and the inserts share one transaction, so any existing user at all, not only a
    // demo one, stops the seeding.
    if (count.columnInt(0) != 0) return false;
    UserStore users(db);
    int64_t id = users.create(kName, hash, kEndDate, now);
    for (const std::string& functionId : FormulaCatalogue::demoFunctionIds()) users.grant(id, functionId, kEndDate);
    tx.commit();
    return true;
}

}  // namespace backoffice
