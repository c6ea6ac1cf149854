/*
 * Serves the account HTTP endpoints. registerRoutes wraps each private handler in
 * HttpSupport::guard. login reads a form or JSON body, consults the throttle and the password
 * hasher, then in one transaction creates a session, ends the account's other sessions and reads
 * permissions and menus. heartbeat, logout and userAction treat the user_id parameter as a session
 * token checked by SessionAuthority, while formula treats it as a public user id. The throttle
 * member keeps failure state across requests, and each handler takes its own pooled connection.
 */
#include "AccountApi.h"

#include "ActionStore.h"
#include "ApiContext.h"
#include "ApiError.h"
#include "Clock.h"
#include "ContentStore.h"
#include "DatabasePool.h"
#include "FormulaCatalogue.h"
#include "HttpSupport.h"
#include "SecureRandom.h"
#include "ServerConfig.h"
#include "SessionActivity.h"
#include "SessionAuthority.h"
#include "SessionStore.h"
#include "SqliteTransaction.h"
#include "TextRules.h"
#include "UserStore.h"

#include <map>

namespace backoffice {

namespace {

// Random bytes for the session token; the client receives the hex token itself, but only
// SessionAuthority::hashToken of it is stored.
constexpr size_t kSessionTokenBytes = 32;
constexpr size_t kMaxVersionBytes = 64;
constexpr size_t kMaxPcidBytes = 128;

// Form fields of the login; a JSON object body is accepted as well.
struct LoginForm {
    std::string username;
    std::string password;
    std::string pcid;
    std::string menu;
    std::string version;
};

// Reads from the JSON object when there is one, otherwise from the request parameters. A missing
// or null JSON field yields an empty string. A non-string or over-long field throws badParameter
// instead of being truncated.
std::string fieldOf(const httplib::Request& req, const nlohmann::json& json, const char* name, size_t maxBytes) {
    if (json.is_object()) {
        auto it = json.find(name);
        if (it == json.end() || it->is_null()) return {};
        if (!it->is_string()) throw ApiError::badParameter(std::string("字段 ") + name + " 应为文本");
        std::string value = it->get<std::string>();
        if (value.size() > maxBytes) throw ApiError::badParameter(std::string("字段 ") + name + " 过长");
        return value;
    }
    return HttpSupport::param(req, name, maxBytes).value_or("");
}

// json stays null unless Content-Type mentions application/json, so fieldOf then falls back to
// form or query parameters. A JSON body that is not an object is rejected before any field is
// read.
LoginForm readLoginForm(const httplib::Request& req) {
    nlohmann::json json;
    if (req.get_header_value("Content-Type").find("application/json") != std::string::npos) {
        json = HttpSupport::jsonBody(req);
        if (!json.is_object()) throw ApiError(400, ApiError::kMalformedJson, "登录请求应为 JSON 对象");
    }
    LoginForm form;
    form.username = fieldOf(req, json, "username", 256);
    form.password = fieldOf(req, json, "password", AccountApi::kMaxPasswordBytes);
    form.pcid = fieldOf(req, json, "pcid", kMaxPcidBytes);
    form.menu = fieldOf(req, json, "menu", 16);
    form.version = fieldOf(req, json, "versionid", kMaxVersionBytes);
    return form;
}

nlohmann::json permissionsJson(const std::vector<PermissionRecord>& permissions) {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& p : permissions) out.push_back({{"function_id", p.functionId}, {"end_date", p.endDate}});
    return out;
}

}  // namespace

AccountApi::AccountApi(const ApiContext& context)
    : context_(context), throttle_(context.config.lockAfterFailures, context.config.lockSeconds) {}

void AccountApi::registerRoutes(httplib::Server& server) {
    auto bind = [this](void (AccountApi::*method)(const httplib::Request&, httplib::Response&)) {
        return HttpSupport::guard([this, method](const httplib::Request& req, httplib::Response& res) {
            (this->*method)(req, res);
        });
    };
    server.Post("/api/login", bind(&AccountApi::login));
    server.Get("/api/heartbeat", bind(&AccountApi::heartbeat));
    server.Post("/api/heartbeat", bind(&AccountApi::heartbeat));
    server.Post("/api/logout", bind(&AccountApi::logout));
    server.Post("/api/user_action", bind(&AccountApi::userAction));
    server.Get("/api/formula", bind(&AccountApi::formula));
}

