/*
 * Percent-encoding helpers for URLs. UrlEncode keeps a small safe set and escapes each Latin-1
 * character as one byte. Characters above that range are escaped through their UTF-8 bytes.
 * UrlEncodeUTF8 escapes every byte. PercentEncodeUTF8 produces form-style bytes: it keeps a wider
 * unreserved set and writes a space as "+". All four escape through appendEscape or the same hex
 * table.
 */
#include "UrlUtils.h"

namespace UrlUtils {

namespace {
constexpr char hexDigits[] = "0123456789ABCDEF";

void appendEscape(QString &out, unsigned char b)
{
    out += u'%';
    // The high nibble comes first and the low nibble second, so 0x2F becomes "%2F".
    out += QLatin1Char(hexDigits[b >> 4]);
    out += QLatin1Char(hexDigits[b & 15]);
}

bool isSafe(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') ||
           c == u'-' || c == u'.' || c == u'_' || c == u'~';
}
} // namespace

QString UrlEncode(QStringView s)
{
    QString out;
    out.reserve(s.size() * 3);
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (isSafe(c)) {
            out += QChar(c);
        } else if (c <= 0xFF) {
            appendEscape(out, static_cast<unsigned char>(c));
        } else {
            // Take a whole surrogate pair so that the UTF-8 bytes form one code point.
            const qsizetype len =
                (QChar::isHighSurrogate(c) && i + 1 < s.size() && s[i + 1].isLowSurrogate()) ? 2
                                                                                             : 1;
            // For example, "€" (U+20AC) has the UTF-8 bytes E2 82 AC and gives "%E2%82%AC".
            const QByteArray utf8 = s.mid(i, len).toUtf8();
            for (char b : utf8)
                appendEscape(out, static_cast<unsigned char>(b));
            // The loop's own ++i moves past the last unit taken, so a pair's low surrogate is not
            // encoded a second time.
            i += len - 1;
        }
    }
    return out;
}

QString UrlEncodeUTF8(QStringView s)
{
    const QByteArray utf8 = s.toUtf8();
    QString out;
    out.reserve(utf8.size() * 3);
    for (char b : utf8)
        appendEscape(out, static_cast<unsigned char>(b));
    return out;
}

bool IsUrlUnreservedChar(unsigned char b)
{
    return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '!' ||
           b == '\'' || b == '(' || b == ')' || b == '*' || b == '-' || b == '.' || b == '_' ||
           b == '~';
}

QByteArray PercentEncodeUTF8(QStringView s)
{
    const QByteArray utf8 = s.toUtf8();
    QByteArray out;
    out.reserve(utf8.size() * 3);
    for (char ch : utf8) {
        const auto b = static_cast<unsigned char>(ch);
        // This set also keeps ! ' ( ) *, which UrlEncode escapes; so "a b/c" becomes "a+b%2Fc".
        if (IsUrlUnreservedChar(b)) {
            out += ch;
        } else if (b == ' ') {
            out += '+';
        } else {
            out += '%';
            out += hexDigits[b >> 4];
            out += hexDigits[b & 15];
        }
    }
    return out;
}

} // namespace UrlUtils
