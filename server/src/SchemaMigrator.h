#pragma once

#include <string>
#include <vector>

namespace backoffice {

class SqliteDatabase;

// Brings a database to the newest schema. The version lives in SQLite's
// user_version; each migration runs in its own transaction together with the
// version bump, so an interrupted upgrade leaves the previous version intact.
class SchemaMigrator {
public:
    struct Migration {
        int version;
        const char* description;
        const char* sql;
    };

    static const std::vector<Migration>& migrations();
    static int latestVersion();

    // Applies every missing migration. Throws DatabaseError when the database
    // is newer than this program (it refuses to guess at a future schema).
    static void migrate(SqliteDatabase& db);
    static int currentVersion(SqliteDatabase& db);
};

}  // namespace backoffice
