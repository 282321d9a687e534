/*
 * Text primitives for matching: a code-unit prefix test, literal replacement, removal of
 * separators, and strict conversions to a 32-bit integer and to a dot-decimal double.
 * FastStringReplace first collects every match position and then builds the result in one pass,
 * and ReplaceAll chains it once per pattern. Both conversions return an empty optional instead of
 * a default value, so callers can use them as tests of form.
 */
#include "MatchText.h"

#include "catalogue/SearchOrderFormat.h"

#include <QLocale>

#include <vector>

namespace MatchText {

bool StartsWith(QStringView prefix, QStringView text)
{
    if (prefix.size() > text.size())
        return false;
    for (qsizetype i = 0; i < prefix.size(); ++i)
        if (prefix[i].unicode() != text[i].unicode())
            return false;
    return true;
}

QString FastStringReplace(const QString &text, QStringView oldPattern, QStringView newPattern,
                          bool replaceAll, bool ignoreCase)
{
    if (text.isEmpty())
        return {};
    if (oldPattern.isEmpty())
        return text;
    const Qt::CaseSensitivity cs = ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
    // Gather every position first so the result is built with one allocation.
    std::vector<qsizetype> positions;
    positions.reserve(32);
    // The next search starts after the end of the last match, so "aaa" with pattern "aa" has one
    // match at 0, not two.
    for (qsizetype from = 0;;) {
        const qsizetype p = QStringView(text).indexOf(oldPattern, from, cs);
        if (p < 0)
            break;
        positions.push_back(p);
        if (!replaceAll)
            break;
        from = p + oldPattern.size();
    }
    if (positions.empty())
        return text;
    QString out;
    // This is the exact final length: 10 units with 2 matches of a 3-unit pattern replaced by 1
    // unit gives 10 + 2 * (1 - 3) = 6.
    out.reserve(text.size() +
                qsizetype(positions.size()) * (newPattern.size() - oldPattern.size()));
    qsizetype last = 0;
    for (qsizetype p : positions) {
        out.append(QStringView(text).mid(last, p - last));
        out.append(newPattern);
        last = p + oldPattern.size();
    }
    out.append(QStringView(text).mid(last));
    return out;
}

QString ReplaceAll(const QString &text, const QStringList &patterns,
                   const QStringList &replacements)
{
    QString s = text;
    // Each pattern works on the output of the one before, so a later pattern can match text that
    // an earlier replacement inserted.
    for (qsizetype i = 0; i < patterns.size(); ++i)
        s = FastStringReplace(
            s, patterns[i], i < replacements.size() ? QStringView(replacements[i]) : QStringView(),
            true, true);
    return s;
}

QString MatchCode(QStringView text)
{
    QString out = text.toString();
    // Which characters count as separators is decided by SearchOrderFormat::isSeparator.
    out.removeIf([](QChar c) { return SearchOrderFormat::isSeparator(c.unicode()); });
    return out;
}

std::optional<qint32> TryStrToInt(QStringView text)
{
    qsizetype i = 0;
    // Only the space character is skipped at the front; a tab or trailing blank makes the text
    // fail.
    while (i < text.size() && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    int base = 10;
    // "$" or "0x" switches to base 16; a prefix with nothing after it, like "$" or "-", ends up as
    // no number.
    if (i < text.size() && text[i] == u'$') {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == u'0' &&
               (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    if (i >= text.size())
        return std::nullopt;
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        int d;
        if (u >= u'0' && u <= u'9')
            d = u - u'0';
        else if (base == 16 && u >= u'a' && u <= u'f')
            d = u - u'a' + 10;
        else if (base == 16 && u >= u'A' && u <= u'F')
            d = u - u'A' + 10;
        else
            return std::nullopt;
        // The check after each digit keeps the value inside qint64, and 0x80000000 leaves room for
        // "-2147483648"; a positive 2147483648 is refused further down.
        value = value * base + d;
        // Hexadecimal numbers may use all 32 bits; decimal ones must fit the signed range.
        if (value > (base == 16 ? 0xFFFFFFFFll : 0x80000000ll))
            return std::nullopt;
    }
    if (base == 16)
        return negative ? -qint32(quint32(value)) : qint32(quint32(value));
    if (!negative && value > 0x7FFFFFFFll)
        return std::nullopt;
    return qint32(negative ? -value : value);
}

std::optional<double> TryStrToFloatDot(QStringView text)
{
    // Blanks around the number are removed, but not inside it.
    const QStringView t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // Only sign, digits, one "." and an exponent: no group separators, no comma.
    bool digits = false, dot = false, exponent = false;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c.unicode() >= u'0' && c.unicode() <= u'9') {
            digits = true;
        } else if (c == u'.' && !dot && !exponent) {
            dot = true;
        } else if ((c == u'e' || c == u'E') && digits && !exponent) {
            exponent = true;
            digits = false;
            if (i + 1 < t.size() && (t[i + 1] == u'+' || t[i + 1] == u'-'))
                ++i;
        } else if ((c == u'+' || c == u'-') && i == 0) {
        } else {
            return std::nullopt;
        }
    }
    if (!digits)
        return std::nullopt;
    bool ok = false;
    // The C locale reads "." as the decimal separator whatever the user's locale is.
    const double v = QLocale::c().toDouble(t, &ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

} // namespace MatchText
