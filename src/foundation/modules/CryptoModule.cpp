// orvanta-crypto: the parts of libcrypto the program uses, behind foundation/CryptoModule.h.
#include "foundation/CryptoModule.h"

#include <memory>
#include <openssl/evp.h>

namespace {

// Lets OpenSSL read the array's bytes in place. The pointer stays valid only while that QByteArray
// is alive and unchanged.
const unsigned char *bytes(const QByteArray &a)
{
    return reinterpret_cast<const unsigned char *>(a.constData());
}

// The only implementation this module exports. It holds no state, so the single shared instance
// can serve every call.
class OpenSslCrypto final : public CryptoModule {
public:
    std::optional<QByteArray> aes128Cbc(bool encrypt, const QByteArray &key, const QByteArray &iv,
                                        const QByteArray &in) const override
    {
        // AES-128 in CBC mode needs a key and an IV of 16 bytes each. Any other size is refused
        // before OpenSSL is involved.
        if (key.size() != 16 || iv.size() != 16)
            return std::nullopt;
        // The deleter frees the context on every return path, including the early failures.
        const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(
            EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
        if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, bytes(key), bytes(iv),
                                      encrypt ? 1 : 0) != 1)
            return std::nullopt;
        // Padding can add up to one block when encrypting: a 32-byte input encrypts to 48 bytes,
        // so one extra block of room is reserved.
        QByteArray out(in.size() + 16, Qt::Uninitialized);
        int len = 0, last = 0;
        auto *o = reinterpret_cast<unsigned char *>(out.data());
        // When decrypting, the final step checks and removes the padding. A wrong key or damaged
        // data usually fails there and yields nullopt.
        if (EVP_CipherUpdate(ctx.get(), o, &len, bytes(in), int(in.size())) != 1 ||
            EVP_CipherFinal_ex(ctx.get(), o + len, &last) != 1)
            return std::nullopt;
        // Only len + last bytes were written; the rest of the reserved room is cut off.
        out.truncate(len + last);
        return out;
    }

    bool verifyEd25519(const QByteArray &publicKey, const QByteArray &signature,
                       const QByteArray &message) const override
    {
        // Raw Ed25519 public keys are 32 bytes and signatures 64 bytes. Other sizes fail at once.
        if (publicKey.size() != 32 || signature.size() != 64)
            return false;
        const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
            EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, bytes(publicKey),
                                        size_t(publicKey.size())),
            &EVP_PKEY_free);
        const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(),
                                                                          &EVP_MD_CTX_free);
        // Ed25519 hashes the message itself, so no digest is passed, and it is checked in one
        // EVP_DigestVerify call. A failed allocation or any result other than 1 gives false.
        return key && ctx &&
               EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) == 1 &&
               EVP_DigestVerify(ctx.get(), bytes(signature), size_t(signature.size()),
                                bytes(message), size_t(message.size())) == 1;
    }
};

} // namespace

// The unmangled C name lets a loader find this entry. The function-local static is built on the
// first call, and the caller must not free the pointer it gets.
extern "C" Q_DECL_EXPORT const CryptoModule *ORVANTA_CRYPTO_ENTRY()
{
    static const OpenSslCrypto instance;
    return &instance;
}
