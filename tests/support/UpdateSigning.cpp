/*
 * Makes a fresh Ed25519 key with OpenSSL and signs payloads in the manifest form the self-update
 * reads. It also builds a matching manifest, a test policy and an executable file to be replaced.
 */
#include "UpdateSigning.h"

#include "shell/SelfUpdate.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>

#include <openssl/evp.h>

TestKey::TestKey()
{
    EVP_PKEY_CTX *ctx = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
    EVP_PKEY_keygen_init(ctx);
    // The key is owned by m_key and freed once in the destructor; the header deletes copying, so
    // no second owner frees it again.
    EVP_PKEY_keygen(ctx, &m_key);
    EVP_PKEY_CTX_free(ctx);
}

TestKey::~TestKey()
{
    EVP_PKEY_free(m_key);
}

QByteArray TestKey::publicKey() const
{
    // Ed25519 public keys are 32 bytes and signatures 64, which sizes these buffers.
    unsigned char raw[32];
    size_t len = sizeof raw;
    EVP_PKEY_get_raw_public_key(m_key, raw, &len);
    return QByteArray(reinterpret_cast<const char *>(raw), int(len));
}

QByteArray TestKey::sign(const QByteArray &payload) const
{
    unsigned char sig[64];
    size_t len = sizeof sig;
    EVP_MD_CTX *ctx = EVP_MD_CTX_new();
    // Ed25519 takes no separate digest, so the digest argument is null and EVP_DigestSign signs
    // the whole payload in one call.
    EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, m_key);
    EVP_DigestSign(ctx, sig, &len, reinterpret_cast<const unsigned char *>(payload.constData()),
                   size_t(payload.size()));
    EVP_MD_CTX_free(ctx);
    return QByteArray(reinterpret_cast<const char *>(sig), int(len)).toBase64() + '\n' + payload;
}

QJsonObject manifestJson(const QString &url, const QByteArray &file)
{
    return QJsonObject{
        {"product", "OrvantaPro"},
        {"platform", SelfUpdate::Policy::currentPlatform()},
        {"version", "2021.08"},
        {"url", url},
        {"size", double(file.size())},
        {"sha256",
         QString::fromLatin1(QCryptographicHash::hash(file, QCryptographicHash::Sha256).toHex())},
    };
}

QByteArray json(const QJsonObject &o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

SelfUpdate::Policy testPolicy()
{
    SelfUpdate::Policy p;
    p.currentVersion = QStringLiteral("2021.07");
    p.allowedHosts = {QStringLiteral("127.0.0.1"), QStringLiteral("updates.example")};
    return p;
}

QString throwAwayProgram(const QString &dir, const QByteArray &content)
{
    const QString exe = QDir(dir).filePath(QStringLiteral("orvanta-pro"));
    QFile f(exe);
    // Content is written only if the file opened, but the owner-only permissions are set in either
    // case.
    if (f.open(QIODevice::WriteOnly))
        f.write(content);
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return exe;
}
