#pragma once

#include <QByteArray>
#include <QRect>
#include <QString>

#include <optional>

class SettingsStore;

// The configurator's formats: the Parameters XML that starts it, the form post that carries it,
// the decoding of the result it posts back and the three values read from that result.
namespace VKOrgBrowser {

struct Parameters {
    QString productId, idCode1, idCode2, urlBase, language, country, vkorg, callerId;
    // Where the configurator posts its result (the HOOKURL).
    QString hookUrl = QStringLiteral("localhost");
};

// The template filled in one pass; every value XML-escaped, so a value can neither end its
// attribute nor add elements. Lines end with CR LF, the last one without.
QString BuildParametersXml(const Parameters &p);

// The configurator's language pieces from the portal language piece: "nl_nl" and "en-us_us" have
// no configurator of their own and take "en_nl" and "en-ca_ca".
struct Language {
    QString L, urlBase, language, country;
};
Language configuratorLanguage(const QString &langPortal);

// Form encoding over the Windows-1252 bytes of text: letters, digits and ! $ ' ( ) * - . @ _ stay,
// a blank becomes "+", every other byte "%" and two lower-case hex digits.
QByteArray HttpEncodeAnsi(const QString &text);
// The body of the configurator post: "xmlParam=" and the encoded XML.
QByteArray postBody(const QString &parametersXml);
// "+" becomes a blank and "%" with two hex digits its byte; the bytes are read as UTF-8.
QString HttpDecodeUtf8(QByteArrayView bytes);
// The posted result as text: one level of double encoding undone when the first "%" starts
// "%253C", then decoded.
QString DecodePostedText(const QByteArray &postData);
// The XML of a decoded result: after a leading "xmlParam=", or after the first "contentxml=".
QString StripXmlParamPrefix(const QString &text);

struct Result {
    QString productId, idCode1, idCode2;
};
// The three values of a result, from either of its two answer forms.
Result readResult(const QString &xml);

// Where the configurator window stood, in the settings store under the names the window has
// always used ("VKOrgBrowser_MainFForm_wpNorPoL" ...).
namespace Placement {
inline constexpr const char *kPrefix = "VKOrgBrowser_MainFForm";
// The stored normal position; nothing when none is stored (the window is then centred).
std::optional<QRect> load(const SettingsStore &store);
void save(SettingsStore &store, const QRect &normal);
// A stored top edge lower than `top` is raised to it, so that the window's buttons stay
// reachable on a smaller screen.
void limitTop(SettingsStore &store, int top = 600);
} // namespace Placement

} // namespace VKOrgBrowser
