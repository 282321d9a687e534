#include "Aes128.h"

#include <QByteArray>

#include <memory>
#include <openssl/evp.h>
#include <openssl/sha.h>

namespace {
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

std::array<unsigned char, 16> keyOf(const QString &passPhrase)
{
    const QByteArray bytes = utf16le(passPhrase);
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char *>(bytes.constData()), size_t(bytes.size()),
           digest);
    std::array<unsigned char, 16> key{};
    std::copy_n(digest, key.size(), key.begin());
    return key;
}

using Context = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

std::optional<QByteArray> run(bool encrypt, const QByteArray &in, const QString &passPhrase)
{
    Context ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx)
        return std::nullopt;
    const auto key = keyOf(passPhrase);
    const unsigned char iv[16] = {};
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key.data(), iv, encrypt ? 1 : 0) !=
        1)
        return std::nullopt;
    QByteArray out(in.size() + 16, Qt::Uninitialized);
    int len = 0, last = 0;
    auto *o = reinterpret_cast<unsigned char *>(out.data());
    if (EVP_CipherUpdate(ctx.get(), o, &len,
                         reinterpret_cast<const unsigned char *>(in.constData()),
                         int(in.size())) != 1 ||
        EVP_CipherFinal_ex(ctx.get(), o + len, &last) != 1)
        return std::nullopt;
    out.truncate(len + last);
    return out;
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
    if (!decoded || decoded.decoded.isEmpty() || decoded.decoded.size() % 16 != 0)
        return std::nullopt;
    const auto plain = run(false, decoded.decoded, passPhrase);
    // A wrong pass phrase passes the padding check now and then; an odd byte count is never text.
    if (!plain || plain->size() % 2 != 0)
        return std::nullopt;
    QString text(plain->size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        text[i] = QChar(char16_t(quint8(plain->at(2 * i)) | (quint8(plain->at(2 * i + 1)) << 8)));
    return text;
}

} // namespace Aes128
