/*
 * Stateless string helpers for tokens split by a separator, for filtering white space and other
 * characters, for file names, for Windows-1252 output and for a natural sort order. FetchToken is
 * the only helper that changes its argument, and GetToken repeats it on a copy. CountTokens scans
 * on its own and does not count a token after a trailing separator. Positions are UTF-16 code
 * units throughout, and FindCharFrom takes and returns them 1-based.
 */
#include "TextUtils.h"

#include "Codepage1252.h"

#include <QCollator>

#include <algorithm>

namespace TextUtils {

// Example: s = "a,b,c" with sep "," returns "a" and leaves "b,c". When no separator is found, or
// the separator is empty, the whole rest is returned and s is emptied.
QString FetchToken(QString &s, QStringView sep)
{
    const qsizetype p = sep.isEmpty() ? -1 : QStringView(s).indexOf(sep);
    if (p < 0) {
        QString all = s;
        s.clear();
        return all;
    }
    QString head = s.left(p);
    s.remove(0, p + sep.size());
    return head;
}

// Counts from 1. "a,b,c" gives "b" for n = 2 and an empty string for n = 5, because FetchToken
// returns empty once the rest is emptied.
QString GetToken(const QString &s, QStringView sep, int n)
{
    if (n <= 0)
        return {};
    QString rest = s;
    QString token;
    for (int i = 0; i < n; ++i)
        token = FetchToken(rest, sep);
    return token;
}

// Each separator with text after it starts one more token: "a,b," gives 2, ",a" gives 2 and "a,,b"
// gives 3.
int CountTokens(QStringView s, QStringView sep)
{
    if (s.isEmpty())
        return 0;
    if (sep.isEmpty())
        return 1;
    int count = 1;
    qsizetype from = 0;
    for (;;) {
        const qsizetype p = s.indexOf(sep, from);
        if (p < 0)
            break;
        from = p + sep.size();
        if (from < s.size())
            ++count;
    }
    return count;
}

QString StrReplaceAll(const QString &s, QStringView oldPattern, QStringView newPattern)
{
    if (oldPattern.isEmpty())
        return s;
    QString out;
    out.reserve(s.size());
    qsizetype from = 0;
    for (;;) {
        // Matches are taken left to right without overlap. The search resumes in s past the match,
        // never in inserted text: replacing "aa" with "x" in "aaa" gives "xa".
        const qsizetype p = QStringView(s).indexOf(oldPattern, from);
        if (p < 0)
            break;
        out += QStringView(s).mid(from, p - from);
        out += newPattern;
        from = p + oldPattern.size();
    }
    out += QStringView(s).mid(from);
    return out;
}

static bool isWhite(char16_t c)
{
    // Codes up to 0xFF are settled here, and only higher ones consult the Unicode category. A
    // surrogate half therefore never counts as white, and characters beyond the BMP are kept.
    if (c == u' ' || (c >= 9 && c <= 13) || c == 0x85 || c == 0xA0)
        return true;
    if (c <= 0xFF)
        return false;
    switch (QChar::category(char32_t(c))) {
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

QString RemoveWhiteSpace(QStringView s)
{
    QString out(s.size(), Qt::Uninitialized);
    qsizetype n = 0;
    for (QChar c : s)
        if (!isWhite(c.unicode()))
            out[n++] = c;
    out.truncate(n);
    return out;
}

// The lengths must match; the code units are then compared one for one through asciiUpper.
bool equalsAsciiNoCase(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (asciiUpper(a[i]) != asciiUpper(b[i]))
            return false;
    return true;
}

bool StartsWithText(QStringView s, QStringView prefix, bool ignoreCase)
{
    if (prefix.size() > s.size())
        return false;
    const QStringView head = s.left(prefix.size());
    return ignoreCase ? equalsAsciiNoCase(head, prefix) : head == prefix;
}

bool EndsWithText(QStringView s, QStringView suffix, bool ignoreCase)
{
    if (suffix.size() > s.size())
        return false;
    const QStringView tail = s.right(suffix.size());
    return ignoreCase ? equalsAsciiNoCase(tail, suffix) : tail == suffix;
}

QString ExtractFileNameOnly(QStringView path)
{
    qsizetype cut = -1;
    // The name starts after the last backslash, slash or colon and ends before its last dot.
    // C:\dir\a.tar.gz gives "a.tar", and ".profile" gives an empty name.
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        if (path[i] == u'\\' || path[i] == u':' || path[i] == u'/') {
            cut = i;
            break;
        }
    }
    QStringView name = path.mid(cut + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot >= 0)
        name = name.left(dot);
    return name.toString();
}

QString TrimLeadingZeros(const QString &s)
{
    qsizetype i = 0;
    // Stops one short of the end, so a text of only zeros keeps one digit: "000" gives "0" and
    // "0012" gives "12".
    while (i < s.size() - 1 && s[i] == u'0')
        ++i;
    return s.mid(i);
}

QString StripNonAscii(const QString &s)
{
    QString text = s;
    const qsizetype tab = text.indexOf(u'\t');
    if (tab >= 0 && tab < 5) // a first tab at position 1 to 5 cuts off a leading count column
        text.remove(0, tab + 1);

    // Keeps printable ASCII, DEL (127), tab, line feed and carriage return.
    auto keep = [](char16_t c) { return (c >= 32 && c <= 127) || c == 9 || c == 10 || c == 13; };
    qsizetype kept = 0;
    for (QChar c : std::as_const(text))
        kept += keep(c.unicode()) ? 1 : 0;
    // Counting first lets a text with nothing to drop be returned without a second buffer.
    if (kept == text.size())
        return text;
    QString out(kept, Qt::Uninitialized);
    qsizetype n = 0;
    for (QChar c : std::as_const(text))
        if (keep(c.unicode()))
            out[n++] = c;
    return out;
}

QString Strip_A_to_Z_0_to_9(QStringView s)
{
    QString out(s.size(), Qt::Uninitialized);
    qsizetype n = 0;
    for (QChar c : s) {
        const char16_t u = c.unicode();
        if ((u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z'))
            out[n++] = c;
    }
    out.truncate(n);
    return out;
}

QString CleanFileName(QStringView s)
{
    // Characters are dropped, not replaced, so the result can be shorter than the input or empty.
    static constexpr QStringView bad = u"\\/:*?\"<>|&#$[]";
    QString out;
    out.reserve(s.size());
    for (QChar c : s)
        if (!bad.contains(c))
            out += c;
    return out;
}

QString oneLine(const QString &value)
{
    // Most values hold none of the three; those are taken as they are, without a new string.
    if (!value.contains(u'\t') && !value.contains(u'\r') && !value.contains(u'\n'))
        return value;
    QString s = value;
    for (QChar &c : s)
        if (c == u'\t' || c == u'\r' || c == u'\n')
            c = u' ';
    return s;
}

QString shownOnOneLine(QString text)
{
    // Unlike oneLine, this keeps tabs. Vertical tab, form feed, NEL and the Unicode line and
    // paragraph separators become spaces too.
    for (QChar &c : text)
        switch (c.unicode()) {
        case u'\n':
        case u'\r':
        case u'\v':
        case u'\f':
        case 0x0085:
        case 0x2028:
        case 0x2029:
            c = u' ';
            break;
        default:
            break;
        }
    return text;
}

QByteArray toWindows1252(QStringView s)
{
    QByteArray out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        // The C1 controls are no text of a hand-over file, and a surrogate pair is one missing
        // character: each gives a single "?", as any other character the code page lacks.
        const int b = c.unicode() >= 0x80 && c.unicode() < 0xA0 ? -1 : Codepage1252::byteOf(c);
        if (b < 0 && c.isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate())
            ++i;
        out += b < 0 ? '?' : char(b);
    }
    return out;
}

int NaturalCompare(QStringView a, QStringView b)
{
    // Digit runs by value, the rest by ASCII-folded character code; a stable, locale-free order.
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const QChar ca = a[i], cb = b[j];
        // Only ASCII digits start a number; other Unicode digits compare as characters.
        if (ca.isDigit() && cb.isDigit() && ca.unicode() < 128 && cb.unicode() < 128) {
            qsizetype si = i, sj = j;
            // Leading zeros are skipped, so "a007" and "a7" compare equal.
            while (si < a.size() && a[si] == u'0')
                ++si;
            while (sj < b.size() && b[sj] == u'0')
                ++sj;
            qsizetype ei = si, ej = sj;
            while (ei < a.size() && a[ei].isDigit() && a[ei].unicode() < 128)
                ++ei;
            while (ej < b.size() && b[ej].isDigit() && b[ej].unicode() < 128)
                ++ej;
            const qsizetype la = ei - si, lb = ej - sj;
            // A longer run without leading zeros is the greater number, so "file9" sorts before
            // "file10". Runs of equal length compare digit by digit.
            if (la != lb)
                return la < lb ? -1 : 1;
            const int c = a.mid(si, la).compare(b.mid(sj, lb));
            if (c != 0)
                return c < 0 ? -1 : 1;
            i = ei;
            j = ej;
            continue;
        }
        const QChar ua = asciiUpper(ca), ub = asciiUpper(cb);
        if (ua != ub)
            return ua.unicode() < ub.unicode() ? -1 : 1;
        ++i;
        ++j;
    }
    // When one side runs out, the side with more left sorts after it: "ab" comes before "abc".
    const qsizetype ra = a.size() - i, rb = b.size() - j;
    return ra == rb ? 0 : (ra < rb ? -1 : 1);
}

int FindCharFrom(QChar ch, QStringView s, int start)
{
    // Positions are 1-based. The result is 0 when the character is not found or start lies outside
    // 1 to the size. Searching for 'b' in "abcb" from 3 starts at index 2 and returns 4.
    if (s.isEmpty() || start < 1 || start > s.size())
        return 0;
    const qsizetype p = s.indexOf(ch, start - 1);
    return p < 0 ? 0 : int(p + 1);
}

bool isPartNumber(QStringView s)
{
    // Accepts 1 to 40 characters, each an ASCII letter, a digit or one of - . / _.
    if (s.isEmpty() || s.size() > 40)
        return false;
    for (const QChar c : s) {
        const char16_t u = c.unicode();
        const bool alnum =
            (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
        if (!alnum && u != u'-' && u != u'.' && u != u'/' && u != u'_')
            return false;
    }
    return true;
}

} // namespace TextUtils
