#pragma once

#include "SessionStore.h"
#include "UserStore.h"

#include <string>

namespace backoffice {

struct ApiContext;
class SqliteDatabase;

// Decides whether a presented session token or user identifier may act, and
// ends sessions that have outlived their account or their idle time.
class SessionAuthority {
public:
    struct Check {
        bool live = false;
        std::string message;  // for the terminal when not live
        SessionRecord session;
    };

    explicit SessionAuthority(const ApiContext& context) : context_(context) {}

    // Looks up the session of `token` ("user.sid"). A live session is marked
    // active now. Never throws for a bad token: it is simply not live.
    Check checkSession(SqliteDatabase& db, const std::string& token);
    // The user whose "user.id" this is, if the account may act and has a
    // live session; ApiError 403 otherwise. The same answer for an unknown id and a closed account
    // would hide which ids exist, but a closed account deserves a reason.
    UserRecord requireUser(SqliteDatabase& db, const std::string& publicId);

    static std::string hashToken(const std::string& token);
    static bool looksLikeToken(const std::string& token);
    static std::string endMessage(SessionEndReason reason);
    // Empty when the account may log in and act today.
    std::string accountProblem(bool disabled, const std::string& endDate) const;

private:
    const ApiContext& context_;
};

}  // namespace backoffice
