#pragma once

#include <QByteArray>
#include <QString>

// Windows-1252, the code page of the files and enciphered values that older program versions and
// administrators on Windows wrote. Qt offers no converter for it without ICU.
namespace Codepage1252 {
// The bytes of text; false in *ok (when given) when a character has no byte in the code page
// (it is then written as "?").
QByteArray fromUnicode(QStringView text, bool *ok = nullptr);
// Every byte has a character; the five bytes the code page leaves free map to the C1 controls of
// the same number, as Windows does.
QString toUnicode(QByteArrayView bytes);
// True when every character of text has a byte in the code page.
bool canEncode(QStringView text);
} // namespace Codepage1252
