/*
 * Declares the handler object for the account endpoints. registerRoutes binds its private handlers
 * to the server, and they share the referenced context and one LoginThrottle.
 */
#pragma once

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "LoginThrottle.h"

namespace backoffice {

struct ApiContext;

// Login, heartbeat, logout, user-action upload and the formula rights.
class AccountApi {
public:
    explicit AccountApi(const ApiContext& context);
    void registerRoutes(httplib::Server& server);

    // Upper bound on password bytes that readLoginForm accepts.
    static constexpr size_t kMaxPasswordBytes = 128;

private:
    void login(const httplib::Request& req, httplib::Response& res);
    void heartbeat(const httplib::Request& req, httplib::Response& res);
    void logout(const httplib::Request& req, httplib::Response& res);
    void userAction(const httplib::Request& req, httplib::Response& res);
    void formula(const httplib::Request& req, httplib::Response& res);

    nlohmann::json loginFailure(const std::string& info) const;

    // Held by reference, so the context must outlive this object and every registered route.
    const ApiContext& context_;
    // Keeps failure counts across requests for the throttle checks.
    LoginThrottle throttle_;
};

}  // namespace backoffice
