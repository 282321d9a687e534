/*
 * Builds what the CAD part manager and the CAD-basket tool receive at start-up. queryString()
 * chooses between two forms of query: the service's CAD parameters for configured and stroke
 * kinds, or the part number and type code for everything else. environment() then places that
 * query and the language name into a copy of a process environment. basketJob() writes one
 * START/END block per item as Windows-1252 text, and the two argument helpers only arrange their
 * inputs for the command line. Values are escaped in three different ways: fully percent-encoded,
 * partly encoded for query pairs, or stripped of control characters.
 */
#include "CadHandOver.h"

#include "foundation/TextUtils.h"

#include <QUrl>

#include <utility>

namespace CadHandOver {

namespace {

// This is full percent-encoding of the UTF-8 form, so even blanks and "/" are escaped. Only the
// customer number uses it.
QString encoded(const QString &value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

// The part manager's script reads M_PARTNO and IDCODE1 as they stand; only what would end or
// split a query pair (or start an escape) is encoded, with control characters.
QString queryValue(const QString &value)
{
    QString out;
    // Each listed character is encoded on its own. For example, "A&B+C" becomes "A%26B%2BC", while
    // blanks and non-ASCII characters pass unchanged.
    for (const QChar c : value) {
        if (c == u'&' || c == u'=' || c == u'%' || c == u'#' || c == u'+' || c.unicode() < 0x20 ||
            c.unicode() == 0x7f)
            out += QString::fromLatin1(QUrl::toPercentEncoding(QString(c)));
        else
            out += c;
    }
    return out;
}

// Covers C0 controls, DEL and the C1 range 0x80–0x9F. Each one is replaced rather than removed, so
// the length stays the same.
QString withoutControls(const QString &value)
{
    QString v = value;
    for (QChar &c : v)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f ||
            (c.unicode() >= 0x80 && c.unicode() < 0xa0))
            c = u' ';
    return v;
}

// The CAD parameters without any pair that names a script. The key is compared as the part
// manager reads it: percent escapes and "+" decoded, blanks and controls around it dropped.
QString withoutScript(const QString &parameters)
{
    QStringList kept;
    // A pair without "=" is its own key. The key check is the only thing decoded: for example
    // "%53cript=x" and " SCRIPT =x" are both dropped, and the pairs that are kept are joined again
    // exactly as they came in.
    for (const QString &pair : parameters.split(u'&')) {
        QString key = pair.section(u'=', 0, 0);
        key.replace(u'+', u' ');
        key = withoutControls(QUrl::fromPercentEncoding(key.toUtf8())).trimmed();
        if (key.compare(u"script", Qt::CaseInsensitive) != 0)
            kept << pair;
    }
    return kept.join(u'&');
}

} // namespace

QString language(const QString &langCode)
{
    // The lookup is an exact, case-sensitive match against this table, so "ZHCN" or "de-DE" fall
    // back to "english".
    static const std::pair<const char *, const char *> names[] = {
        {"zhcn", "chinese"},    {"cs", "czech"},     {"nlbe", "dutch"},   {"de", "german"},
        {"fr", "french"},       {"hu", "hungarian"}, {"it", "italian"},   {"es", "spanish"},
        {"tr", "turkish"},      {"ja", "japanese"},  {"no", "norwegian"}, {"pl", "polish"},
        {"ptbr", "portuguese"}, {"ru", "russian"},   {"sk", "slovak"},    {"sl", "slovanian"},
        {"ko", "korean"}};
    for (const auto &[code, name] : names)
        if (langCode == QLatin1StringView(code))
            return QString::fromLatin1(name);
    return QStringLiteral("english");
}

bool usesCadParameters(const QString &kind)
{
    return kind == u"F" || kind == u"X" || kind == u"L" || kind == u"R" || kind == u"T";
}

QString queryString(const Query &q)
{
    // The fixed prefix ends in "&", so the pairs appended below follow it directly.
    QString s = QStringLiteral("script=$CADENAS_DATA/23d-libs/kavro/webkavro.vbb&ATYP=ASSISTANT"
                               "&APP=PartAssembly&COMPANY=kavro_qarto&firm=kavro_qarto&");
    if (usesCadParameters(q.kind)) {
        QString p = q.cadParameters;
        // Removing "#x26;" turns each "&#x26;" into a bare "&", which then splits pairs. This
        // cleanup runs before withoutScript(), so the script check sees the resulting pairs.
        p.remove(QStringLiteral("#x26;"));
        p.replace(QStringLiteral("&#x22;"), QStringLiteral("\""));
        s += withoutScript(p);
        if (q.drillTemplate)
            s += QStringLiteral("&Drilltemp=1");
    } else {
        s += u"M_GROUP=01&M_PARTNO=" + queryValue(q.partNo) + u"&IDCODE1=" +
             queryValue(q.typeCode) + u"&IDCODE2=" +
             (q.outdatedCad ? QString() : QStringLiteral("&SINGLEPART=1")) +
             u"&LOD=HI&LOCKERP=0&MATES=1";
    }
    // This is added in both branches. Non-ASCII characters are stripped first, and the rest is
    // fully percent-encoded.
    if (q.custPartNo)
        s += u"&customer_number_cns=" + encoded(TextUtils::StripNonAscii(*q.custPartNo));
    return s;
}

QProcessEnvironment environment(QProcessEnvironment base, const QString &langCode,
                                const QString &query)
{
    // insert() replaces any value that base already holds. base arrives by value, so the caller's
    // environment stays untouched.
    base.insert(QStringLiteral("CADENAS_LANGUAGE"), language(langCode));
    base.insert(QStringLiteral("QUERY_STRING"), query);
    base.insert(QStringLiteral("REQUEST_METHOD"), QStringLiteral("GET"));
    return base;
}

QByteArray basketJob(const std::vector<JobItem> &items)
{
    QString text = QStringLiteral("FILETYPE=CADBasket_Tool_ASCII_File\r\n");
    for (const JobItem &i : items) {
        // The type code is cleaned once and written twice, as FA and TB.
        const QString type = withoutControls(i.typeCode);
        text += u"START:\r\nPN:=" + withoutControls(i.partNo) + u"\r\nO1:=" +
                withoutControls(i.option1) + u"\r\nO2:=" + withoutControls(i.option2) +
                u"\r\nFA:=" + type + u"\r\nTB:=" + type + u"\r\nXH:=" + withoutControls(i.stroke) +
                u"\r\nCA:=" + withoutControls(i.cadParameters) + u"\r\nEND:\r\n";
    }
    return TextUtils::toWindows1252(text);
}

QString basketArgument(const QString &jobFile)
{
    // The whole path forms one argument, in the form -job="path".
    return u"-job=\"" + jobFile + u'"';
}

QStringList compareArguments(const QString &script, const QString &partNo1, const QString &partNo2)
{
    // Six arguments in three flag and value pairs, in a fixed order.
    return {QStringLiteral("-script"), script, QStringLiteral("-TNR1"), partNo1,
            QStringLiteral("-TNR2"),   partNo2};
}

} // namespace CadHandOver
