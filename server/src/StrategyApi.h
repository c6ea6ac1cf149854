#pragma once

#include <httplib.h>

namespace backoffice {

struct ApiContext;

// The picking tool's saved strategies, beneath the "url.condition_stock"
// address: GET <address>/strategies?user_id= lists them; POST with
// cmd=save (body {"id"?, "name", "definition"}) stores one and cmd=delete
// (id=) removes one.
class StrategyApi {
public:
    static constexpr const char* kPath = "/pages/condition_stock/strategies";

    explicit StrategyApi(const ApiContext& context) : context_(context) {}
    void registerRoutes(httplib::Server& server);

private:
    void list(const httplib::Request& req, httplib::Response& res);
    void change(const httplib::Request& req, httplib::Response& res);

    const ApiContext& context_;
};

}  // namespace backoffice
