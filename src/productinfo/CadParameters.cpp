/*
 * Talks to the CAD-parameter service and turns its answers into text for the interface. ask()
 * sends one asynchronous GET and passes the parsed answer, or nothing, to its callback. read()
 * does the parsing and takes five nodes under one fixed document path. IsNPC_and_Checked() first
 * checks the part against the PARTNO_NPC list and only then asks leniently whether the
 * configuration is confirmed. configureCaption() and checkMessage() only format the codes they are
 * given.
 */
#include "CadParameters.h"

#include "catalogue/CatalogueService.h"
#include "catalogue/ProductLookup.h"
#include "foundation/WebClient.h"
#include "foundation/XmlAnswer.h"

std::optional<CadAnswer> CadParameters::read(const QString &xml, bool lenient)
{
    const XmlAnswer answer(xml);
    const QString base =
        QStringLiteral("/xQarto:Document/xQarto:ApplicationParameter/xQartoDocument/");
    // Takes the first value at the path. In lenient mode a missing node gives an empty string;
    // otherwise it gives nothing, and read() then fails as a whole.
    const auto node = [&](const char *path) -> std::optional<QString> {
        const QStringList v = answer.values(base + QString::fromLatin1(path));
        if (v.isEmpty())
            return lenient ? std::optional<QString>(QString()) : std::nullopt;
        return v.front();
    };
    const auto parameters = node("CADParameters");
    const auto configured = node("CADIsConfigured");
    const auto partNo = node("PartNo/@Value");
    const auto id1 = node("IDCODE1");
    const auto id2 = node("IDCODE2");
    if (!parameters || !configured || !partNo || !id1 || !id2)
        return std::nullopt;
    // Only the ID codes have "&#x22;" turned into a quote. The part number is trimmed, and the
    // parameters and the configured flag pass as read.
    const auto quotes = [](QString s) {
        return s.replace(QLatin1String("&#x22;"), QLatin1String("\""));
    };
    return CadAnswer{*parameters, *configured, partNo->trimmed(), quotes(*id1), quotes(*id2)};
}

QString CadParameters::configureCaption(const QString &textConfigure, const QString &id1,
                                        const QString &id2, bool id2Visible,
                                        const QString &typeCodeShown)
{
    // The second code is shown only when it is both visible and not empty, as in "<text> A|B". If
    // ID code 1 parses as an integer, for example "12345", the shown type code takes its place.
    if (id2Visible && !id2.isEmpty())
        return textConfigure + u' ' + id1 + u'|' + id2;
    bool number = false;
    id1.toLongLong(&number);
    return textConfigure + u' ' + (number ? typeCodeShown : id1);
}

std::optional<CadParameters::CheckMessage>
CadParameters::checkMessage(const QString &oldPartNo, const QString &oldId1, const QString &oldId2,
                            const QString &newPartNo, const QString &newId1, const QString &newId2)
{
    const QString cross = QStringLiteral("\u2716 ");
    const QString tick = QStringLiteral("\u2714 ");
    // A different part number takes priority and sets partNoColumn, with old and new each on one
    // line. Changed codes alone give a box captioned by the type column, with part numbers and
    // codes on separate lines and a blank line between old and new. If nothing changed, no box is
    // shown.
    if (newPartNo != oldPartNo)
        return CheckMessage{true, cross + oldPartNo + QStringLiteral(" - ") + oldId1 +
                                      QStringLiteral("  ") + oldId2 + u'\n' + tick + newPartNo +
                                      QStringLiteral(" - ") + newId1 + QStringLiteral("  ") +
                                      newId2};
    if (newId1 != oldId1 || newId2 != oldId2)
        return CheckMessage{false, cross + oldPartNo + u'\n' + oldId1 + QStringLiteral("  ") +
                                       oldId2 + QStringLiteral("\n\n") + tick + newPartNo + u'\n' +
                                       newId1 + QStringLiteral("  ") + newId2};
    return std::nullopt;
}

void CadParameterQuery::ask(const QString &partNo, const QString &id1, const QString &id2,
                            bool lenient,
                            std::function<void(const std::optional<CadAnswer> &)> done)
{
    // The callback is moved into the response handler together with lenient, so the caller need
    // not keep either alive.
    m_service.client().sendAsync({"GET", m_service.cadParametersUrl(id1, id2, partNo), {}, {}},
                                 [lenient, done = std::move(done)](const WebResponse &r) {
                                     // A transport error or any status other than 200 reaches done
                                     // as nothing. Otherwise the body is decoded as UTF-8 and
                                     // parsed.
                                     if (!r.error.isEmpty() || r.status != 200) {
                                         done(std::nullopt);
                                         return;
                                     }
                                     done(CadParameters::read(QString::fromUtf8(r.body), lenient));
                                 });
}

void CadParameterQuery::IsNPC_and_Checked(const ProductLookup &lookup, const QString &partNo,
                                          const QString &id1, std::function<void(bool)> done)
{
    // Without ID code 1, or when the part is not on the list, done is called at once and nothing
    // is sent.
    if (id1.isEmpty() || !lookup.contains(ProductLookup::List::PARTNO_NPC, partNo)) {
        done(false);
        return;
    }
    // ID code 2 is sent empty and the answer is read leniently. done gets true only if an answer
    // came back and its configured flag is not empty.
    ask(partNo, id1, {}, true, [done = std::move(done)](const std::optional<CadAnswer> &a) {
        done(a && !a->isConfigured.isEmpty());
    });
}
