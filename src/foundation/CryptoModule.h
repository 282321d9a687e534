#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The ciphers of libcrypto, in the module orvanta-crypto: loaded the first time something is
// enciphered, deciphered or a signature checked, never by a start with nothing stored.
class CryptoModule {
public:
    virtual ~CryptoModule() = default;

    // AES-128-CBC with PKCS #5 padding. Nullopt when the library refuses, which on deciphering
    // includes a failed padding check.
    virtual std::optional<QByteArray> aes128Cbc(bool encrypt, const QByteArray &key,
                                                const QByteArray &iv,
                                                const QByteArray &in) const = 0;
    // True only for a valid Ed25519 signature of message under the 32-byte public key.
    virtual bool verifyEd25519(const QByteArray &publicKey, const QByteArray &signature,
                               const QByteArray &message) const = 0;

    // The module, loaded at the first call; null when it cannot be loaded, with the reason in
    // *error.
    static const CryptoModule *get(QString *error = nullptr);
};

// The module's entry: returns its one instance.
#define ORVANTA_CRYPTO_ENTRY orvanta_crypto_v1
