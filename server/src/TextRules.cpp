/*
 * Checks and rewrites client text byte by byte. sequenceLength finds where one well-formed UTF-8
 * sequence ends, and both the validity test and the repair pass use it. isCleanText adds length
 * and control-character rules on top of the validity test. parseInt, percentEncode and htmlEscape
 * each work on their own.
 */
#include "TextRules.h"

#include <limits>

namespace backoffice {

namespace {

// Bytes of the well-formed UTF-8 sequence at text[i]; 0 when there is none
// (a stray byte, a cut sequence, an overlong form, a surrogate, past U+10FFFF).
size_t sequenceLength(std::string_view text, size_t i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) return 1;
    size_t length;
    unsigned int codePoint;
    if ((c & 0xE0) == 0xC0) {
        length = 2;
        codePoint = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        length = 3;
        codePoint = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        length = 4;
        codePoint = c & 0x07;
    } else {
        return 0;
    }
    // A lead byte whose sequence would run past the end of the text is refused before any
    // continuation byte is read.
    if (i + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k) {
        unsigned char next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: for "é", C3 A9 gives 0x03, then (0x03 << 6) | 0x29
        // = 0xE9.
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    // Indexed by length, each entry is the smallest code point that length may carry, so C0 80
    // (zero in two bytes) is refused as overlong. The upper bound also refuses lead bytes F5 to
    // F7.
    static const unsigned int minimum[] = {0, 0, 0x80, 0x800, 0x10000};
    if (codePoint < minimum[length] || codePoint > 0x10FFFF) return 0;
    if (codePoint >= 0xD800 && codePoint <= 0xDFFF) return 0;
    return length;
}

}  // namespace

bool TextRules::isValidUtf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        size_t length = sequenceLength(text, i);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

std::string TextRules::replaceInvalidUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        size_t length = sequenceLength(text, i);
        if (length == 0) {
            out += "\xEF\xBF\xBD";  // U+FFFD for each byte that starts no sequence
            // Only one byte is consumed, so a sequence cut off at the end, such as E4 B8, becomes
            // two U+FFFD.
            ++i;
        } else {
            out.append(text.substr(i, length));
            i += length;
        }
    }
    return out;
}

size_t TextRules::codePointCount(std::string_view text) {
    size_t count = 0;
    for (unsigned char c : text) {
        // Counts the bytes that are not continuation bytes (10xxxxxx). This is right only for
        // valid UTF-8, which isCleanText checks first.
        if ((c & 0xC0) != 0x80) ++count;
    }
    return count;
}

bool TextRules::isCleanText(std::string_view text, size_t maxCodePoints) {
    if (text.empty() || !isValidUtf8(text)) return false;
    if (codePointCount(text) > maxCodePoints) return false;
    for (unsigned char c : text) {
        // Only ASCII controls are tested; every byte of a multibyte sequence is 0x80 or above and
        // passes.
        if (c < 0x20 || c == 0x7F) return false;
    }
    return true;
}

bool TextRules::isSecurityCode(std::string_view code) {
    // The size counts bytes, and only ASCII passes the loop, so bytes equal characters here.
    if (code.empty() || code.size() > 16) return false;
    for (char c : code) {
        bool ok = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (!ok) return false;
    }
    return true;
}

bool TextRules::parseInt(std::string_view text, long long min, long long max, long long& out) {
    if (text.empty()) return false;
    size_t i = 0;
    bool negative = false;
    if (text[0] == '-' || text[0] == '+') {
        negative = text[0] == '-';
        i = 1;
        // A lone sign is not a number; "+5" reads as 5.
        if (text.size() == 1) return false;
    }
    // The magnitude is gathered unsigned and checked before each step, so a
    // long run of digits is refused instead of overflowing.
    const unsigned long long limit = negative ? 9223372036854775808ULL : 9223372036854775807ULL;
    unsigned long long magnitude = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        const unsigned digit = static_cast<unsigned>(text[i] - '0');
        // The check runs before multiplying. For "9223372036854775808", magnitude
        // 922337203685477580 exceeds (limit - 8) / 10 = 922337203685477579, so the text fails.
        // With a leading '-' the limit is one larger and the same digits are accepted.
        if (magnitude > (limit - digit) / 10) return false;
        magnitude = magnitude * 10 + digit;
    }
    long long value = 0;
    if (!negative) {
        value = static_cast<long long>(magnitude);
    } else if (magnitude == limit) {
        // A magnitude of 2^63 does not fit a positive long long, so the minimum is set directly
        // instead of negated.
        value = std::numeric_limits<long long>::min();
    } else {
        value = -static_cast<long long>(magnitude);
    }
    if (value < min || value > max) return false;
    // out is written only on success; leading zeros are accepted.
    out = value;
    return true;
}

std::string TextRules::percentEncode(std::string_view text) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (unsigned char c : text) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            // The high four bits and then the low four bits pick uppercase hex digits: a space
            // (0x20) becomes "%20" and '/' becomes "%2F".
            out.push_back(digits[c >> 4]);
            out.push_back(digits[c & 15]);
        }
    }
    return out;
}

std::string TextRules::htmlEscape(std::string_view raw) {
    // Pages are declared UTF-8; text from a request may be anything.
    const std::string text = replaceInvalidUtf8(raw);
    std::string out;
    out.reserve(text.size() + 16);
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        // Both quote marks are escaped, so the result fits attributes quoted either way.
        case '\'': out += "&#39;"; break;
        default: out.push_back(c);
        }
    }
    return out;
}

}  // namespace backoffice
