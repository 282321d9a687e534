/*
 * Asks for one product's delivery date by one of two web paths and turns the answer into display
 * text. GetDeliveryDate first checks usesOrderSystem: with a customer, a country and an
 * order-system address it POSTs a JSON body built by customerOf and orderSystemBody, and
 * orderSystemResult reads the answer through jsonPathValue. Otherwise it sends a GET to the
 * catalogue service, and catalogueResult reads the answer as plain text. Both readers turn the
 * Unix-seconds date into text through firstTenDigits and dateText, and fall back to the options'
 * on-request text when no date can be read.
 */
#include "DeliveryDate.h"

#include "catalogue/CatalogueService.h"
#include "foundation/WebClient.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QTimeZone>

QString DeliveryDate::dateText(qint64 unixSeconds, const QLocale &locale)
{
    // The day is taken in UTC rather than local time, so the shown date does not depend on the
    // computer's time zone; the 86400 seconds are the added day, and date() drops the time of day.
    const QDateTime at = QDateTime::fromSecsSinceEpoch(unixSeconds + 86400, Qt::UTC);
    return locale.toString(at.date(), QLocale::ShortFormat);
}

std::optional<qint64> DeliveryDate::firstTenDigits(QStringView text)
{
    bool ok = false;
    // Only the first ten characters count, so a longer number is cut: "1234567890123" reads as
    // 1234567890. A shorter run such as "12345" still reads whole, while "12ab" or an empty view
    // fails and gives nullopt.
    const qint64 n = text.left(10).toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

QString DeliveryDate::catalogueResult(const WebResponse &response,
                                      const DeliveryDateOptions &options)
{
    // When no answer came at all (a transport error or status 0), the result is empty, so the
    // caller can tell it apart from the on-request text given for an answer that came but cannot
    // be used.
    if (!response.error.isEmpty() || response.status == 0)
        return {};
    // The status code, not its text: over HTTP/2 there is no "OK".
    if (response.status != 200)
        return options.onRequest;
    const QString text = QString::fromUtf8(response.body);
    // The body is searched as plain text and not parsed as JSON; the first occurrence of the key
    // is used.
    const qsizetype at = text.indexOf(QLatin1String("deliv_DATE"));
    if (at < 0)
        return options.onRequest;
    // The offset 13 skips the ten characters of the key and three more, so the value must start at
    // that fixed distance; digits that start elsewhere fail to read and give the on-request text.
    const auto n = firstTenDigits(QStringView(text).mid(at + 13, 10));
    return n ? dateText(*n, options.locale) : options.onRequest;
}

DeliveryDate::Customer DeliveryDate::customerOf(const QString &custNoText,
                                                const QString &editCountry)
{
    // A text that reads wholly as a number is kept as it stands, with the edit country: "12345"
    // gives {"12345", editCountry}.
    bool whole = false;
    custNoText.toLongLong(&whole);
    if (whole)
        return {custNoText, editCountry};
    // Otherwise the blank-separated parts decide. "DE 12345" gives customer "12345" and country
    // "DE", while "Acme 12345" keeps editCountry because "Acme" is not two characters long. An
    // empty or blank text gives no parts, and value(-1) then yields an empty customer.
    const QStringList parts = custNoText.split(u' ', Qt::SkipEmptyParts);
    Customer c{parts.value(parts.size() - 1), editCountry};
    if (parts.size() >= 2 && parts.at(parts.size() - 2).size() == 2)
        c.country = parts.at(parts.size() - 2);
    return c;
}

namespace {
QByteArray jsonString(const QString &s)
{
    // A one-element array gives the escaped string; its brackets are cut off.
    const QByteArray array = QJsonDocument(QJsonArray{s}).toJson(QJsonDocument::Compact);
    // The result keeps its quotes: for the input a"b the bytes are "a\"b", ready to stand as a
    // JSON value.
    return array.mid(1, array.size() - 2);
}
} // namespace

QByteArray DeliveryDate::orderSystemBody(const QString &id1, const QString &id2,
                                         const Customer &customer, const QString &quantity,
                                         const QString &material)
{
    // The body is assembled as text in a fixed member order rather than built as a JSON object.
    // Every string goes through jsonString, but quantity is inserted unquoted and unescaped, and
    // GetDeliveryDate lets only digits reach it.
    return "{\"Y_02VSI_EM_DELIVERYDATE_DATA\": {\"importparam\": {\"idcode2\": " + jsonString(id2) +
           ",\"idcode1\": " + jsonString(id1) + ",\"country\": " + jsonString(customer.country) +
           ",\"customer\": " + jsonString(customer.customer) +
           ",\"req_QTY\":" + quantity.toLatin1() +
           ",\"shop_MAPUSER\": \"\",\"material\": " + jsonString(material) + "}}}";
}

QString DeliveryDate::jsonPathValue(const QString &json, const QStringList &path)
{
    const QString trimmed = json.trimmed();
    if (trimmed.isEmpty() || path.isEmpty())
        return {};
    // Text that does not parse gives an empty object, so the first path step fails and the result
    // is empty, the same as for a missing member.
    QJsonValue current = QJsonDocument::fromJson(trimmed.toUtf8()).object();
    for (const QString &name : path) {
        // Every step needs an object that holds the name; an array or a scalar on the way ends the
        // walk with empty.
        if (!current.isObject() || !current.toObject().contains(name))
            return {};
        current = current.toObject().value(name);
    }
    if (current.isString())
        return jsonString(current.toString());
    if (current.isDouble()) {
        // Whole numbers as the digits they were written with.
        const double d = current.toDouble();
        // For example, 3.0 gives "3" and 12.5 gives "12.5"; other values use up to 17 significant
        // digits so that the double reads back the same.
        return d == double(qint64(d)) ? QString::number(qint64(d)) : QString::number(d, 'g', 17);
    }
    if (current.isBool())
        return current.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (current.isObject())
        return QString::fromUtf8(QJsonDocument(current.toObject()).toJson(QJsonDocument::Compact));
    if (current.isArray())
        return QString::fromUtf8(QJsonDocument(current.toArray()).toJson(QJsonDocument::Compact));
    // Only JSON null is left at this point.
    return QStringLiteral("null");
}

QString DeliveryDate::orderSystemResult(const WebResponse &response,
                                        const DeliveryDateOptions &options)
{
    // Here any non-200 status gives empty, unlike in catalogueResult; GetDeliveryDate turns that
    // empty result into the on-request text.
    if (!response.error.isEmpty() || response.status != 200)
        return {};
    const QString json = QString::fromUtf8(response.body);
    QString price;
    bool ok = false;
    const double net = jsonPathValue(json, {"outputparam", "net_PRICE"}).toDouble(&ok);
    if (ok && net != 0) {
        QString currency = jsonPathValue(json, {"outputparam", "currency"});
        // jsonPathValue returns the currency with its quotes, so one quote is taken off at each
        // end.
        if (currency.startsWith(u'"'))
            currency = currency.mid(1);
        if (currency.endsWith(u'"'))
            currency.chop(1);
        // To four decimal places first, as a currency amount is kept.
        const double amount = std::round(net * 10000.0) / 10000.0;
        // The two leading spaces separate the price from the date text it is appended to.
        price = QStringLiteral("  ") + options.locale.toCurrencyString(amount, currency);
    }
    const auto n = firstTenDigits(jsonPathValue(json, {"outputparam", "deliv_DATE"}));
    // Without a readable date, the result is the on-request text, a tab and the price, which may
    // be empty.
    if (!n)
        return options.onRequest + u'\t' + price;
    return dateText(*n, options.locale) + price;
}

bool DeliveryDateService::usesOrderSystem(const DeliveryDateRequest &request,
                                          const DeliveryDateOptions &options)
{
    // Every condition must hold. An order-system URL that is set but invalid, or a request with
    // forceDateOnly, sends the query down the catalogue path.
    return options.custNoVisible && !options.custNo.isEmpty() && !options.editCountry.isEmpty() &&
           !request.forceDateOnly && options.orderSystem.isValid() &&
           !options.orderSystem.isEmpty();
}

void DeliveryDateService::GetDeliveryDate(const DeliveryDateRequest &request,
                                          const DeliveryDateOptions &options,
                                          std::function<void(const QString &)> done)
{
    // When offline, done is called with empty before this method returns; a quantity that is not
    // all digits also calls done synchronously, with the on-request text.
    if (!options.online) {
        done({});
        return;
    }
    if (usesOrderSystem(request, options)) {
        const QString onRequest = options.onRequest;
        // The quantity stands bare in the body: only digits may go there.
        const bool digits = !request.quantity.isEmpty() &&
                            std::all_of(request.quantity.begin(), request.quantity.end(),
                                        [](QChar c) { return c >= u'0' && c <= u'9'; });
        // An empty quantity also fails this check, so no request is sent.
        if (!digits) {
            done(onRequest);
            return;
        }
        WebRequest post{"POST",
                        options.orderSystem,
                        {{"Content-Type", "application/json"}},
                        DeliveryDate::orderSystemBody(
                            request.id1, request.id2,
                            DeliveryDate::customerOf(options.custNo, options.editCountry),
                            request.quantity, request.partNo)};
        // options and done are copied or moved into the callback so that they outlive this call;
        // an empty reading is replaced by the on-request text here.
        m_service.client().sendAsync(post, [options, done = std::move(done)](const WebResponse &r) {
            const QString result = DeliveryDate::orderSystemResult(r, options);
            done(result.isEmpty() ? options.onRequest : result);
        });
        return;
    }
    // The catalogue path passes catalogueResult through unchanged, so done receives empty when no
    // answer came.
    m_service.client().sendAsync(
        {"GET",
         m_service.deliveryDateUrl(request.partNo, request.quantity, request.id1, request.id2),
         {},
         {}},
        [options, done = std::move(done)](const WebResponse &r) {
            done(DeliveryDate::catalogueResult(r, options));
        });
}
