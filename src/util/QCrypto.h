#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

// Enciphers a text into lower-case hexadecimal and back, with triple DES in
// CBC mode (PKCS#7 padding) under a key and IV built into the program. Used
// to keep the remembered password in the local store.
class QCrypto : public QObject {
    Q_OBJECT
public:
    explicit QCrypto(QObject* parent = nullptr);

    Q_INVOKABLE QString encode(const QString& src) const;

    // Accepts upper- and lower-case hexadecimal. Anything that does not
    // decipher to UTF-8 text (odd length, non-hex characters, foreign data,
    // a bad final block) gives "" and a message in the debug log.
    Q_INVOKABLE QString decode(const QString& src) const;

private:
    static bool runCipher(const QByteArray& input, bool encrypt, QByteArray* output);
    static bool parseHex(const QString& src, QByteArray* bytes);
};
