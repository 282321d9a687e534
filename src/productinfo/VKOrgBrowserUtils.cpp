/*
 * Builds and reads the configurator's exchange: the Parameters XML and its Windows-1252
 * form-encoded post, and the decoding of the posted result into its three values. Data goes out
 * through BuildParametersXml and then postBody or autoSubmitPage, and comes back through
 * DecodePostedText, StripXmlParamPrefix and readResult. Placement keeps the window rectangle in
 * the settings store under fixed names. The second namespace block decides what the configurator
 * window does with each address its page wants to reach, and checks fetched PDFs before they are
 * kept.
 */
#include "VKOrgBrowserUtils.h"

#include "foundation/Codepage1252.h"
#include "foundation/XmlAnswer.h"
#include "shell/SettingsStore.h"
#include "shell/WebServiceSettings.h"

#include <QHostAddress>

namespace VKOrgBrowser {

namespace {
// xmlEscaped, and what would not survive the trip through the code page or is not allowed in
// XML at all: characters the code page lacks go as character references, controls as blanks.
QString escaped(const QString &value)
{
    QString out;
    for (QChar c : xmlEscaped(value)) {
        // Controls other than tab, LF and CR become blanks, because XML forbids them even as
        // references. A character Windows-1252 cannot hold becomes a decimal reference of its
        // UTF-16 unit: U+2192 gives "&#8594;".
        if (c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r')
            out += u' ';
        else if (c.isSurrogate() || !Codepage1252::canEncode(QStringView(&c, 1)))
            out += QStringLiteral("&#%1;").arg(c.unicode());
        else
            out += c;
    }
    return out;
}
} // namespace

QString BuildParametersXml(const Parameters &p)
{
    struct Line {
        int indent;
        QString text;
    };
    // Only the value is escaped; every name is a literal of this table.
    const auto property = [](const char *name, const QString &value) -> QString {
        return u"<Property Name=\"" + QLatin1String(name) + u"\" Value=\"" + escaped(value) +
               u"\"/>";
    };
    // NEWWND and VISIBLE are always "T" and HOOKTARGET is always "_self"; only the fields of p
    // vary.
    const Line lines[] = {
        {0, QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>")},
        {0, QStringLiteral("<Parameters>")},
        {2, QStringLiteral("<Product>")},
        {4, property("PRODUCTID", p.productId)},
        {4, u"<IDCODE1>" + escaped(p.idCode1) + u"</IDCODE1>"},
        {4, u"<IDCODE2>" + escaped(p.idCode2) + u"</IDCODE2>"},
        {2, QStringLiteral("</Product>")},
        {2, QStringLiteral("<UserInterface>")},
        {4, property("Qarto_URL_BASE", p.urlBase)},
        {4, property("LANGUAGE", p.language)},
        {4, property("NEWWND", QStringLiteral("T"))},
        {2, QStringLiteral("</UserInterface>")},
        {2, QStringLiteral("<Price>")},
        {4, property("COUNTRY", p.country)},
        {4, property("VKORG", p.vkorg)},
        {2, QStringLiteral("</Price>")},
        {2, QStringLiteral("<Modi>")},
        {4, property("VISIBLE", QStringLiteral("T"))},
        {2, QStringLiteral("</Modi>")},
        {2, QStringLiteral("<Return>")},
        {4, property("CALLER_ID", p.callerId)},
        {4, property("HOOKURL", p.hookUrl)},
        {4, property("HOOKTARGET", QStringLiteral("_self"))},
        {2, QStringLiteral("</Return>")},
        {0, QStringLiteral("</Parameters>")},
    };
    QString xml;
    for (const Line &l : lines) {
        // The separator goes before every line but the first, which is why no CR LF follows the
        // last line.
        if (!xml.isEmpty())
            xml += QStringLiteral("\r\n");
        // The indent counts blanks, so 4 gives four leading spaces.
        xml += QString(l.indent, u' ') + l.text;
    }
    return xml;
}

Language configuratorLanguage(const QString &langPortal)
{
    Language l;
    l.L = langPortal == u"nl_nl"      ? QStringLiteral("en_nl")
          : langPortal == u"en-us_us" ? QStringLiteral("en-ca_ca")
                                      : langPortal;
    // Example: "de_de" stays as it is and gives "/cat/de_de/". "en-us_us" becomes "en-ca_ca", so
    // language takes its first two characters, "en", and country its last two, "ca".
    l.urlBase = u"/cat/" + l.L + u'/';
    l.language = l.L.left(2);
    l.country = l.L.right(2);
    return l;
}

QByteArray HttpEncodeAnsi(const QString &text)
{
    static constexpr char hex[] = "0123456789abcdef";
    QByteArray out;
    for (const char ch : Codepage1252::fromUnicode(text)) {
        const auto b = static_cast<unsigned char>(ch);
        if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') ||
            QByteArrayView("!$'()*-.@_").contains(ch)) {
            out += ch;
        } else if (b == ' ') {
            out += '+';
        } else {
            // Example: "<" (0x3C) becomes "%3c", and "é" (byte 0xE9 in Windows-1252) becomes
            // "%e9".
            out += '%';
            out += hex[b >> 4];
            out += hex[b & 15];
        }
    }
    return out;
}

QByteArray postBody(const QString &parametersXml)
{
    return "xmlParam=" + HttpEncodeAnsi(parametersXml);
}

QString HttpDecodeUtf8(QByteArrayView bytes)
{
    QByteArray out;
    // The decoded bytes are never more than the input, since each escape shrinks three bytes to
    // one.
    out.reserve(bytes.size());
    const auto hexValue = [](char c) {
        return c >= '0' && c <= '9'   ? c - '0'
               : c >= 'a' && c <= 'f' ? c - 'a' + 10
               : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                      : -1;
    };
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < bytes.size() && hexValue(bytes[i + 1]) >= 0 &&
                   hexValue(bytes[i + 2]) >= 0) {
            out += char(hexValue(bytes[i + 1]) * 16 + hexValue(bytes[i + 2]));
            i += 2;
        } else {
            out += c; // a "%" without two hex digits stays as it is
        }
    }
    return QString::fromUtf8(out);
}

