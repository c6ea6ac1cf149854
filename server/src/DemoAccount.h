#pragma once

namespace backoffice {

class PasswordHasher;
class SqliteDatabase;

// The demonstration account that a fresh database gets: name "demo",
// password "demo123", valid until 2099-12-31, holding every function id of
// the built-in formulas and "PNT-HJHJ".
class DemoAccount {
public:
    static constexpr const char* kName = "demo";
    static constexpr const char* kPassword = "demo123";
    static constexpr const char* kEndDate = "2099-12-31";

    // Creates the account when the database has no users at all, so an
    // operator who removed or renamed it does not see it come back.
    // Returns true when it was created.
    static bool seedIfEmpty(SqliteDatabase& db, const PasswordHasher& hasher, long long now);
};

}  // namespace backoffice
