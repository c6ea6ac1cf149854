#pragma once

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>

namespace backoffice {

// Request and reply plumbing shared by every endpoint.
class HttpSupport {
public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    // Wraps a handler so that ApiError becomes its status and JSON body, and
    // any other exception a 500 JSON reply, never a dropped connection.
    static httplib::Server::Handler guard(Handler handler);

    static void sendJson(httplib::Response& res, const nlohmann::json& body, int status = 200);
    static void sendHtml(httplib::Response& res, const std::string& html, int status = 200);
    // {"code": code, "msg": message, "result": null}
    static nlohmann::json errorBody(const std::string& code, const std::string& message);
    static nlohmann::json success(nlohmann::json result);

    // A query or form parameter; nullopt when absent. Throws ApiError for
    // text that is not UTF-8 or longer than maxBytes.
    static std::optional<std::string> param(const httplib::Request& req, const char* name, size_t maxBytes = 256);
    // As param(), but absent or empty gives ApiError "缺少参数 <name>".
    static std::string requireParam(const httplib::Request& req, const char* name, size_t maxBytes = 256);
    // The body parsed as JSON; ApiError 1002 when it is not JSON.
    static nlohmann::json jsonBody(const httplib::Request& req);
};

}  // namespace backoffice
