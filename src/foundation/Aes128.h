#pragma once

#include <QString>

#include <optional>

// The stored form of a credential: Base64 of AES-128-CBC (zero initialisation vector, PKCS #5
// padding) over the UTF-16LE bytes of the text, with the first 16 bytes of SHA-256 of the pass
// phrase's UTF-16LE bytes as key. The form is fixed by the values older versions stored.
namespace Aes128 {

// The empty text stays empty.
QString EncryptStringAES(const QString &text, const QString &passPhrase);
// The empty text stays empty; nullopt for a damaged value, one of another pass phrase (the
// padding check fails) or a failure of the cipher library.
std::optional<QString> DecryptStringAES(const QString &base64Text, const QString &passPhrase);

} // namespace Aes128