QString DecodePostedText(const QByteArray &postData)
{
    QByteArray bytes = postData;
    const qsizetype percent = bytes.indexOf('%');
    // Only the first "%" is looked at. "%253C" is "<" encoded twice, so every "%25" is turned back
    // into "%" before the single decoding: "%253C%253F" becomes "%3C%3F" and then "<?".
    if (percent >= 0 && bytes.mid(percent, 5) == "%253C")
        bytes.replace("%25", "%");
    return HttpDecodeUtf8(bytes);
}

QString StripXmlParamPrefix(const QString &text)
{
    static const QString prefix = QStringLiteral("xmlParam=");
    if (text.startsWith(prefix))
        return text.mid(prefix.size());
    static const QString content = QStringLiteral("contentxml=");
    // A "contentxml=" followed by an XML declaration wins over an earlier bare one. Both cases
    // skip only "contentxml=", so the declaration stays in the result.
    qsizetype at = text.indexOf(u"contentxml=<?xml ");
    if (at < 0)
        at = text.indexOf(content);
    return at < 0 ? text : text.mid(at + content.size());
}

Result readResult(const QString &xml)
{
    const XmlAnswer answer(xml);
    Result r;
    r.productId =
        answer.value(QStringLiteral("/Parameters/Product/Property[@Name=\"PRODUCTID\"]/@Value"));
    // items marks the Items form, which is chosen only when PRODUCTID is missing and MatNo is
    // present. The order codes are then read from that form's paths as well.
    bool items = false;
    if (r.productId.isEmpty()) {
        r.productId = answer.value(QStringLiteral("/Items/Item_Kavro/MatNo"));
        items = !r.productId.isEmpty();
    }
    r.idCode1 =
        answer.value(items ? QStringLiteral("/Items/Item_Kavro/SAP_Configuration/OrderCode_01")
                           : QStringLiteral("/Parameters/Product/IDCODE1"));
    // An empty first code from either form falls back to the external Order_ID; idCode2 has no
    // such fallback.
    if (r.idCode1.isEmpty())
        r.idCode1 =
            answer.value(QStringLiteral("/Items/Item_Kavro/External_Configuration/Order_ID"));
    r.idCode2 =
        answer.value(items ? QStringLiteral("/Items/Item_Kavro/SAP_Configuration/OrderCode_02")
                           : QStringLiteral("/Parameters/Product/IDCODE2"));
    return r;
}

