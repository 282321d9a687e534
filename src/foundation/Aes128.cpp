/*
 * Stores credentials in the form the header fixes. Text becomes UTF-16LE bytes and goes through
 * AES-128-CBC from CryptoModule, and the result is Base64. Decryption checks the Base64 and its
 * block length before the cipher runs, and then rebuilds the text from byte pairs.
 */
#include "Aes128.h"

#include "CryptoModule.h"

#include <QByteArray>
#include <QCryptographicHash>

namespace {
// Writes each UTF-16 code unit low byte first, so n characters give 2n bytes; a surrogate pair
// stays two units.
QByteArray utf16le(const QString &text)
{
    QByteArray out(text.size() * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        out[2 * i] = char(c & 0xFF);
        out[2 * i + 1] = char(c >> 8);
    }
    return out;
}

QByteArray keyOf(const QString &passPhrase)
{
    // SHA-256 gives 32 bytes, and the first 16 form the AES-128 key.
    return QCryptographicHash::hash(utf16le(passPhrase), QCryptographicHash::Sha256).left(16);
}

std::optional<QByteArray> run(bool encrypt, const QByteArray &in, const QString &passPhrase)
{
    QString why;
    const CryptoModule *crypto = CryptoModule::get(&why);
    // Without the crypto module there is nothing to run: its reason goes to the log and both
    // callers see nullopt.
    if (!crypto) {
        qWarning("%s", qPrintable(why));
        return std::nullopt;
    }
    return crypto->aes128Cbc(encrypt, keyOf(passPhrase), QByteArray(16, '\0'), in);
}
} // namespace

namespace Aes128 {

QString EncryptStringAES(const QString &text, const QString &passPhrase)
{
    if (text.isEmpty())
        return {};
    const auto cipher = run(true, utf16le(text), passPhrase);
    return cipher ? QString::fromLatin1(cipher->toBase64()) : QString();
}

std::optional<QString> DecryptStringAES(const QString &base64Text, const QString &passPhrase)
{
    if (base64Text.isEmpty())
        return QString();
    const auto decoded = QByteArray::fromBase64Encoding(base64Text.toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    // Ciphertext with padding is always a non-empty whole number of 16-byte blocks; anything else
    // cannot decrypt.
    if (!decoded || decoded.decoded.isEmpty() || decoded.decoded.size() % 16 != 0)
        return std::nullopt;
    const auto plain = run(false, decoded.decoded, passPhrase);
    // A wrong pass phrase passes the padding check now and then; an odd byte count is never text.
    if (!plain || plain->size() % 2 != 0)
        return std::nullopt;
    QString text(plain->size() / 2, Qt::Uninitialized);
    // Joins each byte pair back into one code unit, low byte first, the inverse of utf16le.
    for (qsizetype i = 0; i < text.size(); ++i)
        text[i] = QChar(char16_t(quint8(plain->at(2 * i)) | (quint8(plain->at(2 * i + 1)) << 8)));
    return text;
}

} // namespace Aes128
