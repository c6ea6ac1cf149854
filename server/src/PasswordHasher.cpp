/*
 * Creates and checks PBKDF2-HMAC-SHA256 password hashes. hash draws a fresh salt, derives the
 * digest and writes the four dollar-separated fields. verify parses those fields and re-derives
 * with the stored iteration count. check runs the observer, then either verifies or spends one
 * derivation at the configured count when no hash is stored.
 */
#include "PasswordHasher.h"

#include "SecureRandom.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace backoffice {

namespace {

constexpr size_t kSaltBytes = 16;
constexpr size_t kHashBytes = 32;
constexpr int kMaximumIterations = 10000000;
const char kScheme[] = "pbkdf2-sha256";

// Always yields exactly 32 bytes, or throws if OpenSSL reports failure.
std::string derive(std::string_view password, std::string_view salt, int iterations) {
    std::string out(kHashBytes, '\0');
    int ok = PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                               reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                               iterations, EVP_sha256(), static_cast<int>(kHashBytes),
                               reinterpret_cast<unsigned char*>(out.data()));
    if (ok != 1) throw std::runtime_error("PBKDF2 failed");
    return out;
}

// Empty parts are kept: "a$$b" gives "a", "", "b", and "" gives one empty part. The views point
// into text.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return parts;
}

}  // namespace

// Out-of-range counts are pulled in, for example 500 becomes 1000.
PasswordHasher::PasswordHasher(int iterations)
    : iterations_(std::clamp(iterations, kMinimumIterations, kMaximumIterations)) {}

std::string PasswordHasher::hash(std::string_view password) const {
    std::string salt = SecureRandom::randomBytes(kSaltBytes);
    std::string digest = derive(password, salt, iterations_);
    return std::string(kScheme) + "$" + std::to_string(iterations_) + "$" + SecureRandom::toHex(salt) + "$" +
           SecureRandom::toHex(digest);
}

bool PasswordHasher::verify(std::string_view password, std::string_view stored) {
    auto parts = split(stored, '$');
    if (parts.size() != 4 || parts[0] != kScheme) return false;
    int iterations = 0;
    // The loop stops before the next multiply once the value passes the maximum, so at most
    // 100,000,009 is reached and int cannot overflow. An empty count yields 0 and fails the
    // minimum check.
    for (char c : parts[1]) {
        if (c < '0' || c > '9' || iterations > kMaximumIterations) return false;
        iterations = iterations * 10 + (c - '0');
    }
    if (iterations < kMinimumIterations || iterations > kMaximumIterations) return false;
    std::string salt;
    std::string expected;
    if (!SecureRandom::fromHex(parts[2], salt) || !SecureRandom::fromHex(parts[3], expected)) return false;
    // The salt must not be empty, and the decoded hash must be exactly 32 bytes before the
    // comparison reads kHashBytes.
    if (salt.empty() || expected.size() != kHashBytes) return false;
    std::string actual = derive(password, salt, iterations);
    // CRYPTO_memcmp takes the same time wherever the bytes first differ.
    return CRYPTO_memcmp(actual.data(), expected.data(), kHashBytes) == 0;
}

void PasswordHasher::burnVerification(std::string_view password) const {
    // Uses a fixed salt and this instance's iteration count, so its cost equals one derivation at
    // iterations_.
    static const std::string salt(kSaltBytes, 's');
    (void)derive(password, salt, iterations_);
}

// A null stored pointer means there is no hash to check against; the result is then always false.
bool PasswordHasher::check(std::string_view password, const std::string* stored) const {
    if (observer_) observer_();
    if (stored) return verify(password, *stored);
    burnVerification(password);
    return false;
}

}  // namespace backoffice
