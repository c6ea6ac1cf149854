/*
 * Thin wrappers over libcrypto: RAND_bytes for random bytes, EVP_Digest for SHA-256, and a hex
 * codec. hexToken chains randomBytes into toHex, and fromHex is toHex's inverse that also accepts
 * upper case.
 */
#include "SecureRandom.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>

namespace backoffice {

std::string SecureRandom::randomBytes(size_t bytes) {
    std::string out(bytes, '\0');
    // RAND_bytes returns 1 only on success; any other result throws, so the zero-filled buffer is
    // never handed out as randomness.
    if (RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), static_cast<int>(bytes)) != 1) {
        throw std::runtime_error("random generator failed");
    }
    return out;
}

std::string SecureRandom::hexToken(size_t bytes) { return toHex(randomBytes(bytes)); }

std::string SecureRandom::sha256(std::string_view text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr) != 1) {
        throw std::runtime_error("sha256 failed");
    }
    // EVP_Digest sets length to the digest size, which is 32 for SHA-256; the buffer is sized for
    // the largest digest libcrypto produces.
    return std::string(reinterpret_cast<const char*>(digest), length);
}

std::string SecureRandom::toHex(std::string_view bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char c : bytes) {
        // The high nibble comes first, then the low one: byte 0x3a gives '3' then 'a'.
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 15]);
    }
    return out;
}

bool SecureRandom::fromHex(std::string_view hex, std::string& out) {
    out.clear();
    // Odd lengths are rejected up front, which also keeps hex[i + 1] in range.
    if (hex.size() % 2 != 0) return false;
    auto value = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    out.reserve(hex.size() / 2);
    for (size_t i = 0; i < hex.size(); i += 2) {
        int hi = value(hex[i]);
        int lo = value(hex[i + 1]);
        if (hi < 0 || lo < 0) {
            out.clear();
            return false;
        }
        out.push_back(static_cast<char>(hi * 16 + lo));
    }
    return true;
}

}  // namespace backoffice