namespace Placement {
namespace {
QString name(const char *suffix)
{
    return QLatin1String(kPrefix) + QLatin1String(suffix);
}
} // namespace

std::optional<QRect> load(const SettingsStore &store)
{
    bool ok = false;
    // _wpLen only gates the load: any integer text counts, while a missing or non-numeric entry
    // means there is no placement.
    store.ReadString(name("_wpLen"), QString()).toInt(&ok);
    if (!ok)
        return std::nullopt;
    const int left = store.ReadInteger(name("_wpNorPoL"), 0);
    const int top = store.ReadInteger(name("_wpNorPoT"), 0);
    const int right = store.ReadInteger(name("_wpNorPoR"), 0);
    const int bottom = store.ReadInteger(name("_wpNorPoB"), 0);
    // An empty or inverted rectangle counts as no placement.
    if (right <= left || bottom <= top)
        return std::nullopt;
    // The stored right and bottom edges are exclusive and QRect's are inclusive, hence the -1 here
    // and the +1 in save. Left 10 and right 810 give a width of 800.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

void save(SettingsStore &store, const QRect &normal)
{
    SettingsStore::Batch batch(store);
    // Only the four _wpNorPo entries carry the rectangle. The rest are written as constants, and
    // _wpLen being numeric is what load checks.
    store.WriteString(name("_wpLen"), QStringLiteral("44"));
    store.WriteString(name("_wpFlags"), QStringLiteral("0"));
    store.WriteString(name("_wpShowCmd"), QStringLiteral("1"));
    store.WriteInteger(name("_wpMinPoX"), -1);
    store.WriteInteger(name("_wpMinPoY"), -1);
    store.WriteInteger(name("_wpMaxPoX"), -1);
    store.WriteInteger(name("_wpMaxPoY"), -1);
    store.WriteInteger(name("_wpNorPoL"), normal.left());
    store.WriteInteger(name("_wpNorPoR"), normal.right() + 1);
    store.WriteInteger(name("_wpNorPoT"), normal.top());
    store.WriteInteger(name("_wpNorPoB"), normal.bottom() + 1);
}

void limitTop(SettingsStore &store, int top)
{
    // A missing entry stays missing. The bottom edge is not moved, so a top of 750 with a bottom
    // of 1350 becomes 600 and 1350, and the window grows taller.
    if (store.ValueExists(name("_wpNorPoT")) && store.ReadInteger(name("_wpNorPoT"), 0) > top)
        store.WriteInteger(name("_wpNorPoT"), top);
}
} // namespace Placement

} // namespace VKOrgBrowser

