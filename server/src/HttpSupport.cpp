/*
 * Shared helpers that turn endpoint handlers' results and failures into JSON or HTML replies, and
 * that read checked request input. guard wraps a handler so that each thrown error ends as a JSON
 * error body, built by errorBody and written by sendJson. param, requireParam and jsonBody report
 * bad input by throwing ApiError, which guard then turns into that error's status and body.
 */
#include "HttpSupport.h"

#include "ApiError.h"
#include "DatabaseError.h"
#include "TextRules.h"

#include <cstdio>

namespace backoffice {

// The specific catch clauses come before std::exception; a general clause placed earlier would
// take over any of them that derive from it.
httplib::Server::Handler HttpSupport::guard(Handler handler) {
    return [handler = std::move(handler)](const httplib::Request& req, httplib::Response& res) {
        try {
            handler(req, res);
        } catch (const ApiError& e) {
            sendJson(res, errorBody(e.code(), e.what()), e.status());
        } catch (const DatabaseError& e) {
            std::fprintf(stderr, "database error on %s %s: %s\n", req.method.c_str(), req.path.c_str(), e.what());
            // Masking to the low byte compares only the primary result code, so an extended code
            // that shares that primary value also gets the 503 busy reply.
            bool busy = (e.code() & 0xff) == 5 || (e.code() & 0xff) == 6;  // SQLITE_BUSY, SQLITE_LOCKED
            sendJson(res, errorBody(ApiError::kInternal, busy ? "服务器繁忙，请稍后重试" : "服务器内部错误"),
                     busy ? 503 : 500);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "error on %s %s: %s\n", req.method.c_str(), req.path.c_str(), e.what());
            sendJson(res, errorBody(ApiError::kInternal, "服务器内部错误"), 500);
        }
    };
}

void HttpSupport::sendJson(httplib::Response& res, const nlohmann::json& body, int status) {
    res.status = status;
    // Replace, never throw, on text that is not UTF-8: stored text was
    // checked on the way in, this guards what comes from elsewhere.
    res.set_content(body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                    "application/json; charset=utf-8");
}

void HttpSupport::sendHtml(httplib::Response& res, const std::string& html, int status) {
    res.status = status;
    res.set_content(html, "text/html; charset=utf-8");
}

nlohmann::json HttpSupport::errorBody(const std::string& code, const std::string& message) {
    return {{"code", code}, {"msg", message}, {"result", nullptr}};
}

nlohmann::json HttpSupport::success(nlohmann::json result) {
    return {{"code", "0000"}, {"msg", "success"}, {"result", std::move(result)}};
}

std::optional<std::string> HttpSupport::param(const httplib::Request& req, const char* name, size_t maxBytes) {
    if (!req.has_param(name)) return std::nullopt;
    std::string value = req.get_param_value(name);
    // Length is counted in bytes, not characters, and a value of exactly maxBytes still passes.
    if (value.size() > maxBytes || !TextRules::isValidUtf8(value)) {
        throw ApiError::badParameter(std::string("参数 ") + name + " 无效");
    }
    return value;
}

std::string HttpSupport::requireParam(const httplib::Request& req, const char* name, size_t maxBytes) {
    auto value = param(req, name, maxBytes);
    // An empty value counts as missing, so a request carrying name= fails the same way as one with
    // no such parameter.
    if (!value || value->empty()) throw ApiError::badParameter(std::string("缺少参数 ") + name);
    return *value;
}

nlohmann::json HttpSupport::jsonBody(const httplib::Request& req) {
    // With exceptions off, bad input yields a discarded value instead of throwing, so malformed
    // bodies, including an empty one, get the 400 ApiError rather than guard's 500 path.
    auto json = nlohmann::json::parse(req.body, nullptr, false);
    if (json.is_discarded()) throw ApiError(400, ApiError::kMalformedJson, "请求体不是有效的 JSON");
    return json;
}

}  // namespace backoffice
