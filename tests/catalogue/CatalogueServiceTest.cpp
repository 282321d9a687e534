/*
 * Checks that CatalogueService builds each request URL exactly, escapes the codes it puts into the
 * material information body, and reads the answers WebStandIn serves. The URL cases run against a
 * fixed protocol prefix and compare the fully encoded URLs. The fetch tests point one WebClient
 * and the service at the WebStandIn's base address, read each answer through an XmlAnswer path,
 * and then check the recorded requests for their User-Agent, method and content type.
 */
#include "catalogue/CatalogueService.h"

#include "foundation/XmlAnswer.h"
#include "productinfo/LinkBuilder.h"
#include "support/WebStandIn.h"

#include <functional>
#include <gtest/gtest.h>

namespace {
// Fills a CatalogueServiceConfig from the given protocol and fixed codes. The expected URLs below
// show where each code ends up: the second goes into the cad parameter query, the fourth into the
// delivery date query, and the last into the xL and lang parameters.
CatalogueServiceConfig config(const QString &protocol)
{
    return {protocol,
            QStringLiteral("DiruvQAZX"),
            QStringLiteral("ZAVIVOD"),
            QStringLiteral("DiruvENGB"),
            QStringLiteral("en-gb_gb"),
            QStringLiteral("engb")};
}

// One row of the parameterized URL test. Its name becomes the gtest parameter name through the
// lambda at the end of the instantiation, so each name must be unique and a valid test name.
struct UrlCase {
    const char *name;
    // Takes the service by const reference, so every case can call only const URL builders.
    std::function<QUrl(const CatalogueService &)> build;
    const char *expected; // after the base address
};

class CatalogueUrlTest : public ::testing::TestWithParam<UrlCase> {};

TEST_P(CatalogueUrlTest, BuildsTheRequestForm)
{
    WebClient client;
    // The prefix ends with a slash and every expected tail starts without one, so the builders
    // must append their path directly after the protocol.
    const CatalogueService service(client, config(QStringLiteral("https://www.kavro.com/")));
    // FullyEncoded makes the comparison see the percent escapes themselves; for example, the space
    // in "QL 5&x=1" must appear as %20.
    EXPECT_EQ(GetParam().build(service).toString(QUrl::FullyEncoded),
              u"https://www.kavro.com/" + QString::fromUtf8(GetParam().expected));
}

// Every value is percent-encoded, so a typed "&" or "=" cannot add or change a key.
INSTANTIATE_TEST_SUITE_P(
    Requests, CatalogueUrlTest,
    ::testing::Values(
        UrlCase{"ProductKey",
                [](auto &s) { return s.productKeyUrl(QStringLiteral("7K3M9PQX2TD")); },
                "spc/de_de/spare-parts-catalogue-backend/v1/partsLegacyXml?item1=7K3M9PQX2TD"},
        UrlCase{"OrderId", [](auto &s) { return s.orderIdUrl(QStringLiteral("C4711-2")); },
                "cat/de_de/xqarto.asp?xR=Qarto3DatOrderId&orderId=C4711-2"},
        UrlCase{"MaterialInformation", [](auto &s) { return s.materialInformationUrl(); },
                "cfp/KavroMIS/KavroMIS"},
        UrlCase{"CadParameters",
                [](auto &s) {
                    // Traced: "QL 5&x=1" becomes QL%205%26x%3D1 and "A/B\"" becomes A%2FB%22, so
                    // neither the "&" nor the "=" can start a new key.
                    return s.cadParametersUrl(QStringLiteral("QL 5&x=1"), QStringLiteral("A/B\""),
                                              QStringLiteral("1000001"));
                },
                "cat/xqarto/xqarto.asp?xR=Qarto3WebCadenasV2&xU=ZAVIVOD&xP=ZAVIVOD"
                "&IDCODE1=QL%205%26x%3D1&IDCODE2=A%2FB%22&PartNo=1000001&XMLOnly=X"},
        UrlCase{"DeliveryDate",
                [](auto &s) {
                    // Empty codes still produce the IDCODE1List= and IDCODE2List= keys, with empty
                    // values.
                    return s.deliveryDateUrl(QStringLiteral("1000001"), QStringLiteral("2"), {},
                                             {});
                },
                "cat/xqarto/xQarto.asp?xR=Qarto3DatDeliveryDateV1&xU=DiruvENGB&xP=DiruvENGB&xL=engb"
                "&PartNoList=1000001&QuantityList=2&IDCODE1List=&IDCODE2List="},
        UrlCase{"TopFeatures", [](auto &s) { return s.topFeaturesUrl(QStringLiteral("1000001")); },
                "cat/en-gb_gb/Qarto3DatTopFeatures.asp?lang=en-gb_gb&parts=1000001"},
        UrlCase{
            "DocumentList", [](auto &s) { return s.documentListUrl(QStringLiteral("1\"x")); },
            "cat/en-gb_gb/Qarto3DatPartInfo.asp?xml=%3Cquery%3E%3Cdefaults%20PD%3D%22X%22%20%2F%3E"
            "%3Cparts%3E%3Cpart%20no%3D%221%26quot%3Bx%22%2F%3E%3C%2Fparts%3E%3C%2Fquery%3E&lang="
            "engb"},
        UrlCase{"Accessories", [](auto &s) { return s.accessoriesUrl(QStringLiteral("1000001")); },
                "cat/xqarto/xQarto.asp?xR=Qarto3DatAccessoriesV1&xU=DiruvQAZX&xP=DiruvQAZX&xL=engb"
                "&PartNo=1000001&format=X"}),
    [](const auto &info) { return std::string(info.param.name); });

// With true, the body also requests the Ordercode value. All five XML specials in both parts are
// escaped, so "QL<5>&" becomes QL&lt;5&gt;&amp;.
TEST(CatalogueServiceTest, MaterialInformationBodyEscapesTheCodes)
{
    EXPECT_EQ(
        CatalogueService::materialInformationBody(QStringLiteral("QL<5>&"), QStringLiteral("A\"'"),
                                                  true),
        QByteArray("<Envelope><Request><Value>Materials</Value><Value>Characteristics</Value>"
                   "<Value>Ordercode</Value></Request><Data><Ordercode><Part1>QL&lt;5&gt;&amp;"
                   "</Part1><Part2>A&quot;&apos;</Part2></Ordercode></Data><Message/></Envelope>"));
    // With false, the request list leaves out the Ordercode value.
    EXPECT_FALSE(
        CatalogueService::materialInformationBody({}, {}, false).contains("Ordercode</Value>"));
}

// The stand-in serves every request form the program sends; the reader paths are the program's.
TEST(CatalogueServiceTest, StandInAnswersEveryRequestForm)
{
    // The server must start before baseAddress is used; ASSERT ends the test here otherwise.
    WebStandIn standIn;
    ASSERT_TRUE(standIn.start());
    WebClient client;
    // Set once on the client; the loop at the end checks that every recorded request carried it.
    client.setUserAgent("OrvantaTest/1.0");
    CatalogueService service(client, config(standIn.baseAddress()));
    // Common path prefix shared by most of the reads below.
    const QString doc =
        QStringLiteral("/xQarto:Document/xQarto:ApplicationParameter/xQartoDocument/");

    // Pairs a request URL with the XmlAnswer path to read from its answer and the value expected
    // there.
    struct Read {
        QUrl url;
        QString path;
        QString expected;
    };
    const QList<Read> reads{
        {service.cadParametersUrl(QStringLiteral("QL5-M-0,5"), QStringLiteral("A7B"),
                                  QStringLiteral("2000002")),
         doc + u"CADParameters", QStringLiteral("{NB=5}")},
        {service.cadParametersUrl({}, {}, QStringLiteral("2000002")), doc + u"PartNo/@Value",
         QStringLiteral("2000002")},
        {service.topFeaturesUrl(QStringLiteral("1000001")),
         QStringLiteral("topFeatures/p/n/f[@no=\"3\"]/v"), QStringLiteral("1 - 10 bar")},
        {service.documentListUrl(QStringLiteral("1000001")),
         QStringLiteral("/xQarto:Document/response/parts/part/docs/doc[@lngid=\"de\"]/@name"),
         QStringLiteral("docs/1000001_de.pdf")},
        {service.accessoriesUrl(QStringLiteral("1000001")), doc + u"g/g/p/pn",
         QStringLiteral("2000002")},
        {service.orderIdUrl(QStringLiteral("C4711")), doc + u"PartNo/@Value",
         QStringLiteral("1000001")},
    };
    // A missing answer fails at once with the URL attached, before the optional is dereferenced.
    for (const Read &r : reads) {
        const std::optional<QString> text = service.fetchText(r.url);
        ASSERT_TRUE(text) << qPrintable(r.url.toString());
        EXPECT_EQ(XmlAnswer(*text).value(r.path), r.expected) << qPrintable(r.url.toString());
    }

    // Uses the client directly rather than fetchText, so that the status text and the raw body can
    // both be checked.
    const WebResponse date =
        client.get(service.deliveryDateUrl(QStringLiteral("1000001"), QStringLiteral("1"), {}, {}));
    EXPECT_EQ(date.statusText, "OK");
    const qsizetype at = date.body.indexOf("deliv_DATE");
    // The offset 13 skips the 10 characters of "deliv_DATE" and three more bytes before the
    // 10-digit value. If the marker is missing, indexOf gives -1, mid starts at 12, and the
    // comparison fails.
    EXPECT_EQ(date.body.mid(at + 13, 10), "1626912000");

    // Builds picture links from the service's configured protocol, so they point at WebStandIn as
    // well.
    const auto picture = [&](LinkBuilder::PictureFolder folder, const QString &id) {
        return QUrl(LinkBuilder::PictureLink(service.config().Protocol, folder, id));
    };
    // A PNG file begins with the bytes 0x89 'P' 'N' 'G'.
    EXPECT_EQ(client.get(picture(LinkBuilder::PictureFolder::SI1, QStringLiteral("P1000001")))
                  .body.left(4),
              "\x89PNG");
    // fetchText gives no text for an id that WebStandIn does not serve.
    EXPECT_FALSE(
        service.fetchText(picture(LinkBuilder::PictureFolder::SYM, QStringLiteral("none"))));

    // Every request carried the User-Agent.
    for (const RecordedRequest &r : standIn.requests())
        EXPECT_EQ(r.header("user-agent"), "OrvantaTest/1.0") << r.target.constData();
}

TEST(CatalogueServiceTest, TheMaterialAnswerIsReadWhateverItsStatus)
{
    WebStandIn standIn;
    ASSERT_TRUE(standIn.start());
    // Every path under /cfp/ answers 404 with an XML body.
    standIn.setRoute("/cfp/", [](const RecordedRequest &) {
        return StandInAnswer{404, "Not Found", "text/xml", "<Message>ERROR</Message>"};
    });
    WebClient client;
    CatalogueService service(client, config(standIn.baseAddress()));
    // postMaterialInformation still returns that body, so its callers must judge the answer by its
    // text rather than by its status.
    EXPECT_EQ(service.postMaterialInformation(QStringLiteral("QL5"), QStringLiteral("A")),
              QStringLiteral("<Message>ERROR</Message>"));
    // Exactly one request was sent, so the failed post is not retried.
    ASSERT_EQ(standIn.requests().size(), 1);
    EXPECT_EQ(standIn.requests()[0].method, "POST");
    EXPECT_EQ(standIn.requests()[0].header("Content-Type"), "text/xml");
}
} // namespace
