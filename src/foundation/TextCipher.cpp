/*
 * Enciphers bytes with a 16-bit key stream and writes them as text in the Base64 alphabet.
 * EncryptText enciphers and then encodes; DecryptText decodes and then deciphers. decryptString
 * does the same on a stack buffer and then picks the text encoding. The key stream advances with
 * each enciphered byte, so both directions walk through the same keys. The key helpers at the end
 * hold no state and only compute numbers from names and numbers.
 */
#include "TextCipher.h"

#include "Codepage1252.h"

#include <QVarLengthArray>

#include <cstdlib>

namespace {
constexpr quint16 multiplier = 52845;
constexpr quint16 addend = 22719;
constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Built at compile time. Every byte outside the alphabet keeps the value 0, which is the value of
// 'A'.
struct DecodeTable {
    std::array<quint8, 256> value{};
    constexpr DecodeTable()
    {
        for (int i = 0; i < 64; ++i)
            value[size_t(quint8(alphabet[i]))] = quint8(i);
    }
};
constexpr DecodeTable decodeTable;

// The enciphered byte feeds the next key, not the plain one. Both sides know it, so
// decipherInPlace follows the same key stream as EncipherBytes. Only the low 16 bits of the result
// are kept.
inline quint16 nextKey(quint16 k, quint8 c)
{
    return quint16((quint16(k + c) * multiplier) + addend);
}

bool isAscii(QByteArrayView bytes)
{
    for (char c : bytes)
        if (uchar(c) >= 0x80)
            return false;
    return true;
}

// One group of 1 to 3 bytes as 2 to 4 characters, lowest six bits first.
void appendEncodedGroup(QByteArray &out, QByteArrayView group)
{
    // The group's bytes go into n lowest first. A single byte 0x41 gives n = 0x41, written as
    // alphabet[1] twice: "BB". An empty group writes nothing.
    quint32 n = 0;
    for (qsizetype j = 0; j < group.size(); ++j)
        n |= quint32(quint8(group[j])) << (8 * j);
    for (qsizetype k = 0; k <= group.size() && !group.isEmpty(); ++k)
        out += alphabet[(n >> (6 * k)) & 63];
}

inline quint8 valueOf(char c)
{
    return decodeTable.value[quint8(c)];
}
inline quint8 valueOf(QChar c)
{
    return c.unicode() < 256 ? decodeTable.value[c.unicode()] : 0;
}

// A whole group of 4 characters gives 3 bytes. A rest of 2 or 3 characters gives one byte fewer
// than its length, and a rest of 1 gives none. So 10 characters give 2 * 3 + 1 = 7 bytes.
qsizetype decodedSize(qsizetype chars)
{
    const qsizetype rest = chars % 4;
    return chars / 4 * 3 + (rest >= 2 ? rest - 1 : 0);
}

// Groups of 2 to 4 characters become 1 to 3 bytes; a trailing single character carries no whole
// byte. out has room for decodedSize(text.size()) bytes. Hot in the add-on files: no allocation.
template <typename Text> void decodeInto(const Text &text, char *out)
{
    const qsizetype size = text.size();
    qsizetype i = 0;
    for (; i + 4 <= size; i += 4) {
        const quint32 n = valueOf(text[i]) | (valueOf(text[i + 1]) << 6) |
                          (valueOf(text[i + 2]) << 12) | (valueOf(text[i + 3]) << 18);
        *out++ = char(n & 0xFF);
        *out++ = char((n >> 8) & 0xFF);
        *out++ = char((n >> 16) & 0xFF);
    }
    const qsizetype rest = size - i;
    if (rest < 2)
        return;
    quint32 n = 0;
    for (qsizetype k = 0; k < rest; ++k)
        n |= quint32(valueOf(text[i + k])) << (6 * k);
    for (qsizetype j = 0; j < rest - 1; ++j)
        *out++ = char((n >> (8 * j)) & 0xFF);
}

// Each byte is read before it is overwritten, because the enciphered byte, not the plain result,
// advances the key.
void decipherInPlace(char *data, qsizetype size, quint16 key)
{
    quint16 k = key;
    for (qsizetype i = 0; i < size; ++i) {
        const auto c = quint8(data[i]);
        data[i] = char(c ^ quint8(k >> 8));
        k = nextKey(k, c);
    }
}
} // namespace

