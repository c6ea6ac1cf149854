#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace backoffice {

// Slow salted password hashes: PBKDF2-HMAC-SHA256 with a 16-byte random salt.
// Stored form: "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>", so the
// iteration count can grow later without invalidating old hashes.
class PasswordHasher {
public:
    static constexpr int kDefaultIterations = 120000;
    static constexpr int kMinimumIterations = 1000;

    explicit PasswordHasher(int iterations = kDefaultIterations);

    std::string hash(std::string_view password) const;
    // Constant-time comparison; false for a malformed stored hash.
    static bool verify(std::string_view password, std::string_view stored);
    // Spends the same time as a real verification, so a login for an unknown
    // name cannot be told from a wrong password by its timing.
    void burnVerification(std::string_view password) const;
    // A login's check of a password against a stored hash (or, without one,
    // the same time spent): what the login endpoint calls.
    bool check(std::string_view password, const std::string* stored) const;

    // Called at the start of every check(), on the checking thread; lets a
    // test hold a login in the middle of its hash.
    void setCheckObserver(std::function<void()> observer) { observer_ = std::move(observer); }

    int iterations() const { return iterations_; }

private:
    int iterations_;
    std::function<void()> observer_;
};

}  // namespace backoffice
