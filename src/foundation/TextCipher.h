#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>

// The program's own text cipher: a 16-bit key stream over bytes, written out in a 6-bit text form
// so that an enciphered value can stand in a line of a text file. It keeps values of customer
// add-on files and two credentials of older versions unreadable to the casual eye; it is no
// protection against anyone who has the program.
namespace TextCipher {

// Key-stream cipher. Every byte is enciphered, also past 64 KiB; below that the output equals
// what older versions wrote.
QByteArray EncipherBytes(QByteArrayView plain, quint16 key);
QByteArray DecipherBytes(QByteArrayView enciphered, quint16 key);

// 6-bit text form: Base64's alphabet, lowest six bits first, groups of three bytes, no padding.
QByteArray Encode6Bit(QByteArrayView bytes);
QByteArray Encode6BitGroup(QByteArrayView group); // 1 to 3 bytes -> 2 to 4 characters
// Characters outside the alphabet count as "A"; a trailing single character adds nothing.
QByteArray Decode6Bit(QByteArrayView text);
QByteArray Decode6BitGroup(QByteArrayView group); // 1 to 4 characters -> 0 to 3 bytes

QByteArray EncryptText(QByteArrayView plain, quint16 key);
QByteArray DecryptText(QByteArrayView enciphered, quint16 key);

// Text level: a text the Windows-1252 code page can hold is enciphered in it (as older versions
// did); any other text as UTF-8. Deciphered bytes are read as UTF-8 when they are valid UTF-8 and
// not plain ASCII, else as Windows-1252.
QString encryptString(QStringView plain, quint16 key);
QString decryptString(QStringView enciphered, quint16 key);

// |r - N| where r is the digital root of |N| (0 for 0).
qint32 DigitRootDistance(qint32 n);
// The sum of the 16-bit character codes, each shifted left by 0, 8, 16, 24, 0, ... bits within
// 32 bits.
qint64 TextToNumber64(QStringView s);

// The fixed key base of the program and the key of the two legacy credentials.
constexpr quint16 fixedKeyBase = 19229;
constexpr quint16 legacyCredentialKey = 23131;

// A 16-bit key from a base and the number an enciphered value carries; carries out of bit 15 are
// dropped.
quint16 keyFor(qint32 base, qint32 carriedNumber);

// A four-digit number from a name: four digits at fixed positions of the decimal text of
// TextToNumber64(name), or the fallback when that text is too short. The positions are fixed
// forever: files enciphered for a user or a domain depend on them.
struct ShortNumberRule {
    std::array<int, 4> positions; // 0-based, in the order the digits are taken
    qint32 fallback;
};
constexpr ShortNumberRule domainNumberRule{{1, 4, 0, 5}, 3917};
constexpr ShortNumberRule userNumberRule{{5, 2, 0, 3}, 5286};
// The four-digit text (the fallback's digits when the name is too short).
QString shortNumberText(QStringView name, const ShortNumberRule &rule);
qint32 shortNumber(QStringView name, const ShortNumberRule &rule);

inline qint32 ShortUserDomainInt(QStringView domain)
{
    return shortNumber(domain, domainNumberRule);
}
inline qint32 ShortUserIDINT(QStringView user)
{
    return shortNumber(user, userNumberRule);
}

} // namespace TextCipher
