#pragma once

#include <httplib.h>

namespace backoffice {

struct ApiContext;

// The watch-list service: "cmd" get and update on "url.mystock".
class WatchListApi {
public:
    explicit WatchListApi(const ApiContext& context) : context_(context) {}
    void registerRoutes(httplib::Server& server);

private:
    void handle(const httplib::Request& req, httplib::Response& res);
    void update(const httplib::Request& req, httplib::Response& res, int64_t userId);

    const ApiContext& context_;
};

}  // namespace backoffice
