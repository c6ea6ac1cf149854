/*
 * Decides whether a session token or user identifier may act, combining the session and user rows
 * with the in-memory heartbeat buffer. checkSession screens the token's shape and finds the
 * session by hash. It then tests, in turn, whether the session has ended, whether the account is
 * closed and whether the session sat idle too long, ending it in the database in the last two
 * cases; a live session gets its heartbeat recorded. requireUser accepts an identifier only while
 * one of the user's open sessions is still within the idle limit.
 */
#include "SessionAuthority.h"

#include "ApiContext.h"
#include "ApiError.h"
#include "Clock.h"
#include "SecureRandom.h"
#include "ServerConfig.h"
#include "SessionActivity.h"
#include "SqliteDatabase.h"

#include <algorithm>

namespace backoffice {

namespace {
constexpr size_t kTokenHexLength = 64;
constexpr size_t kPublicIdHexLength = 32;

bool isLowerHex(const std::string& text, size_t length) {
    if (text.size() != length) return false;
    return std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}
}  // namespace

std::string SessionAuthority::hashToken(const std::string& token) { return SecureRandom::sha256(token); }

bool SessionAuthority::looksLikeToken(const std::string& token) { return isLowerHex(token, kTokenHexLength); }

std::string SessionAuthority::endMessage(SessionEndReason reason) {
    switch (reason) {
    case SessionEndReason::Replaced: return "您的账号已在其他地方登录，点击确定退出！";
    case SessionEndReason::Admin: return "您的登录已被管理员终止，点击确定退出！";
    case SessionEndReason::Logout: return "您已退出登录，点击确定退出！";
    case SessionEndReason::Expired: return "登录已超时，请重新登录！";
    case SessionEndReason::AccountClosed: return "账号已停用或已到期，点击确定退出！";
    case SessionEndReason::PasswordChanged: return "密码已修改，请重新登录！";
    }
    // Reached only for a value outside the listed reasons.
    return "登录已失效，请重新登录！";
}

std::string SessionAuthority::accountProblem(bool disabled, const std::string& endDate) const {
    if (disabled) return "账号已停用，请联系客服";
    // Dates are yyyy-MM-dd, so text order is date order.
    if (endDate < context_.clock.today()) return "账号已于 " + endDate + " 到期，请联系客服续费";
    return {};
}

SessionAuthority::Check SessionAuthority::checkSession(SqliteDatabase& db, const std::string& token) {
    Check check;
    // A malformed token is rejected before hashing and querying, with the same message as an
    // unknown one.
    if (!looksLikeToken(token)) {
        check.message = "登录信息无效，请重新登录！";
        return check;
    }
    SessionStore sessions(db);
    auto found = sessions.findByTokenHash(hashToken(token));
    if (!found) {
        check.message = "登录信息无效，请重新登录！";
        return check;
    }
    check.session = *found;
    const int64_t now = context_.clock.now();
    if (found->ended) {
        // A stored reason that failed to parse is shown as an administrator's ending.
        check.message = endMessage(found->endReason.value_or(SessionEndReason::Admin));
        return check;
    }
    if (!accountProblem(found->userDisabled, found->userEndDate).empty()) {
        sessions.end(found->id, SessionEndReason::AccountClosed, now);
        check.message = endMessage(SessionEndReason::AccountClosed);
        return check;
    }
    // Before a flush the buffer may hold a newer time than the database, and after settle() only
    // the database holds it, so the later of the two counts. With a 1800-second limit, last seen
    // 1000 and now 2900, the gap of 1900 ends the session.
    int64_t lastSeen = std::max(found->lastSeen, context_.activity.lastSeen(found->id).value_or(0));
    if (now - lastSeen > context_.config.sessionIdleSeconds) {
        sessions.end(found->id, SessionEndReason::Expired, now);
        // The expired session leaves no entry in the buffer.
        context_.activity.forget(found->id);
        check.message = endMessage(SessionEndReason::Expired);
        return check;
    }
    context_.activity.record(found->id, now);
    check.live = true;
    return check;
}

UserRecord SessionAuthority::requireUser(SqliteDatabase& db, const std::string& publicId) {
    if (!isLowerHex(publicId, kPublicIdHexLength)) throw ApiError::unauthorized("用户身份无效");
    UserStore users(db);
    auto user = users.findByPublicId(publicId);
    if (!user) throw ApiError::unauthorized("用户身份无效");
    std::string problem = accountProblem(user->disabled, user->endDate);
    if (!problem.empty()) throw ApiError::unauthorized(problem);
    // The identifier never changes with a login, so it acts only while the
    // user is logged in somewhere: not after logout, an ended session or a
    // password change.
    const int64_t now = context_.clock.now();
    for (const SessionRecord& session : SessionStore(db).listOpen(user->id)) {
        int64_t lastSeen = std::max(session.lastSeen, context_.activity.lastSeen(session.id).value_or(0));
        // Stale open sessions are passed over here but not ended.
        if (now - lastSeen <= context_.config.sessionIdleSeconds) return *user;
    }
    throw ApiError::unauthorized("登录已失效，请重新登录！");
}

}  // namespace backoffice
