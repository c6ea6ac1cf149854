#pragma once

#include <string>
#include <string_view>

namespace backoffice {

// Checks applied to every text a client sends before it is stored.
class TextRules {
public:
    // Well-formed UTF-8 (no overlong forms, no surrogates).
    static bool isValidUtf8(std::string_view text);
    // Number of code points of valid UTF-8 text.
    static size_t codePointCount(std::string_view text);
    // `text` with U+FFFD for every byte that starts no well-formed sequence.
    static std::string replaceInvalidUtf8(std::string_view text);
    // Valid UTF-8, 1..maxCodePoints code points, no control characters.
    static bool isCleanText(std::string_view text, size_t maxCodePoints);
    // A security code: 1..16 bytes of ASCII letters and digits.
    static bool isSecurityCode(std::string_view code);
    // Parses a decimal integer in [min, max] from the whole text.
    static bool parseInt(std::string_view text, long long min, long long max, long long& out);
    // Percent-encodes everything but unreserved characters (RFC 3986).
    static std::string percentEncode(std::string_view text);
    // Escapes text for HTML element content and attribute values.
    static std::string htmlEscape(std::string_view text);
};

}  // namespace backoffice
