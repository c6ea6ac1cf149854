#pragma once

#include <string>
#include <string_view>

namespace backoffice {

// Cryptographic randomness and digests from libcrypto.
class SecureRandom {
public:
    // `bytes` random bytes as lower-case hex (2 * bytes characters). Throws
    // std::runtime_error if the generator fails, rather than return a
    // predictable token.
    static std::string hexToken(size_t bytes);
    static std::string randomBytes(size_t bytes);
    // SHA-256 of `text`, 32 raw bytes.
    static std::string sha256(std::string_view text);
    static std::string toHex(std::string_view bytes);
    // Decodes lower- or upper-case hex; empty result (and false) on bad input.
    static bool fromHex(std::string_view hex, std::string& out);
};

}  // namespace backoffice
