#pragma once

#include <stdexcept>
#include <string>

namespace backoffice {

// A request that cannot be served. Turned into an HTTP status and the JSON
// body {"code": code, "msg": message, "result": null} by the router.
class ApiError : public std::runtime_error {
public:
    // Reply codes of the JSON body; "0000" is success.
    static constexpr const char* kBadParameter = "1001";
    static constexpr const char* kMalformedJson = "1002";
    static constexpr const char* kUnauthorized = "1003";
    static constexpr const char* kNotFound = "1004";
    static constexpr const char* kTooLarge = "1005";
    static constexpr const char* kLimitExceeded = "1006";
    static constexpr const char* kUnknownSecurity = "1007";
    static constexpr const char* kConflict = "1008";
    static constexpr const char* kUnavailable = "1009";
    static constexpr const char* kInternal = "5000";

    ApiError(int status, std::string code, const std::string& message)
        : std::runtime_error(message), status_(status), code_(std::move(code)) {}

    static ApiError badParameter(const std::string& message) { return ApiError(400, kBadParameter, message); }
    static ApiError unauthorized(const std::string& message) { return ApiError(403, kUnauthorized, message); }

    int status() const { return status_; }
    const std::string& code() const { return code_; }

private:
    int status_;
    std::string code_;
};

}  // namespace backoffice
