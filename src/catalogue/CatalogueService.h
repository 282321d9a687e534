#pragma once

#include "foundation/WebClient.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

// The maker's catalogue web services as the program uses them: every request form built from
// one base address (`Protocol`), sent through the one WebClient (which adds the User-Agent), and
// one rule for which answers count. Every value taken from input or from a product is
// percent-encoded in a query and XML-escaped in a posted body, so it can never change what a
// request asks for.
struct CatalogueServiceConfig {
    QString Protocol;             // base address, e.g. "https://www.kavro.com/"
    QString xQartoUser;           // guest user of the sales range, sent as "xU" and "xP"
    QString cadAccount;           // account of the CAD-parameter request
    QString deliveryGuestAccount; // guest account of the delivery-date request
    QString LangPortal;           // portal language piece, e.g. "en-gb_gb"
    QString LangxQarto;           // catalogue language piece, e.g. "engb"
    // The same site over https whatever the scheme option (the configure button's order-code
    // request); a base address set for the whole program stays as it is.
    QString SecureProtocol;
};

class CatalogueService {
public:
    CatalogueService(WebClient &client, CatalogueServiceConfig config = {});

    const CatalogueServiceConfig &config() const { return m_config; }
    void setConfig(CatalogueServiceConfig config) { m_config = std::move(config); }
    WebClient &client() { return m_client; }

    // Request forms. Keys stand in the order the peers expect.
    QUrl productKeyUrl(const QString &productKey) const;
    QUrl orderIdUrl(const QString &orderId) const;
    QUrl materialInformationUrl() const;
    // The configure button's order-code request: the material-information service over https.
    QUrl orderCodeUrl() const;
    static QByteArray materialInformationBody(const QString &part1, const QString &part2,
                                              bool withOrdercode);
    QUrl cadParametersUrl(const QString &id1, const QString &id2, const QString &partNo) const;
    QUrl deliveryDateUrl(const QString &partNo, const QString &quantity, const QString &id1,
                         const QString &id2) const;
    QUrl topFeaturesUrl(const QString &partNo) const;
    QUrl documentListUrl(const QString &partNo) const;
    QUrl accessoriesUrl(const QString &partNo) const;

    // The part number a material-information answer names: the text after the first
    // "Optimal>" up to the next one, every "</" removed, leading zeros dropped. It does not look
    // for "ERROR"; each caller decides what that answer means to it.
    static QString optimalPartNo(const QString &answer);

    // The status rule: only a 2xx answer is used, for GET and POST alike.
    static bool usable(const WebResponse &r) { return r.ok(); }

    // GET through the client; the answer as text, or nothing when it is not usable.
    std::optional<QString> fetchText(const QUrl &url);
    // The material-information POST ("text/xml"); the answer as text, or nothing.
    std::optional<QString> postMaterialInformation(const QString &part1, const QString &part2,
                                                   bool withOrdercode = true);

    // The same requests without waiting, for the look-ups that run while the user types or
    // copies: done gets the answer (or nothing) once, later, on this thread. When owner goes
    // first, the request is abandoned and done sees nothing.
    using TextDone = std::function<void(const std::optional<QString> &)>;
    void fetchTextAsync(const QUrl &url, QObject *owner, TextDone done);
    void postMaterialInformationAsync(const QString &part1, const QString &part2, QObject *owner,
                                      TextDone done);

private:
    static std::optional<QString> usableText(const WebResponse &r);
    static std::optional<QString> materialText(const WebResponse &r);
    WebRequest materialInformationRequest(const QString &part1, const QString &part2,
                                          bool withOrdercode) const;
    QUrl build(QStringView path,
               std::initializer_list<std::pair<const char *, QString>> query) const;

    WebClient &m_client;
    CatalogueServiceConfig m_config;
};
