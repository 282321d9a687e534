/*
 * Reads the web-service settings from the store over built-in defaults, then derives the service
 * base address, the guest user for the product range and the delivery guest account from them.
 */
#include "WebServiceSettings.h"

#include "SettingsStore.h"

namespace {
constexpr int kChinaBlock = 61;

// A value that is empty or only whitespace gives def, so a blanked setting never empties a host or
// account name.
QString readNonEmpty(const SettingsStore &store, const char *name, const QString &def)
{
    const QString v = store.ReadString(QString::fromLatin1(name), def).trimmed();
    return v.isEmpty() ? def : v;
}
} // namespace

WebServiceSettings WebServiceSettings::read(const SettingsStore &store)
{
    WebServiceSettings s;
    s.forceHttps = store.ReadBool(QString::fromLatin1(kForceHttps), s.forceHttps);
    s.productRange = store.ReadInteger(QString::fromLatin1(kProductRange), s.productRange);
    s.webSiteHost = readNonEmpty(store, kWebSiteHost, s.webSiteHost);
    s.webSiteHostChina = readNonEmpty(store, kWebSiteHostChina, s.webSiteHostChina);
    // No default here: an empty result means the address is built from the host in protocol().
    s.serviceBaseAddress =
        store.ReadString(QString::fromLatin1(kServiceBaseAddress), QString()).trimmed();
    s.guestUserWW = readNonEmpty(store, kGuestUserWW, s.guestUserWW);
    s.guestUserEU = readNonEmpty(store, kGuestUserEU, s.guestUserEU);
    s.guestUserUS = readNonEmpty(store, kGuestUserUS, s.guestUserUS);
    s.cadAccount = readNonEmpty(store, kCadAccount, s.cadAccount);
    s.deliveryGuestPrefix = readNonEmpty(store, kDeliveryGuestPrefix, s.deliveryGuestPrefix);
    return s;
}

QString WebServiceSettings::xQartoUser() const
{
    // Range 0 gives the EU guest, 1 the US guest, and any other value, negative ones included, the
    // worldwide guest.
    switch (productRange) {
    case 0:
        return guestUserEU;
    case 1:
        return guestUserUS;
    default:
        return guestUserWW;
    }
}

QString WebServiceSettings::protocol(int languageBlock) const
{
    if (!serviceBaseAddress.isEmpty())
        return serviceBaseAddress.endsWith(u'/') ? serviceBaseAddress : serviceBaseAddress + u'/';
    const QString &host = languageBlock == kChinaBlock ? webSiteHostChina : webSiteHost;
    return (forceHttps ? QStringLiteral("https://") : QStringLiteral("http://")) + host + u'/';
}

QString WebServiceSettings::deliveryGuestAccount(const QString &langxQartoGuest) const
{
    return deliveryGuestPrefix + langxQartoGuest;
}
