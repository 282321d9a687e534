/*
 * Builds the catalogue web requests from the configuration and sends them through the shared
 * WebClient, either waiting or with a callback. build joins Protocol, a fixed path and
 * percent-encoded query pairs. The material-information request is instead a POST of a small XML
 * envelope. Answers pass one of two filters: usableText keeps only answers the client reports ok,
 * while materialText keeps any answer without a transport error and with a status, so error
 * statuses still reach the caller. Each asynchronous call applies the same filter inside its
 * callback.
 */
#include "CatalogueService.h"

#include "foundation/TextUtils.h"
#include "foundation/UrlUtils.h"
#include "foundation/XmlAnswer.h"

CatalogueService::CatalogueService(WebClient &client, CatalogueServiceConfig config)
    : m_client(client), m_config(std::move(config))
{
}

QUrl CatalogueService::build(QStringView path,
                             std::initializer_list<std::pair<const char *, QString>> query) const
{
    // Some paths already carry a query, such as "xqarto.asp?xR=Qarto3DatOrderId". For those the
    // first pair is joined with '&', giving "...?xR=Qarto3DatOrderId&orderId=<encoded>"; other
    // paths start with '?'.
    QString text = m_config.Protocol + path;
    QChar sep = path.contains(u'?') ? u'&' : u'?';
    for (const auto &[key, value] : query) {
        // Keys are fixed literals and go in as they are; only the value is encoded.
        text += sep + QLatin1String(key) + u'=' + UrlUtils::UrlEncode(value);
        sep = u'&';
    }
    // Everything outside the base address is encoded already; take it as it stands.
    return QUrl::fromEncoded(text.toUtf8(), QUrl::StrictMode);
}

QUrl CatalogueService::productKeyUrl(const QString &productKey) const
{
    return build(u"spc/de_de/spare-parts-catalogue-backend/v1/partsLegacyXml",
                 {{"item1", productKey}});
}

QUrl CatalogueService::orderIdUrl(const QString &orderId) const
{
    return build(u"cat/de_de/xqarto.asp?xR=Qarto3DatOrderId", {{"orderId", orderId}});
}

QUrl CatalogueService::materialInformationUrl() const
{
    return build(u"cfp/KavroMIS/KavroMIS", {});
}

QUrl CatalogueService::orderCodeUrl() const
{
    // An empty SecureProtocol falls back to Protocol. The path has no query, so build is not
    // needed.
    const QString base =
        m_config.SecureProtocol.isEmpty() ? m_config.Protocol : m_config.SecureProtocol;
    return QUrl::fromEncoded((base + u"cfp/KavroMIS/KavroMIS").toUtf8(), QUrl::StrictMode);
}

QByteArray CatalogueService::materialInformationBody(const QString &part1, const QString &part2,
                                                     bool withOrdercode)
{
    // The third Value element asks the service for the order code as well.
    const QString request =
        withOrdercode
            ? QStringLiteral(
                  "<Value>Materials</Value><Value>Characteristics</Value><Value>Ordercode</Value>")
            : QStringLiteral("<Value>Materials</Value><Value>Characteristics</Value>");
    // Both parts are XML-escaped, so characters such as '<' or '&' stay text inside Part1 and
    // Part2.
    const QString body = u"<Envelope><Request>" + request + u"</Request><Data><Ordercode><Part1>" +
                         xmlEscaped(part1) + u"</Part1><Part2>" + xmlEscaped(part2) +
                         u"</Part2></Ordercode></Data><Message/></Envelope>";
    return body.toUtf8();
}

QString CatalogueService::optimalPartNo(const QString &answer)
{
    // For "<r><Optimal>000123</Optimal></r>", the second piece after splitting on "Optimal>" is
    // "000123</". Removing "</" leaves "000123", and trimming gives "123".
    return TextUtils::TrimLeadingZeros(
        TextUtils::StrReplaceAll(TextUtils::GetToken(answer, u"Optimal>", 2), u"</", u""));
}

QUrl CatalogueService::cadParametersUrl(const QString &id1, const QString &id2,
                                        const QString &partNo) const
{
    // The same account value is sent as both xU and xP.
    return build(u"cat/xqarto/xqarto.asp?xR=Qarto3WebCadenasV2",
                 {{"xU", m_config.cadAccount},
                  {"xP", m_config.cadAccount},
                  {"IDCODE1", id1},
                  {"IDCODE2", id2},
                  {"PartNo", partNo},
                  {"XMLOnly", QStringLiteral("X")}});
}

