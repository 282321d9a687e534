#pragma once

#include "foundation/Launcher.h"

#include <QByteArray>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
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

namespace VKOrgBrowser {

// What the configurator window does with an address its page wants to go to.
enum class Navigation {
    Load,          // the maker's page, or our own result address, loads inside
    Cancel,        // dropped without a word (a frame of another site, a stray local address)
    CloseNoResult, // the configurator asks to close without a result
    OpenOutside,   // another site: the user's browser shows it
};
struct NavigationRules {
    QStringList makerHosts; // hosts whose pages load inside (compared without case)
    // True for the result address of this run.
    std::function<bool(const QUrl &)> isCallback;
};
Navigation decideNavigation(const NavigationRules &rules, const QUrl &url, bool isMainFrame);
// True for a loopback, unspecified or link-local address of either family (also an IPv4 one
// written as IPv6).
bool isLocalHost(const QString &host);
// An address on this computer as written: "localhost" anywhere in it, or a local host address.
// A name that only resolves to one is not seen here.
bool isLocalAddress(const QUrl &url);
// True when url is an http or https address on one of the maker's hosts.
bool isMakerAddress(const QStringList &makerHosts, const QUrl &url);
// The maker's hosts: that of the service base address and the web-site hosts of the settings.
QStringList makerHosts(const QString &protocol, const SettingsStore *store);
// Opens an http or https address in the chosen browser; anything else is dropped.
void openOutside(Launcher &launcher, const QUrl &url, Browser browser);

// A new window of the page that asks for a PDF (its address ends in "pdf").
bool isPdfAddress(const QUrl &url);
// The bytes of a fetched PDF, or nothing when the answer is not one: status 200, at most
// maxBytes, beginning with "%PDF-".
inline constexpr qint64 kMaxPdfBytes = 64 * 1024 * 1024;
std::optional<QByteArray> checkedPdf(int status, const QByteArray &body,
                                     qint64 maxBytes = kMaxPdfBytes);

// The page that hands the Parameters XML to the configurator from the user's browser: a form
// that submits itself (the user presses its button where scripts are off).
QByteArray autoSubmitPage(const QUrl &configuratorUrl, const QString &parametersXml);

} // namespace VKOrgBrowser
