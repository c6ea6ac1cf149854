#include "models/CellText.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// HUtil caps decimals here; a caller's -1 as unsigned must not ask for more.
constexpr unsigned kMaxDecimals = 20;
// Below 2^52 a double's fraction part is a multiple of its unit in the last
// place, which is at most 0.5: the rounding test below is exact there.
constexpr double kExactLimit = 4503599627370496.0;

const double kPowersOfTen[kMaxDecimals + 1] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9, 1e10,
                                               1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20};

constexpr char16_t kWan = u'万';
constexpr char16_t kYi = u'亿';

// Length of a UTF-8 sequence from its lead byte; 0 for a byte that cannot
// begin one.
int sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

}  // namespace

void CellText::clear() {
    m_size = 0;
    m_fallback = false;
}

void CellText::useQt(const QString& text) {
    m_fallback = true;
    m_text = text;
}

void CellText::append(char16_t c) {
    if (m_size < kCapacity) m_buffer[m_size] = c;
    ++m_size;  // beyond the capacity only counts, and the caller falls back
}

void CellText::appendAscii(const char* text) {
    for (; *text; ++text) append(char16_t(*text));
}

const char16_t* CellText::data() const {
    return m_fallback ? reinterpret_cast<const char16_t*>(m_text.utf16()) : m_buffer;
}

// Fixed notation as QString::number(value, 'f', decimals) writes it.
void CellText::appendFixed(double value, unsigned decimals) {
    decimals = decimals < kMaxDecimals ? decimals : kMaxDecimals;
    const double magnitude = std::fabs(value);
    const double scale = kPowersOfTen[decimals];
    const double product = magnitude * scale;
    if (!(product < kExactLimit)) {  // also infinities and NaN
        useQt(QString::number(value, 'f', int(decimals)));
        return;
    }
    // product + error is the exact value of magnitude * scale.
    const double error = std::fma(magnitude, scale, -product);
    const double whole = std::floor(product);
    const double fraction = product - whole;
    const bool roundUp = fraction > 0.5 || (fraction == 0.5 && error >= 0.0);
    uint64_t digits = uint64_t(whole) + (roundUp ? 1 : 0);

    char reversed[32];
    int count = 0;
    do {
        reversed[count++] = char('0' + digits % 10);
        digits /= 10;
    } while (digits != 0);
    while (count <= int(decimals)) reversed[count++] = '0';  // at least one digit before the point

    if (value < 0.0) append(u'-');
    for (int i = count - 1; i >= 0; --i) {
        if (i == int(decimals) - 1) append(u'.');
        append(char16_t(reversed[i]));
    }
}

void CellText::setPrice(float value, unsigned decimals) {
    clear();
    if (value == 0.0f) {
        append(u'-');
        return;
    }
    appendFixed(value, decimals);
}

void CellText::setRate(float value, unsigned decimals, float close) {
    clear();
    if (value == 0.0f) {
        appendAscii(close == 0.0f ? "-" : "0.00%");
        return;
    }
    appendFixed(value, decimals);
    if (m_fallback) {
        m_text += QLatin1Char('%');
        return;
    }
    append(u'%');
}

void CellText::setVolume(float value) {
    clear();
    char16_t unit = 0;
    if (value > 100000000.0f) {
        appendFixed(value / 100000000.0, 2);
        unit = kYi;
    } else if (value > 10000.0f) {
        appendFixed(value / 10000.0, 2);
        unit = kWan;
    } else {
        appendFixed(value, 0);
    }
    if (unit == 0) return;
    if (m_fallback) {
        m_text += QChar(unit);
        return;
    }
    append(unit);
}

void CellText::setInteger(int value) {
    clear();
    appendFixed(double(value), 0);
}

void CellText::setUtf8(const char* text, int length) {
    clear();
    if (!text) return;
    const void* zero = std::memchr(text, 0, size_t(length));
    if (zero) length = int(static_cast<const char*>(zero) - text);
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    int i = 0;
    while (i < length) {
        const int n = sequenceLength(bytes[i]);
        if (n == 0 || i + n > length) break;
        uint32_t code = n == 1 ? bytes[i] : bytes[i] & (0x7F >> n);
        bool valid = true;
        for (int k = 1; k < n; ++k) {
            valid = valid && (bytes[i + k] & 0xC0) == 0x80;
            code = (code << 6) | (bytes[i + k] & 0x3F);
        }
        // Overlong forms, surrogates and code points past U+10FFFF are left
        // to Qt's decoder, which replaces them its own way.
        const uint32_t smallest[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (!valid || code < smallest[n] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) break;
        if (code >= 0x10000) {
            append(char16_t(0xD800 + ((code - 0x10000) >> 10)));
            append(char16_t(0xDC00 + ((code - 0x10000) & 0x3FF)));
        } else {
            append(char16_t(code));
        }
        i += n;
    }
    if (i < length || m_size > kCapacity) useQt(QString::fromUtf8(text, length));
}

bool CellText::equals(const QString& other) const {
    if (m_fallback) return other == m_text;
    if (m_size > kCapacity) return false;  // never left so: the setters fall back first
    return other.size() == m_size && std::memcmp(other.utf16(), m_buffer, size_t(m_size) * sizeof(char16_t)) == 0;
}

bool CellText::storeInto(QString& target) const {
    if (equals(target)) return false;
    if (m_fallback) {
        target = m_text;
        return true;
    }
    // resize() keeps the storage of an unshared string that is large enough;
    // a little room up front spares the growth of one more digit later.
    constexpr int kRoom = 12;
    if (target.capacity() < m_size) target.reserve(m_size < kRoom ? kRoom : m_size);
    target.resize(m_size);
    std::memcpy(target.data(), m_buffer, size_t(m_size) * sizeof(char16_t));
    return true;
}