nlohmann::json AccountApi::loginFailure(const std::string& info) const {
    return {{"result", "false"}, {"code", "1003"}, {"info", info}};
}

void AccountApi::login(const httplib::Request& req, httplib::Response& res) {
    LoginForm form = readLoginForm(req);
    if (form.username.empty() || form.password.empty()) {
        HttpSupport::sendJson(res, loginFailure("用户名和密码不能为空"));
        return;
    }
    const int64_t now = context_.clock.now();
    // A non-zero result means the block is active. It is reported in whole minutes rounded up, so
    // 61 seconds shows as 2 minutes and 60 seconds as 1.
    if (int64_t blocked = throttle_.secondsBlocked(form.username, req.remote_addr, now)) {
        HttpSupport::sendJson(res, loginFailure("登录失败次数过多，请 " + std::to_string((blocked + 59) / 60) + " 分钟后再试"));
        return;
    }
    std::optional<UserRecord> user;
    // An invalid name skips the database look-up, leaving user empty, but the password check below
    // still runs.
    if (UserStore::isValidName(form.username)) {
        // Only for the look-up: the slow hash below must not hold one of
        // the few pooled connections that every heartbeat needs.
        auto lookup = context_.pool.acquire();
        user = UserStore(*lookup).findByName(form.username);
    }
    // The hasher receives null when no user was found, so the outcome for an unknown name rests on
    // check's handling of a null hash.
    const bool passwordRight = context_.hasher.check(form.password, user ? &user->passwordHash : nullptr);
    if (!passwordRight) {
        throttle_.recordFailure(form.username, req.remote_addr, now);
        HttpSupport::sendJson(res, loginFailure("用户名或密码错误"));
        return;
    }
    // Only a correct password reaches this point. Success is recorded before the account-state
    // checks, so a disabled or expired account still clears its throttle count.
    throttle_.recordSuccess(form.username, req.remote_addr);
    // A second connection is taken only now, after the slow hash has finished.
    auto db = context_.pool.acquire();
    UserStore users(*db);
    SessionAuthority authority(context_);
    std::string problem = authority.accountProblem(user->disabled, user->endDate);
    if (!problem.empty()) {
        HttpSupport::sendJson(res, loginFailure(problem));
        return;
    }
    // pcid and versionid are stored with the session, so invalid UTF-8 is rejected before anything
    // is written.
    if (!TextRules::isValidUtf8(form.pcid) || !TextRules::isValidUtf8(form.version)) {
        throw ApiError::badParameter("pcid 或 versionid 无效");
    }

    std::string token = SecureRandom::hexToken(kSessionTokenBytes);
    SessionStore sessions(*db);
    nlohmann::json menus;
    std::vector<PermissionRecord> permissions;
    {
        // The failed-login reset, session creation, ending other sessions and the reads commit
        // together. If any step throws, the transaction is not committed.
        SqliteTransaction tx(*db);
        users.clearFailedLogins(user->id);
        int64_t sessionId = sessions.create(user->id, SessionAuthority::hashToken(token), form.pcid, form.version, now);
        // One terminal per account: a new login ends the others, whose next
        // heartbeat tells their user why.
        sessions.endOthers(user->id, sessionId, SessionEndReason::Replaced, now);
        permissions = users.permissions(user->id);
        // An empty menu field selects the "v2" quick menu.
        menus = ContentStore(*db).quickMenu(form.menu.empty() ? "v2" : form.menu);
        tx.commit();
    }
    // Each menu entry's flag must be a string, because get<std::string> throws otherwise. Links
    // are expanded after the commit, outside the transaction.
    for (auto& entry : menus) entry["flag"] = context_.expandLinks(entry["flag"].get<std::string>());

    nlohmann::json reply = {
        {"result", "true"},
        {"code", "0000"},
        {"info", "登录成功"},
        {"sessionId", token},
        {"user",
         {{"id", user->publicId},
          {"sid", token},
          {"sessionId", token},
          {"name", user->name},
          {"endDate", user->endDate}}},
        {"menus", menus},
        {"permission", permissionsJson(permissions)},
        {"serverTime", Clock::formatDateTime(now)},
    };
    HttpSupport::sendJson(res, reply);
}

