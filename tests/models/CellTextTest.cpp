/*
 * Checks CellText, which turns prices, rates, volumes, integers and UTF-8 bytes into UTF-16 text
 * read back through data() and size(). Literal cases pin exact texts; a large sweep of chosen and
 * random floats requires the same text as HUtil for every decimal count; the last test checks that
 * storeInto reports whether it changed its target and how it treats the target's storage. Each
 * helper makes a fresh CellText, calls one setter and converts the result.
 */
#include <gtest/gtest.h>

#include <QString>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "TableTestSupport.h"
#include "models/CellText.h"
#include "util/HUtil.h"

namespace {

// The text is taken as size() UTF-16 units from data(), so no terminator is needed.
QString textOf(const CellText& text) {
    return QString::fromUtf16(text.data(), text.size());
}

QString price(float value, unsigned decimals) {
    CellText text;
    text.setPrice(value, decimals);
    return textOf(text);
}

QString rate(float value, unsigned decimals, float close) {
    CellText text;
    text.setRate(value, decimals, close);
    return textOf(text);
}

QString volume(float value) {
    CellText text;
    text.setVolume(value);
    return textOf(text);
}

TEST(CellTextTest, LiteralTexts) {
    // Volume units switch only above a threshold: 10000 stays plain and 1e8 still reads 10000.00万,
    // while 12345 and 123456789 become 1.23万 and 1.23亿; a zero rate with zero close shows "-", but
    // a zero close with -30 still gets digits.
    const struct {
        QString actual;
        const char* expected;
    } cases[] = {
        {volume(123456789), "1.23亿"},
        {volume(12345), "1.23万"},
        {volume(9999), "9999"},
        {volume(10000), "10000"},         // not above 10000
        {volume(100000000), "10000.00万"},  // not above 1e8
        {volume(0), "0"},
        {price(0, 2), "-"},
        {price(10.25f, 2), "10.25"},
        {price(10.25f, 3), "10.250"},
        {price(0.125f, 2), "0.13"},  // an exact tie rounds away from zero
        {price(-0.125f, 2), "-0.13"},
        {price(-0.001f, 2), "-0.00"},  // a negative value keeps its sign
        {price(2.5f, 0), "3"},
        {price(1234.5f, 1), "1234.5"},
        {rate(0, 2, 0), "-"},
        {rate(0, 2, 10.5f), "0.00%"},
        {rate(2.5f, 2, 10.5f), "2.50%"},
        {rate(-30.0f, 2, 0), "-30.00%"},
    };
    // The expected texts are UTF-8 literals with CJK unit characters, hence the conversion.
    for (const auto& c : cases) EXPECT_EQ(c.actual, QString::fromUtf8(c.expected));
}

TEST(CellTextTest, IntegersAndUtf8) {
    CellText text;
    text.setInteger(0);
    EXPECT_EQ(textOf(text), "0");
    text.setInteger(-120);
    EXPECT_EQ(textOf(text), "-120");
    text.setInteger(std::numeric_limits<int>::max());
    EXPECT_EQ(textOf(text), "2147483647");

    // The whole 16-byte field is passed; the text ends at the first zero byte.
    const char name[16] = "浦发银行";  // zero-padded like a record field
    text.setUtf8(name, int(sizeof name));
    EXPECT_EQ(textOf(text), QStringLiteral("浦发银行"));
    // A four-byte sequence becomes a surrogate pair, two UTF-16 units.
    const char emoji[] = "A\xF0\x9F\x98\x80";
    text.setUtf8(emoji, 5);
    EXPECT_EQ(textOf(text), QString::fromUtf8(emoji, 5));
    // Malformed bytes read as Qt reads them.
    const char broken[] = "\xE4\xB8xy\xFF";
    text.setUtf8(broken, 5);
    EXPECT_EQ(textOf(text), QString::fromUtf8(broken, 5));
    // A null pointer with a nonzero length gives an empty text.
    text.setUtf8(nullptr, 3);
    EXPECT_EQ(textOf(text), "");
    const std::string longText(300, 'a');
    text.setUtf8(longText.data(), int(longText.size()));
    EXPECT_EQ(textOf(text), QString::fromStdString(longText));
}

// HUtil formats through Qt's number conversion; the cell texts must be the
// same bytes for every value the records can hold.
TEST(CellTextTest, SameTextsAsHUtil) {
    HUtil util;
    // Signed zeros, decimal ties that float cannot hold exactly, values at and just above the unit
    // thresholds, extreme magnitudes, infinities, NaN and the smallest denormal.
    std::vector<float> values = {0.0f,       -0.0f,      0.005f,     0.015f,    0.125f,     0.375f,      -0.375f,
                                 1.005f,     2.675f,     9.995f,     10.0f,     99.995f,    9999.0f,     10000.0f,
                                 10000.5f,   10001.0f,   99999.5f,   1e8f,      1.00000008e8f, 123456789.0f,
                                 9.87654e9f, 4.5e15f,    1e16f,      3.4e38f,   -1e-30f,    1e-30f,
                                 std::numeric_limits<float>::infinity(),    -std::numeric_limits<float>::infinity(),
                                 std::numeric_limits<float>::quiet_NaN(),   std::numeric_limits<float>::denorm_min()};
    // A fixed seed keeps the sweep reproducible, so a failure repeats with the same values.
    std::mt19937 random(20261214);
    std::uniform_real_distribution<float> small(-50.0f, 50.0f);
    std::uniform_real_distribution<float> exponent(0.0f, 12.0f);
    for (int i = 0; i < 20000; ++i) {
        values.push_back(small(random));
        values.push_back(std::round(small(random) * 100.0f) / 100.0f);  // prices on a 0.01 tick
        // Magnitudes from 1 to 1e12 with alternating sign cross both volume units.
        values.push_back(std::pow(10.0f, exponent(random)) * (i % 2 ? 1.0f : -1.0f));
        // Random 32-bit patterns copied into a float reach every exponent, NaN payloads and
        // denormals.
        uint32_t bits = random();
        float raw;
        std::memcpy(&raw, &bits, sizeof raw);
        values.push_back(raw);
    }
    // Eighths are exact in binary, so e.g. 0.125 at 2 decimals is a true tie.
    for (int tick = -2000; tick <= 2000; ++tick) values.push_back(float(tick) / 8.0f);  // exact ties

    // 20 and unsigned(-1) test decimal counts far beyond float precision.
    const unsigned decimalCounts[] = {0, 1, 2, 3, 4, 20, unsigned(-1)};
    int mismatches = 0;
    auto same = [&](const QString& actual, const QString& expected, float value, unsigned decimals) {
        if (actual == expected) return;
        ++mismatches;
        ADD_FAILURE() << value << " with " << decimals << " decimals: " << actual.toStdString() << " instead of "
                      << expected.toStdString();
    };
    for (float v : values) {
        for (unsigned d : decimalCounts) {
            same(price(v, d), util.formatPrice(v, d), v, d);
            same(rate(v, d, 0.0f), util.formatRate(v, d, 0.0f), v, d);
            same(rate(v, d, 1.0f), util.formatRate(v, d, 1.0f), v, d);
        }
        same(volume(v), util.formatVol(v), v, 0);
        // Stops a systematic difference from flooding the output.
        if (mismatches > 20) FAIL() << "stopped after 20 mismatches";
    }
}

TEST(CellTextTest, StoreWritesOnlyADifferentText) {
    CellText text;
    text.setPrice(10.25f, 2);
    QString target;
    EXPECT_TRUE(text.storeInto(target));
    EXPECT_EQ(target, "10.25");
    const QChar* storage = target.constData();
    // Storing the same text again reports no change.
    EXPECT_FALSE(text.storeInto(target));

    // A text of the same or smaller size reuses the storage.
    text.setPrice(9.5f, 2);
    EXPECT_TRUE(text.storeInto(target));
    EXPECT_EQ(target, "9.50");
    // The same data pointer shows the existing buffer was reused.
    EXPECT_EQ(target.constData(), storage);

    // A shared target is detached, never written through.
    QString shared = target;
    text.setPrice(1.0f, 2);
    EXPECT_TRUE(text.storeInto(target));
    EXPECT_EQ(target, "1.00");
    EXPECT_EQ(shared, "9.50");

    // Texts made by Qt compare and store as well.
    text.setPrice(1e30f, 2);
    EXPECT_TRUE(text.storeInto(target));
    EXPECT_EQ(target, HUtil().formatPrice(1e30f, 2));
    // A Qt-made text also reports no change on a second store.
    EXPECT_FALSE(text.storeInto(target));
}

}  // namespace
