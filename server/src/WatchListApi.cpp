/*
 * Serves the watch-list endpoint. handle checks the user_id and cmd parameters, resolves the
 * session to a user id, and then either returns the user's groups at once or hands over to update.
 * update parses every element of the JSON array body before touching the database. It then applies
 * the commands and reads the groups back inside one SQLite transaction, so the reply shows the
 * state just committed. Security codes are checked against one universe snapshot taken per
 * request.
 */
#include "WatchListApi.h"

#include "ApiContext.h"
#include "ApiError.h"
#include "DatabasePool.h"
#include "HttpSupport.h"
#include "ServerConfig.h"
#include "SessionAuthority.h"
#include "SqliteTransaction.h"
#include "Universe.h"
#include "WatchListStore.h"

namespace backoffice {

void WatchListApi::registerRoutes(httplib::Server& server) {
    // GET and POST share one handler; cmd, not the method, chooses the work, except that update is
    // refused below unless sent by POST.
    auto handler = HttpSupport::guard([this](const httplib::Request& req, httplib::Response& res) { handle(req, res); });
    server.Get("/api/mystock", handler);
    server.Post("/api/mystock", handler);
}

void WatchListApi::handle(const httplib::Request& req, httplib::Response& res) {
    std::string publicId = HttpSupport::requireParam(req, "user_id");
    std::string cmd = HttpSupport::requireParam(req, "cmd");
    if (cmd != "get" && cmd != "update") throw ApiError::badParameter("cmd 应为 get 或 update");
    // get is accepted with either method; only update is method-bound and is answered with 405
    // otherwise.
    if (cmd == "update" && req.method != "POST") throw ApiError(405, ApiError::kBadParameter, "update 需使用 POST");

    int64_t userId = 0;
    {
        // The braces end this connection's scope before update acquires another one for the edit.
        auto db = context_.pool.acquire();
        userId = SessionAuthority(context_).requireUser(*db, publicId).id;
        if (cmd == "get") {
            HttpSupport::sendJson(res, HttpSupport::success(WatchListStore(*db).groups(userId)));
            return;
        }
    }
    update(req, res, userId);
}

void WatchListApi::update(const httplib::Request& req, httplib::Response& res, int64_t userId) {
    nlohmann::json body = HttpSupport::jsonBody(req);
    if (!body.is_array()) throw ApiError(400, ApiError::kMalformedJson, "请求体应为命令数组");
    // An oversized batch is refused with 413 before any element is parsed.
    if (body.size() > context_.config.maxCommandsPerRequest) {
        throw ApiError(413, ApiError::kTooLarge,
                       "一次最多上传 " + std::to_string(context_.config.maxCommandsPerRequest) + " 条命令");
    }
    // Every command is checked before any is applied, so a bad batch
    // changes nothing.
    std::vector<WatchListCommand> commands;
    commands.reserve(body.size());
    for (size_t i = 0; i < body.size(); ++i) {
        std::string error;
        auto command = WatchListCommand::fromJson(body[i], error);
        // Elements are numbered from 1, so a bad first element is reported as command 1.
        if (!command) throw ApiError::badParameter("第 " + std::to_string(i + 1) + " 条命令: " + error);
        commands.push_back(std::move(*command));
    }
    auto universe = context_.universe.snapshot();
    WatchListStore::SecurityCheck known;
    // Before the universe has loaded, codes cannot be checked; refusing
    // every edit then would lose the user's work, so they are taken as sent.
    if (!universe->empty()) {
        // The lambda holds universe by reference; it is only called by apply below, while universe
        // is still in scope.
        known = [&universe](const std::string& code, int market) { return universe->find(code, market) != nullptr; };
    }
    auto db = context_.pool.acquire();
    WatchListStore store(*db);
    nlohmann::json groups;
    {
        // If apply throws, the scope is left before commit, so no command of the batch is kept.
        SqliteTransaction tx(*db);
        store.apply(userId, commands, known);
        groups = store.groups(userId);
        tx.commit();
    }
    nlohmann::json reply = HttpSupport::success(std::move(groups));
    // applied counts every command sent, including additions that changed nothing because the
    // security was already watched.
    reply["applied"] = commands.size();
    HttpSupport::sendJson(res, reply);
}

}  // namespace backoffice