void AccountApi::heartbeat(const httplib::Request& req, httplib::Response& res) {
    // Despite its name, user_id carries the session token issued by login.
    std::string token = HttpSupport::requireParam(req, "user_id");
    auto db = context_.pool.acquire();
    SessionAuthority authority(context_);
    auto check = authority.checkSession(*db, token);
    if (!check.live) {
        // Uses the same "1003" code as a failed login, with the reason from checkSession, such as
        // a session replaced by a newer login.
        HttpSupport::sendJson(res, {{"result", "false"}, {"code", "1003"}, {"msg", check.message}});
        return;
    }
    HttpSupport::sendJson(res, {{"result", "true"},
                                {"code", "0000"},
                                {"msg", "success"},
                                {"serverTime", Clock::formatDateTime(context_.clock.now())}});
}

void AccountApi::logout(const httplib::Request& req, httplib::Response& res) {
    std::string token = HttpSupport::requireParam(req, "user_id");
    auto db = context_.pool.acquire();
    SessionAuthority authority(context_);
    auto check = authority.checkSession(*db, token);
    // Logout reports success even when the token is unknown or already ended, so repeating it is
    // harmless.
    if (check.live) {
        SessionStore(*db).end(check.session.id, SessionEndReason::Logout, context_.clock.now());
        context_.activity.forget(check.session.id);
    }
    HttpSupport::sendJson(res, HttpSupport::success(nullptr));
}

void AccountApi::userAction(const httplib::Request& req, httplib::Response& res) {
    std::string token = HttpSupport::requireParam(req, "user_id");
    nlohmann::json body = HttpSupport::jsonBody(req);
    if (!body.is_array()) throw ApiError(400, ApiError::kMalformedJson, "请求体应为动作数组");
    // The count is checked before any entry is parsed, so an oversized batch is refused with 413
    // without further work.
    if (body.size() > context_.config.maxCommandsPerRequest) {
        throw ApiError(413, ApiError::kTooLarge,
                       "一次最多上传 " + std::to_string(context_.config.maxCommandsPerRequest) + " 条动作");
    }
    std::vector<UserAction> actions;
    actions.reserve(body.size());
    for (size_t i = 0; i < body.size(); ++i) {
        UserAction action;
        std::string error;
        // A single bad entry rejects the whole batch. The message numbers entries from 1, so
        // body[0] is reported as entry 1.
        if (!UserAction::fromJson(body[i], action, error)) {
            throw ApiError::badParameter("第 " + std::to_string(i + 1) + " 条动作: " + error);
        }
        actions.push_back(std::move(action));
    }
    // The connection and session check come only after the body has been fully validated.
    auto db = context_.pool.acquire();
    SessionAuthority authority(context_);
    auto check = authority.checkSession(*db, token);
    if (!check.live) throw ApiError::unauthorized(check.message);
    {
        // Actions are appended in one transaction, so a batch is stored whole or not at all.
        SqliteTransaction tx(*db);
        ActionStore(*db).append(check.session.userId, check.session.id, actions, context_.clock.now());
        tx.commit();
    }
    HttpSupport::sendJson(res, HttpSupport::success({{"accepted", actions.size()}}));
}

void AccountApi::formula(const httplib::Request& req, httplib::Response& res) {
    std::string publicId = HttpSupport::requireParam(req, "user_id");
    auto db = context_.pool.acquire();
    SessionAuthority authority(context_);
    // Here user_id is the public user id, not a session token, and no session check is made.
    UserRecord user = authority.requireUser(*db, publicId);
    std::map<std::string, std::string> endDates;
    // Maps function_id to end_date. If a function_id repeats, the later record overwrites the
    // earlier one.
    for (const auto& p : UserStore(*db).permissions(user.id)) endDates[p.functionId] = p.endDate;
    const std::string today = context_.clock.today();
    nlohmann::json result = nlohmann::json::array();
    // Lists every formula in the catalogue, not just the granted ones. Entries without a
    // permission get an empty end_date and granted false.
    for (const auto& f : FormulaCatalogue::formulas()) {
        auto it = endDates.find(f.functionId);
        std::string endDate = it == endDates.end() ? "" : it->second;
        result.push_back({{"name", f.name},
                          {"short_name", f.shortName},
                          {"function_id", f.functionId},
                          {"end_date", endDate},
                          {"granted", !endDate.empty() && endDate >= today}});
    }
    HttpSupport::sendJson(res, HttpSupport::success(result));
}

}  // namespace backoffice
