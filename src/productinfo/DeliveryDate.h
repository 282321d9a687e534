#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

class CatalogueService;
class WebClient;
struct WebResponse;

// What the delivery-date query asks for one product.
struct DeliveryDateRequest {
    QString quantity, partNo, id1, id2;
    bool forceDateOnly = false; // the catalogue path even for price users
};

// Where the query may go and how its result is written.
struct DeliveryDateOptions {
    bool online = true;         // the computer was online at start-up
    QUrl orderSystem;           // the order system's JSON service; empty: no price path
    bool custNoVisible = false; // the customer-number box is shown
    QString custNo;             // its text
    QString editCountry;        // the two-letter country of this computer
    QString onRequest = QStringLiteral("On request");
    QLocale locale; // short date and currency format
};

namespace DeliveryDate {
// The calendar date of Unix time N plus one day, in the locale's short format.
QString dateText(qint64 unixSeconds, const QLocale &locale);
// The first ten characters read as a whole number.
std::optional<qint64> firstTenDigits(QStringView text);
// The catalogue answer: a date, the on-request text, or empty when no answer came.
QString catalogueResult(const WebResponse &response, const DeliveryDateOptions &options);

struct Customer {
    QString customer, country;
};
// A whole number is the customer itself; otherwise the last blank-separated part is, and the one
// before it the country when it has two characters.
Customer customerOf(const QString &custNoText, const QString &editCountry);
// The order system's request body: the peer's byte layout, every string JSON-escaped.
QByteArray orderSystemBody(const QString &id1, const QString &id2, const Customer &customer,
                           const QString &quantity, const QString &material);
// The JSON text of the member at the end of path ("" when missing): a string with its quotes.
QString jsonPathValue(const QString &json, const QStringList &path);
// The order system's answer: date and price, the on-request text, a tab and the price when the
// date is unreadable, or empty when the answer does not count.
QString orderSystemResult(const WebResponse &response, const DeliveryDateOptions &options);
} // namespace DeliveryDate

// The delivery date (and for price users the price) of one product, asked asynchronously. The
// result is handed to done on the user-interface thread; empty when nothing could be asked.
class DeliveryDateService {
public:
    explicit DeliveryDateService(CatalogueService &service) : m_service(service) {}

    void GetDeliveryDate(const DeliveryDateRequest &request, const DeliveryDateOptions &options,
                         std::function<void(const QString &)> done);

    // The order-system path applies: a customer chosen, a country known, an address set.
    static bool usesOrderSystem(const DeliveryDateRequest &request,
                                const DeliveryDateOptions &options);

private:
    CatalogueService &m_service;
};