namespace VKOrgBrowser {

bool isLocalHost(const QString &host)
{
    QHostAddress address(host);
    bool mapped = false;
    const quint32 v4 = address.toIPv4Address(&mapped);
    if (mapped && address.protocol() == QAbstractSocket::IPv6Protocol)
        address = QHostAddress(v4);
    return address.isLoopback() || address.isLinkLocal() || address == QHostAddress::AnyIPv4 ||
           address == QHostAddress::AnyIPv6;
}

bool isLocalAddress(const QUrl &url)
{
    return url.toString().contains(u"localhost") || isLocalHost(url.host());
}

bool isMakerAddress(const QStringList &makerHosts, const QUrl &url)
{
    // Any other scheme never counts, even on a maker host.
    if (url.scheme() != u"https" && url.scheme() != u"http")
        return false;
    const QString host = url.host().toLower();
    for (const QString &h : makerHosts)
        if (!h.isEmpty() && host == h.toLower())
            return true;
    return false;
}

QStringList makerHosts(const QString &protocol, const SettingsStore *store)
{
    // Without a store, the default settings supply the web-site hosts.
    const WebServiceSettings web = store ? WebServiceSettings::read(*store) : WebServiceSettings();
    QStringList hosts = {QUrl(protocol).host(), web.webSiteHost, web.webSiteHostChina};
    // Unset hosts are dropped. Duplicates are removed case-sensitively, but isMakerAddress lowers
    // both sides anyway.
    hosts.removeAll(QString());
    hosts.removeDuplicates();
    return hosts;
}

void openOutside(Launcher &launcher, const QUrl &url, Browser browser)
{
    // The launcher receives the percent-encoded text of the address.
    if (url.scheme() == u"http" || url.scheme() == u"https")
        launcher.openLink(url.toString(QUrl::FullyEncoded), browser);
}

Navigation decideNavigation(const NavigationRules &rules, const QUrl &url, bool isMainFrame)
{
    // The callback test comes first, so the run's own result address loads even though it is local
    // and would otherwise be cancelled below.
    if (rules.isCallback && rules.isCallback(url))
        return Navigation::Load;
    const QString text = url.toString();
    if (text.contains(u"onloadclose.html"))
        return Navigation::CloseNoResult;
    // Any other local address is not our result: a page must not reach this computer's services,
    // neither inside nor through the user's browser.
    if (isLocalAddress(url))
        return isMakerAddress(rules.makerHosts, url) ? Navigation::Load : Navigation::Cancel;
    if (isMakerAddress(rules.makerHosts, url))
        return Navigation::Load;
    // Frames of the maker's pages may show blank and inline documents.
    if (url.scheme() == u"about" || url.scheme() == u"data" || url.scheme() == u"blob")
        return isMainFrame ? Navigation::Cancel : Navigation::Load;
    // Another site inside a frame is dropped rather than opened in the user's browser.
    if (!isMainFrame)
        return Navigation::Cancel;
    // Example: a main-frame mailto: address is cancelled, while an https page of another host
    // opens outside.
    return url.scheme() == u"https" || url.scheme() == u"http" ? Navigation::OpenOutside
                                                               : Navigation::Cancel;
}

bool isPdfAddress(const QUrl &url)
{
    // The test is on the end of the whole text and is case-sensitive: "x.PDF" does not match, but
    // a query ending in "pdf" does.
    return url.toString().endsWith(u"pdf");
}

std::optional<QByteArray> checkedPdf(int status, const QByteArray &body, qint64 maxBytes)
{
    // A 404, an oversized body or an HTML error page all give nothing.
    if (status != 200 || body.size() > maxBytes || !body.startsWith("%PDF-"))
        return std::nullopt;
    return body;
}

QByteArray autoSubmitPage(const QUrl &configuratorUrl, const QString &parametersXml)
{
    // Both values are HTML-escaped, and CR and LF become character references so the hidden value
    // keeps its line ends. accept-charset makes the browser send Windows-1252 bytes, as postBody
    // does.
    const QString page =
        u"<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Orvanta Pro</title></head>\n"
        u"<body onload=\"document.forms[0].submit()\">\n"
        u"<form method=\"post\" accept-charset=\"windows-1252\" action=\"" +
        configuratorUrl.toString(QUrl::FullyEncoded).toHtmlEscaped() +
        u"\">\n<input type=\"hidden\" name=\"xmlParam\" value=\"" +
        parametersXml.toHtmlEscaped()
            .replace(u'\r', QStringLiteral("&#13;"))
            .replace(u'\n', QStringLiteral("&#10;")) +
        u"\">\n<button type=\"submit\">Open the configurator</button>\n</form>\n</body></html>\n";
    // The bytes are UTF-8, matching the page's meta charset.
    return page.toUtf8();
}

} // namespace VKOrgBrowser
