/*
 * Tests QCrypto's text-to-hex cipher. Parameterized round trips over empty, block-boundary,
 * multi-byte and long texts check the hex length, lowercase digits and decoding in either case;
 * fixed cipher texts pin the exact output; and malformed hex must decode to an empty string.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "util/QCrypto.h"

namespace {

class CryptoRoundTrip : public ::testing::TestWithParam<QString> {};

TEST_P(CryptoRoundTrip, DecodesWhatItEncodes) {
    QCrypto crypto;
    const QString text = GetParam();
    const QString hex = crypto.encode(text);
    const int bytes = text.toUtf8().size();
    // Example: "1234567" is 7 bytes, 7/8+1 = 1 block, 16 hex digits; "12345678" is 8 bytes, 2
    // blocks, 32 digits; the empty text gives 16 digits.
    EXPECT_EQ(hex.size(), 2 * (bytes / 8 + 1) * 8);  // PKCS#7 always adds 1..8 bytes
    EXPECT_TRUE(QRegularExpression("^[0-9a-f]*$").match(hex).hasMatch());
    EXPECT_EQ(crypto.decode(hex), text);
    // Decoding also accepts uppercase hex digits.
    EXPECT_EQ(crypto.decode(hex.toUpper()), text);
}

// Lengths sit around the 8-byte block: 0, 1, 7, 8 and 9 bytes, "密码" at 6 UTF-8 bytes, a leading
// U+FEFF that must survive, and a 10000-character text.
INSTANTIATE_TEST_SUITE_P(Texts, CryptoRoundTrip,
                         ::testing::Values(QString(), QString("a"), QString("1234567"), QString("12345678"),
                                           QString("123456789"), QStringLiteral("密码"),
                                           QStringLiteral("混合 text ✓ 😀"), QString(QChar(0xFEFF)) + "bom",
                                           QString(10000, QChar('x')) + QStringLiteral("尾")));

// Reference cipher texts made with the openssl command line
// (enc -des-ede3-cbc with the same key and IV).
TEST(QCrypto, MatchesIndependentReference) {
    QCrypto crypto;
    EXPECT_EQ(crypto.encode("123456"), "a091a423dbcecc39");
    EXPECT_EQ(crypto.encode(""), "f93f7414e9dcf061");
    EXPECT_EQ(crypto.encode(QStringLiteral("密码")), "ba85650ee6b219f9");
    EXPECT_EQ(crypto.decode("A091A423DBCECC39"), "123456");
}

struct GarbageCase {
    const char* name;
    const char* input;
};

class CryptoGarbage : public ::testing::TestWithParam<GarbageCase> {};

TEST_P(CryptoGarbage, DecodesToEmptyText) {
    // Every case must give exactly "", never partly decoded text.
    EXPECT_EQ(QCrypto().decode(QString::fromUtf8(GetParam().input)), "");
}

// The lambda names each instantiated case by its name field; partial_block has 18 digits, 9 bytes,
// not a whole number of 8-byte blocks.
INSTANTIATE_TEST_SUITE_P(
    Inputs, CryptoGarbage,
    ::testing::Values(GarbageCase{"empty", ""}, GarbageCase{"odd_length", "a091a423dbcecc3"},
                      GarbageCase{"non_hex", "zz91a423dbcecc39"}, GarbageCase{"space", "a091a423 bcecc39"},
                      GarbageCase{"non_ascii", "a091a423dbcecc3中"},
                      GarbageCase{"partial_block", "a091a423dbcecc39a0"},
                      GarbageCase{"bad_padding", "a091a423dbcecc38"},
                      GarbageCase{"foreign_two_blocks", "00112233445566778899aabbccddeeff"},
                      // deciphers with valid padding to the bytes FF FE: not text
                      GarbageCase{"not_utf8", "9b032f28f299539d"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
