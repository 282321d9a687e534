#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

// Small text routines used by every part of the program. Positions count from 1 and case folding
// touches only the ASCII letters, as the stored data and peers expect.
namespace TextUtils {

// Returns the text before the first Sep and leaves the rest (after Sep) in s; without Sep the
// whole text is returned and s becomes empty.
QString FetchToken(QString &s, QStringView sep);
// Field n (from 1) of s split at sep; empty for n < 1 or past the last field.
QString GetToken(const QString &s, QStringView sep, int n);
int CountTokens(QStringView s, QStringView sep);
// Replaces left to right and never rescans what was inserted.
QString StrReplaceAll(const QString &s, QStringView oldPattern, QStringView newPattern);
QString RemoveWhiteSpace(QStringView s);
bool StartsWithText(QStringView s, QStringView prefix, bool ignoreCase);
bool EndsWithText(QStringView s, QStringView suffix, bool ignoreCase);
QString ExtractFileNameOnly(QStringView path);

QString TrimLeadingZeros(const QString &s);
QString StripNonAscii(const QString &s);
// Whether s can be a part number handed to an outside tool: 1 to 40 ASCII letters and digits,
// with "-", ".", "/" and "_" inside.
bool isPartNumber(QStringView s);
QString Strip_A_to_Z_0_to_9(QStringView s);
QString CleanFileName(QStringView s);
// The text in the Windows-1252 code page that hand-over files for the maker's tools use; a
// character the code page lacks becomes "?".
QByteArray toWindows1252(QStringView s);
// A value as one cell of a tab-separated line: TAB, CR and LF become a blank, so it can split
// neither a line nor a field.
QString oneLine(const QString &value);
// A text shown on one line of a control: every line or paragraph break becomes a blank.
QString shownOnOneLine(QString text);

// Natural order: runs of digits compare by value, letters without regard to case.
int NaturalCompare(QStringView a, QStringView b);
// Position (from 1) of the first ch at or after start, or 0.
int FindCharFrom(QChar ch, QStringView s, int start);

// ASCII-only case folding.
inline QChar asciiUpper(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') ? QChar(char16_t(u - 32)) : c;
}
bool equalsAsciiNoCase(QStringView a, QStringView b);

} // namespace TextUtils
