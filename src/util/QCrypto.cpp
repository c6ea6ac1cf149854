/*
 * Turns text into hexadecimal ciphertext and back through OpenSSL's EVP interface. encode passes
 * the UTF-8 bytes through runCipher and writes each byte as two lower-case digits. decode parses
 * the hex with parseHex, deciphers it, and accepts the result only if it is strict UTF-8. Each
 * runCipher call owns a fresh cipher context, so calls share nothing beyond the fixed key and IV.
 */
#include "util/QCrypto.h"

#include <openssl/err.h>
#include <openssl/evp.h>

#include <QDebug>
#include <QTextCodec>

#include <memory>

namespace {

const char kKey[] = "Qm7TzLw2Rk9PaX4vNc8HbJ5e";  // 24 key bytes
const char kIv[] = "Vb3KqW9s";                    // 8 IV bytes
const char kHexDigits[] = "0123456789abcdef";

static_assert(sizeof(kKey) - 1 == 24, "triple DES takes a 24-byte key");
static_assert(sizeof(kIv) - 1 == 8, "DES CBC takes an 8-byte IV");

// Lets unique_ptr free the context on every return path of runCipher, the error exits included.
struct CipherContextDeleter {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter>;

// Takes the oldest queued OpenSSL error of this thread and drops the rest, so a later failure does
// not report a stale message; returns "" when the queue was empty.
QString lastLibraryError() {
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0) return QString();
    char text[256];
    ERR_error_string_n(code, text, sizeof(text));
    return QString::fromLatin1(text);
}

// A character outside Latin-1 becomes 0 in toLatin1, so it reads as non-hex like any other stray
// character.
int hexValue(QChar c) {
    const char ch = c.toLatin1();
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

// Strict UTF-8: a deciphered block that is not text means the input was
// foreign data whose padding happened to look valid.
bool utf8Text(const QByteArray& bytes, QString* text) {
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);  // keep a leading BOM
    *text = QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
    // remainingChars is non-zero when the bytes end inside a multi-byte sequence, for example a
    // lone trailing 0xE4.
    return state.invalidChars == 0 && state.remainingChars == 0;
}

}  // namespace

QCrypto::QCrypto(QObject* parent) : QObject(parent) {}

bool QCrypto::runCipher(const QByteArray& input, bool encrypt, QByteArray* output) {
    CipherContext ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_des_ede3_cbc(), nullptr,
                                  reinterpret_cast<const unsigned char*>(kKey),
                                  reinterpret_cast<const unsigned char*>(kIv), encrypt ? 1 : 0) != 1) {
        qDebug() << "cipher init error:" << lastLibraryError();
        return false;
    }
    const int block = EVP_CIPHER_CTX_block_size(ctx.get());
    // One extra block leaves room for padding. With an 8-byte block, 5 input bytes get a 13-byte
    // buffer and produce one 8-byte ciphertext block; deciphering never outputs more than its
    // input.
    output->resize(input.size() + block);
    auto* out = reinterpret_cast<unsigned char*>(output->data());
    int written = 0;
    if (EVP_CipherUpdate(ctx.get(), out, &written, reinterpret_cast<const unsigned char*>(input.constData()),
                         input.size()) != 1) {
        qDebug() << "cipher update error" << lastLibraryError();
        return false;
    }
    int last = 0;
    // When deciphering, this step checks and strips the padding, so a wrong key or a corrupted
    // last block fails here.
    if (EVP_CipherFinal_ex(ctx.get(), out + written, &last) != 1) {
        qDebug() << "cipher final error" << lastLibraryError();
        return false;
    }
    output->resize(written + last);
    return true;
}

// Takes two characters per byte, high nibble first, so "a7" gives 0xA7. On a bad character it
// returns false with bytes only partly filled, and the caller discards them.
bool QCrypto::parseHex(const QString& src, QByteArray* bytes) {
    if (src.size() % 2 != 0) return false;
    bytes->resize(src.size() / 2);
    for (int i = 0; i < bytes->size(); ++i) {
        const int high = hexValue(src.at(2 * i));
        const int low = hexValue(src.at(2 * i + 1));
        if (high < 0 || low < 0) return false;
        (*bytes)[i] = char((high << 4) | low);
    }
    return true;
}

// An empty text still enciphers to one full padding block, that is 16 hex digits.
QString QCrypto::encode(const QString& src) const {
    QByteArray cipherText;
    if (!runCipher(src.toUtf8(), true, &cipherText)) return QString();
    QString hex;
    hex.reserve(cipherText.size() * 2);
    for (const char byte : cipherText) {
        const auto value = static_cast<unsigned char>(byte);
        hex += QLatin1Char(kHexDigits[value >> 4]);
        hex += QLatin1Char(kHexDigits[value & 0xF]);
    }
    return hex;
}

QString QCrypto::decode(const QString& src) const {
    QByteArray cipherText;
    if (!parseHex(src, &cipherText)) {
        qDebug() << "cipher input error: not an even-length hexadecimal text";
        return QString();
    }
    QByteArray plain;
    if (!runCipher(cipherText, false, &plain)) return QString();
    QString text;
    if (!utf8Text(plain, &text)) {
        qDebug() << "cipher output error: deciphered bytes are not UTF-8 text";
        return QString();
    }
    return text;
}
