/*
 * Serves a user's saved strategies on one path: GET lists them, and POST saves or deletes one
 * according to cmd. Both resolve the caller through SessionAuthority::requireUser on a pooled
 * connection. Each change runs in its own transaction, so a thrown ApiError rolls it back before
 * the error reply.
 */
#include "StrategyApi.h"

#include "ApiContext.h"
#include "ApiError.h"
#include "Clock.h"
#include "DatabasePool.h"
#include "HttpSupport.h"
#include "SessionAuthority.h"
#include "SqliteTransaction.h"
#include "StrategyStore.h"
#include "TextRules.h"

namespace backoffice {

void StrategyApi::registerRoutes(httplib::Server& server) {
    server.Get(kPath, HttpSupport::guard([this](const httplib::Request& req, httplib::Response& res) { list(req, res); }));
    server.Post(kPath,
                HttpSupport::guard([this](const httplib::Request& req, httplib::Response& res) { change(req, res); }));
}

void StrategyApi::list(const httplib::Request& req, httplib::Response& res) {
    const std::string publicId = HttpSupport::requireParam(req, "user_id");
    auto db = context_.pool.acquire();
    // requireUser throws for an unusable identifier, so listing needs no further check.
    const int64_t userId = SessionAuthority(context_).requireUser(*db, publicId).id;
    HttpSupport::sendJson(res, HttpSupport::success(StrategyStore(*db).list(userId)));
}

void StrategyApi::change(const httplib::Request& req, httplib::Response& res) {
    const std::string publicId = HttpSupport::requireParam(req, "user_id");
    const std::string cmd = HttpSupport::requireParam(req, "cmd");
    // The request's shape is checked before a connection is taken from the pool, so a malformed
    // request costs no database work.
    if (cmd != "save" && cmd != "delete") throw ApiError::badParameter("cmd 应为 save 或 delete");

    nlohmann::json body;
    std::optional<std::string> id;
    std::string name;
    if (cmd == "save") {
        body = HttpSupport::jsonBody(req);
        if (!body.is_object()) throw ApiError(400, ApiError::kMalformedJson, "请求体应为对象");
        if (body.contains("id")) {
            if (!body["id"].is_string()) throw ApiError::badParameter("id 应为文本");
            // id is optional; when present it must be text.
            id = body["id"].get<std::string>();
        }
        if (!body.contains("name") || !body["name"].is_string()) throw ApiError::badParameter("缺少策略名称 name");
        name = body["name"].get<std::string>();
        if (name.empty() || !TextRules::isCleanText(name, StrategyStore::kMaxNameLength)) {
            throw ApiError::badParameter("策略名称应为 1 到 " + std::to_string(StrategyStore::kMaxNameLength) + " 个字符");
        }
        if (!body.contains("definition") || !body["definition"].is_object()) {
            throw ApiError::badParameter("缺少策略定义 definition");
        }
    }

    auto db = context_.pool.acquire();
    const UserRecord user = SessionAuthority(context_).requireUser(*db, publicId);
    StrategyStore store(*db);
    if (cmd == "delete") {
        // Delete reads its target from the request parameters, not the body, which is parsed only
        // for save.
        const std::string target = HttpSupport::requireParam(req, "id");
        SqliteTransaction tx(*db);
        // Throwing here destroys the transaction uncommitted, so nothing changes.
        if (!store.remove(user.id, target)) throw ApiError(404, ApiError::kNotFound, "没有策略 " + target);
        tx.commit();
        HttpSupport::sendJson(res, HttpSupport::success(nullptr));
        return;
    }
    nlohmann::json saved;
    {
        // The saved record is kept outside the block, so the reply is built after the transaction
        // is gone.
        SqliteTransaction tx(*db);
        saved = store.save(user.id, user.endDate, id, name, body["definition"], context_.clock.now());
        tx.commit();
    }
    HttpSupport::sendJson(res, HttpSupport::success(std::move(saved)));
}

}  // namespace backoffice