namespace TextCipher {

QByteArray EncipherBytes(QByteArrayView plain, quint16 key)
{
    QByteArray out(plain.size(), Qt::Uninitialized);
    quint16 k = key;
    for (qsizetype i = 0; i < plain.size(); ++i) {
        const auto c = quint8(quint8(plain[i]) ^ quint8(k >> 8));
        out[i] = char(c);
        k = nextKey(k, c);
    }
    return out;
}

QByteArray DecipherBytes(QByteArrayView enciphered, quint16 key)
{
    QByteArray out = enciphered.toByteArray();
    decipherInPlace(out.data(), out.size(), key);
    return out;
}

QByteArray Encode6BitGroup(QByteArrayView group)
{
    QByteArray out;
    appendEncodedGroup(out, group.first(qMin<qsizetype>(group.size(), 3)));
    return out;
}

QByteArray Encode6Bit(QByteArrayView bytes)
{
    QByteArray out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (qsizetype i = 0; i < bytes.size(); i += 3)
        appendEncodedGroup(out, bytes.sliced(i, qMin<qsizetype>(3, bytes.size() - i)));
    return out;
}

QByteArray Decode6BitGroup(QByteArrayView group)
{
    return Decode6Bit(group.first(qMin<qsizetype>(group.size(), 4)));
}

QByteArray Decode6Bit(QByteArrayView text)
{
    QByteArray out(decodedSize(text.size()), Qt::Uninitialized);
    decodeInto(text, out.data());
    return out;
}

QByteArray EncryptText(QByteArrayView plain, quint16 key)
{
    return Encode6Bit(EncipherBytes(plain, key));
}

QByteArray DecryptText(QByteArrayView enciphered, quint16 key)
{
    return DecipherBytes(Decode6Bit(enciphered), key);
}

QString encryptString(QStringView plain, quint16 key)
{
    bool fits = false;
    QByteArray bytes = Codepage1252::fromUnicode(plain, &fits);
    // fits turns false when any character has no Windows-1252 byte; the whole text then goes as
    // UTF-8.
    if (!fits)
        bytes = plain.toUtf8();
    return QString::fromLatin1(EncryptText(bytes, key));
}

QString decryptString(QStringView enciphered, quint16 key)
{
    // Most values of an add-on file are short: decode on the stack.
    QVarLengthArray<char, 512> bytes(decodedSize(enciphered.size()));
    decodeInto(enciphered, bytes.data());
    decipherInPlace(bytes.data(), bytes.size(), key);
    const QByteArrayView view(bytes.data(), bytes.size());
    // ASCII is valid UTF-8 too and reads the same in every one of these encodings, so it takes the
    // plain Latin-1 conversion.
    if (isAscii(view))
        return QString::fromLatin1(view);
    if (view.isValidUtf8())
        return QString::fromUtf8(view);
    return Codepage1252::toUnicode(view);
}

qint32 DigitRootDistance(qint32 n)
{
    // Example: 38 has the root (37 % 9) + 1 = 2 and gives |2 - 38| = 36. -38 has the same root and
    // gives |2 + 38| = 40.
    const qint64 a = std::llabs(qint64(n));
    const qint64 r = a == 0 ? 0 : ((a - 1) % 9) + 1;
    return qint32(std::llabs(r - qint64(n)));
}

qint64 TextToNumber64(QStringView s)
{
    quint64 sum = 0;
    // A code unit at a position with i % 4 == 3 loses its top byte in the 32-bit shift, while the
    // sum itself runs in 64 bits. For example, "AB" gives 0x41 + (0x42 << 8) = 16961.
    for (qsizetype i = 0; i < s.size(); ++i)
        sum += quint32(quint32(s[i].unicode()) << (8 * (i % 4)));
    return qint64(sum);
}

quint16 keyFor(qint32 base, qint32 carriedNumber)
{
    return quint16(quint32(base) + quint32(DigitRootDistance(carriedNumber)));
}

QString shortNumberText(QStringView name, const ShortNumberRule &rule)
{
    const QString digits = QString::number(quint64(TextToNumber64(name)));
    QString out;
    // Any position past the end gives the fallback, even after some digits were taken. "AB" yields
    // "16961": the domain rule takes 6, 1 and 1, then fails at position 5 and returns "3917". The
    // fallback is padded with zeros to four digits.
    for (int p : rule.positions) {
        if (p >= digits.size())
            return QStringLiteral("%1").arg(rule.fallback, 4, 10, QLatin1Char('0'));
        out += digits[p];
    }
    return out;
}

qint32 shortNumber(QStringView name, const ShortNumberRule &rule)
{
    // Leading zeros are lost here: the text "0123" gives 123.
    return shortNumberText(name, rule).toInt();
}

} // namespace TextCipher
