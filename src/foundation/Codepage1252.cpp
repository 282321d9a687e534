/*
 * Converts between QString and Windows-1252 bytes, one character per byte, so sizes always match.
 * byteOf inverts charOf, and fromUnicode, toUnicode and canEncode are all built on those two.
 */
#include "Codepage1252.h"

namespace Codepage1252 {

int byteOf(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    // A linear search of the 32 bytes from 0x80 to 0x9F, the only ones whose character differs
    // from Latin-1. A code point from U+0080 to U+009F is found only when charOf returns it for
    // one of those bytes.
    for (int i = 0x80; i < 0xA0; ++i)
        if (charOf(uchar(i)) == u)
            return i;
    return -1;
}

QByteArray fromUnicode(QStringView text, bool *ok)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    bool all = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int b = byteOf(text[i]);
        all = all && b >= 0;
        out[i] = char(b >= 0 ? b : '?');
    }
    if (ok)
        *ok = all;
    return out;
}

QString toUnicode(QByteArrayView bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    QChar *d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = uchar(bytes[i]);
        d[i] = QChar(charOf(b));
    }
    return out;
}

bool canEncode(QStringView text)
{
    for (QChar c : text)
        if (byteOf(c) < 0)
            return false;
    return true;
}

} // namespace Codepage1252
