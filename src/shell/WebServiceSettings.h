#pragma once

#include <QString>

class SettingsStore;

// Every setting that decides where and as whom the program talks to the maker's web services, with
// its default, in one place. "ServiceBaseAddress" points the whole program at another server (a
// test stand-in or a mirror) without touching the language-derived pieces of the addresses.
struct WebServiceSettings {
    static constexpr const char *kForceHttps = "ForceHTTPS";
    static constexpr const char *kProductRange = "ProductRange";
    static constexpr const char *kWebSiteHost = "WebSiteHost";
    static constexpr const char *kWebSiteHostChina = "WebSiteHostChina";
    static constexpr const char *kServiceBaseAddress = "ServiceBaseAddress";
    static constexpr const char *kGuestUserWW = "CatalogueGuestUserWW";
    static constexpr const char *kGuestUserEU = "CatalogueGuestUserEU";
    static constexpr const char *kGuestUserUS = "CatalogueGuestUserUS";
    static constexpr const char *kCadAccount = "CADServiceAccount";
    static constexpr const char *kDeliveryGuestPrefix = "DeliveryDateGuestPrefix";

    bool forceHttps = true;
    int productRange = 0; // 0 EU, 1 US, anything else world-wide
    QString webSiteHost = QStringLiteral("www.kavro.com");
    QString webSiteHostChina = QStringLiteral("www.kavro.com.cn");
    QString serviceBaseAddress; // empty: built from scheme and host
    QString guestUserWW = QStringLiteral("DiruvQAZX");
    QString guestUserEU = QStringLiteral("DiruvQBZY");
    QString guestUserUS = QStringLiteral("DiruvQCZV");
    QString cadAccount = QStringLiteral("ZAVIVOD");
    QString deliveryGuestPrefix = QStringLiteral("Diruv");

    static WebServiceSettings read(const SettingsStore &store);

    // The catalogue guest user of the chosen sales range (`xQartoUser`).
    QString xQartoUser() const;
    // The base address of every service request (`Protocol`) for a language block: https unless
    // the user switched it off, the regional host for block 61, always ending with "/".
    QString protocol(int languageBlock) const;
    // The guest account of the delivery-date request for a language's guest code.
    QString deliveryGuestAccount(const QString &langxQartoGuest) const;
};
