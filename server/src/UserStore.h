#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace backoffice {

class SqliteDatabase;

struct UserRecord {
    int64_t id = 0;
    std::string name;
    // The unguessable identifier handed to the terminal as "user.id"; it is
    // what watch-list and formula requests present, so it is never derived
    // from the row id or the name.
    std::string publicId;
    std::string passwordHash;
    std::string endDate;
    bool disabled = false;
    int failedLogins = 0;
    int64_t lockedUntil = 0;
};

struct PermissionRecord {
    std::string functionId;
    std::string endDate;
};

// Users and their permissions. Works on the caller's connection, so several
// stores can share one transaction. Every SQL value is bound.
class UserStore {
public:
    static constexpr size_t kMaxNameLength = 32;
    static constexpr size_t kMaxFunctionIdLength = 64;

    explicit UserStore(SqliteDatabase& db) : db_(db) {}

    // Throws ApiError for an invalid or taken name, an empty password or a
    // bad end date. Returns the new row id.
    int64_t create(const std::string& name, const std::string& passwordHash, const std::string& endDate,
                   int64_t now);
    std::optional<UserRecord> findByName(const std::string& name);
    std::optional<UserRecord> findByPublicId(const std::string& publicId);
    std::optional<UserRecord> findById(int64_t id);
    std::vector<UserRecord> list();

    // Each returns false when no user has that name.
    bool setPasswordHash(const std::string& name, const std::string& passwordHash);
    bool setEndDate(const std::string& name, const std::string& endDate);
    bool setDisabled(const std::string& name, bool disabled);
    bool rotatePublicId(const std::string& name);

    void recordFailedLogin(int64_t userId, int lockAfter, int64_t lockUntil);
    void clearFailedLogins(int64_t userId);

    // Grants or re-dates a function id. Throws ApiError on a bad id or date.
    void grant(int64_t userId, const std::string& functionId, const std::string& endDate);
    // Revoking keeps the row with an end date in the past: the terminal keeps
    // ids it has seen for the life of its process, so it must be told the id
    // expired rather than stop hearing of it. False when the user never had it.
    bool expire(int64_t userId, const std::string& functionId, const std::string& pastDate);
    // Forgets the id entirely. False when the user did not have it.
    bool remove(int64_t userId, const std::string& functionId);
    std::vector<PermissionRecord> permissions(int64_t userId);

    static bool isValidName(const std::string& name);
    static bool isValidFunctionId(const std::string& functionId);

private:
    SqliteDatabase& db_;
};

}  // namespace backoffice
