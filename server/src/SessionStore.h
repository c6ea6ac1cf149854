#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace backoffice {

class SqliteDatabase;

// Why a session ended; stored as text and turned into the message the
// terminal shows when its heartbeat is refused.
enum class SessionEndReason { Replaced, Admin, Logout, Expired, AccountClosed, PasswordChanged };

const char* toText(SessionEndReason reason);
std::optional<SessionEndReason> sessionEndReasonFromText(const std::string& text);

struct SessionRecord {
    int64_t id = 0;
    int64_t userId = 0;
    std::string userName;
    std::string userPublicId;
    std::string userEndDate;
    bool userDisabled = false;
    std::string pcid;
    std::string version;
    int64_t createdAt = 0;
    int64_t lastSeen = 0;
    bool ended = false;
    int64_t endedAt = 0;
    std::optional<SessionEndReason> endReason;
};

// Login sessions. Only a SHA-256 of each token is stored, so a copy of the
// database does not let anyone act as a logged-in user.
class SessionStore {
public:
    explicit SessionStore(SqliteDatabase& db) : db_(db) {}

    int64_t create(int64_t userId, const std::string& tokenHash, const std::string& pcid,
                   const std::string& version, int64_t now);
    std::optional<SessionRecord> findByTokenHash(const std::string& tokenHash);
    std::optional<SessionRecord> findById(int64_t id);

    // Ends every open session of the user except `keep`; returns how many.
    int endOthers(int64_t userId, int64_t keep, SessionEndReason reason, int64_t now);
    int endAllOfUser(int64_t userId, SessionEndReason reason, int64_t now);
    bool end(int64_t sessionId, SessionEndReason reason, int64_t now);

    // Open sessions (all users when userId is 0), newest first.
    std::vector<SessionRecord> listOpen(int64_t userId);

    // Writes buffered heartbeat times; never moves a time backwards.
    void touch(const std::vector<std::pair<int64_t, int64_t>>& lastSeenById);
    // Deletes sessions that ended before `before`; returns how many.
    int purgeEnded(int64_t before);

private:
    SqliteDatabase& db_;
};

}  // namespace backoffice