QUrl CatalogueService::deliveryDateUrl(const QString &partNo, const QString &quantity,
                                       const QString &id1, const QString &id2) const
{
    return build(u"cat/xqarto/xQarto.asp?xR=Qarto3DatDeliveryDateV1",
                 {{"xU", m_config.deliveryGuestAccount},
                  {"xP", m_config.deliveryGuestAccount},
                  {"xL", m_config.LangxQarto},
                  {"PartNoList", partNo},
                  {"QuantityList", quantity},
                  {"IDCODE1List", id1},
                  {"IDCODE2List", id2}});
}

QUrl CatalogueService::topFeaturesUrl(const QString &partNo) const
{
    // The language is part of the path, which build does not encode, so it is encoded here.
    return build(
        QString(u"cat/" + UrlUtils::UrlEncode(m_config.LangPortal) + u"/Qarto3DatTopFeatures.asp"),
        {{"lang", m_config.LangPortal}, {"parts", partNo}});
}

QUrl CatalogueService::documentListUrl(const QString &partNo) const
{
    // The part number is escaped inside the XML, and build then percent-encodes the whole XML as
    // the "xml" value.
    const QString query = u"<query><defaults PD=\"X\" /><parts><part no=\"" + xmlEscaped(partNo) +
                          u"\"/></parts></query>";
    return build(
        QString(u"cat/" + UrlUtils::UrlEncode(m_config.LangPortal) + u"/Qarto3DatPartInfo.asp"),
        {{"xml", query}, {"lang", QStringLiteral("engb")}});
}

QUrl CatalogueService::accessoriesUrl(const QString &partNo) const
{
    return build(u"cat/xqarto/xQarto.asp?xR=Qarto3DatAccessoriesV1",
                 {{"xU", m_config.xQartoUser},
                  {"xP", m_config.xQartoUser},
                  {"xL", m_config.LangxQarto},
                  {"PartNo", partNo},
                  {"format", QStringLiteral("X")}});
}

std::optional<QString> CatalogueService::usableText(const WebResponse &r)
{
    // usable keeps only a 2xx status.
    if (!usable(r))
        return std::nullopt;
    return QString::fromUtf8(r.body);
}

std::optional<QString> CatalogueService::materialText(const WebResponse &r)
{
    // The service answers an unknown code with "ERROR" under an error status; that answer still
    // leads to the retries with the other decimal separator and the second field.
    if (!r.error.isEmpty() || r.status == 0)
        return std::nullopt;
    return QString::fromUtf8(r.body);
}

WebRequest CatalogueService::materialInformationRequest(const QString &part1, const QString &part2,
                                                        bool withOrdercode) const
{
    // The body is the UTF-8 envelope sent as "text/xml".
    return WebRequest{"POST",
                      materialInformationUrl(),
                      {{"Content-Type", "text/xml"}},
                      materialInformationBody(part1, part2, withOrdercode)};
}

std::optional<QString> CatalogueService::fetchText(const QUrl &url)
{
    // Blocks until the client returns the answer.
    return usableText(m_client.get(url));
}

std::optional<QString> CatalogueService::postMaterialInformation(const QString &part1,
                                                                 const QString &part2,
                                                                 bool withOrdercode)
{
    // Unlike fetchText, this keeps answers with an error status, as materialText decides.
    return materialText(m_client.send(materialInformationRequest(part1, part2, withOrdercode)));
}

void CatalogueService::fetchTextAsync(const QUrl &url, QObject *owner, TextDone done)
{
    // The owner travels with the request so the client can drop it when the owner is destroyed.
    WebRequest request{"GET", url, {}, {}};
    request.owner = owner;
    // done is moved into the callback, which filters the answer the same way as fetchText.
    m_client.sendAsync(request,
                       [done = std::move(done)](const WebResponse &r) { done(usableText(r)); });
}

void CatalogueService::postMaterialInformationAsync(const QString &part1, const QString &part2,
                                                    QObject *owner, TextDone done)
{
    // The asynchronous form always asks for the order code.
    WebRequest request = materialInformationRequest(part1, part2, true);
    request.owner = owner;
    m_client.sendAsync(request,
                       [done = std::move(done)](const WebResponse &r) { done(materialText(r)); });
}
