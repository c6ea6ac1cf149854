#pragma once

#include <QString>

// One cell text built in a buffer of its own, so that a table can compare it
// with the text it shows and only write that QString when it differs.
//
// The number texts equal HUtil's byte for byte (formatPrice, formatRate,
// formatVol: Qt's fixed notation, rounded half away from zero on the exact
// binary value, a minus sign on every negative value). The common cases are
// made without allocating; the rare ones the buffer cannot hold (values
// beyond 2^52 after scaling, infinities, more than 20 decimals, long or
// malformed UTF-8) are made by Qt instead.
class CellText {
public:
    // Text of formatPrice(value, decimals): "-" for 0.
    void setPrice(float value, unsigned decimals);
    // Text of formatRate(value, decimals, close): "0.00%" for 0, "-" when
    // close is 0 too.
    void setRate(float value, unsigned decimals, float close);
    // Text of formatVol(value): "亿" above 1e8, "万" above 10000.
    void setVolume(float value);
    void setInteger(int value);
    // A UTF-8 text of `length` bytes (cut at the first zero byte).
    void setUtf8(const char* text, int length);

    // Writes this text into `target` unless it already holds it; answers
    // whether it wrote. Reuses the target's storage when it is not shared.
    bool storeInto(QString& target) const;
    bool equals(const QString& other) const;

    int size() const { return m_fallback ? m_text.size() : m_size; }
    const char16_t* data() const;

private:
    static constexpr int kCapacity = 96;

    void clear();
    void append(char16_t c);
    void appendAscii(const char* text);
    void appendFixed(double value, unsigned decimals);
    void useQt(const QString& text);

    char16_t m_buffer[kCapacity];
    int m_size = 0;
    bool m_fallback = false;
    QString m_text;  // the fallback text
};
