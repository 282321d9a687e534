#pragma once

#include <QByteArray>
#include <QString>

// Windows-1252, the code page of the files and enciphered values that older program versions and
// administrators on Windows wrote. Qt offers no converter for it without ICU.
namespace Codepage1252 {
// The character of one byte: 0x80 to 0x9F hold the euro sign, typographic quotes, Š, Ž, Œ and
// the like; the five bytes the code page leaves free map to the C1 controls of the same number,
// as Windows does. The rest of the code page equals Latin-1.
inline char16_t charOf(uchar b)
{
    static constexpr char16_t high[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    return (b >= 0x80 && b < 0xA0) ? high[b - 0x80] : char16_t(b);
}
// The byte of c, or -1 when the code page has none.
int byteOf(QChar c);
// The bytes of text; false in *ok (when given) when a character has no byte in the code page
// (it is then written as "?").
QByteArray fromUnicode(QStringView text, bool *ok = nullptr);
// Every byte has a character (see charOf).
QString toUnicode(QByteArrayView bytes);
// True when every character of text has a byte in the code page.
bool canEncode(QStringView text);
} // namespace Codepage1252
