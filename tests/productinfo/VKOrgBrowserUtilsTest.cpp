/*
 * Pins down the configurator helpers end to end: the parameter XML sent to the maker's
 * configurator, the form encoding of its POST, how the answer is decoded and read, the part number
 * in a material answer, the stored window placement, and the navigation and PDF rules of the
 * embedded browser. Most tests are case tables run through one free function. Each failure streams
 * the case name or input, so the failing row can be found. Output that a remote side parses is
 * compared byte for byte, so any change to spacing, line ends or escaping fails here.
 */
#include "productinfo/VKOrgBrowserUtils.h"

#include "catalogue/CatalogueService.h"
#include "shell/SettingsStore.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace VKOrgBrowser;

TEST(ConfiguratorParameters, TemplateFilledWithEscapedValuesByteForByte)
{
    Parameters p;
    p.productId = QStringLiteral("8000001");
    p.idCode1 = QStringLiteral("KM1</IDCODE1><IDCODE1>x");
    p.idCode2 = QStringLiteral("A&B \u20ac\u4e2d");
    p.urlBase = QStringLiteral("/cat/en_nl/");
    p.language = QStringLiteral("en");
    p.country = QStringLiteral("nl\" HOOKURL=\"evil");
    p.callerId = QStringLiteral("BSK");
    p.hookUrl = QStringLiteral("http://localhost:4711/00ff");
    // The inputs pin each escape. Inside elements < and > become entities and & becomes &amp;.
    // Inside an attribute a double quote becomes &quot;, so COUNTRY cannot gain a second
    // attribute. The euro sign stays literal while U+4E2D is written as &#20013;. NEWWND, VISIBLE,
    // HOOKTARGET and the empty VKORG come from the template itself. Lines end in CRLF with
    // two-space indents, and there is no line break after the last tag.
    const QString expected =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
                       "<Parameters>\r\n"
                       "  <Product>\r\n"
                       "    <Property Name=\"PRODUCTID\" Value=\"8000001\"/>\r\n"
                       "    <IDCODE1>KM1&lt;/IDCODE1&gt;&lt;IDCODE1&gt;x</IDCODE1>\r\n"
                       "    <IDCODE2>A&amp;B \u20ac&#20013;</IDCODE2>\r\n"
                       "  </Product>\r\n"
                       "  <UserInterface>\r\n"
                       "    <Property Name=\"Qarto_URL_BASE\" Value=\"/cat/en_nl/\"/>\r\n"
                       "    <Property Name=\"LANGUAGE\" Value=\"en\"/>\r\n"
                       "    <Property Name=\"NEWWND\" Value=\"T\"/>\r\n"
                       "  </UserInterface>\r\n"
                       "  <Price>\r\n"
                       "    <Property Name=\"COUNTRY\" Value=\"nl&quot; HOOKURL=&quot;evil\"/>\r\n"
                       "    <Property Name=\"VKORG\" Value=\"\"/>\r\n"
                       "  </Price>\r\n"
                       "  <Modi>\r\n"
                       "    <Property Name=\"VISIBLE\" Value=\"T\"/>\r\n"
                       "  </Modi>\r\n"
                       "  <Return>\r\n"
                       "    <Property Name=\"CALLER_ID\" Value=\"BSK\"/>\r\n"
                       "    <Property Name=\"HOOKURL\" Value=\"http://localhost:4711/00ff\"/>\r\n"
                       "    <Property Name=\"HOOKTARGET\" Value=\"_self\"/>\r\n"
                       "  </Return>\r\n"
                       "</Parameters>");
    const QString xml = BuildParametersXml(p);
    EXPECT_EQ(xml.toStdString(), expected.toStdString());
    // What went in comes back out of the XML unchanged.
    const Result back = readResult(xml);
    EXPECT_EQ(back.idCode1, p.idCode1);
    EXPECT_EQ(back.idCode2, p.idCode2);
}

TEST(ConfiguratorParameters, LanguagePiecesFromThePortalLanguage)
{
    struct Case {
        const char *portal, *L, *language, *country;
    };
    for (const Case &c :
         {Case{"nl_nl", "en_nl", "en", "nl"}, Case{"en-us_us", "en-ca_ca", "en", "ca"},
          Case{"en-gb_gb", "en-gb_gb", "en", "gb"}, Case{"de_de", "de_de", "de", "de"}}) {
        // Traced for the first row: "nl_nl" gives L "en_nl", urlBase "/cat/en_nl/", language "en"
        // and country "nl". "en-us_us" maps to "en-ca_ca", so L need not equal the portal code. In
        // every row, language is L before its first '-' or '_', and country is L after the '_'.
        const Language l = configuratorLanguage(QString::fromLatin1(c.portal));
        EXPECT_EQ(l.L, QLatin1String(c.L)) << c.portal;
        EXPECT_EQ(l.urlBase, u"/cat/" + QLatin1String(c.L) + u'/') << c.portal;
        EXPECT_EQ(l.language, QLatin1String(c.language)) << c.portal;
        EXPECT_EQ(l.country, QLatin1String(c.country)) << c.portal;
    }
}

TEST(ConfiguratorPost, FormEncodingOverTheCodePage)
{
    struct Case {
        QString text;
        QByteArray encoded;
    };
    const Case cases[] = {
        {QStringLiteral("AZaz09!$'()*-.@_"), "AZaz09!$'()*-.@_"},
        {QStringLiteral("a b"), "a+b"},
        {QStringLiteral("<x=\"1\"/>\r\n&+%~"), "%3cx%3d%221%22%2f%3e%0d%0a%26%2b%25%7e"},
        {QStringLiteral("\u00e4\u20ac"), "%e4%80"}, // one byte each in the code page
    };
    // Letters, digits and the marks in the first row pass through unchanged. A space becomes '+',
    // and every other byte becomes '%' plus two lowercase hex digits, so '<' gives %3c and CR LF
    // gives %0d%0a.
    for (const Case &c : cases)
        EXPECT_EQ(HttpEncodeAnsi(c.text), c.encoded) << c.text.toStdString();
    // postBody sends the encoded XML as the single form field xmlParam.
    EXPECT_EQ(postBody(QStringLiteral("<a b>")), "xmlParam=%3ca+b%3e");
}

TEST(ConfiguratorResult, PostedTextDecodedAndUnwrapped)
{
    struct Case {
        const char *name;
        QByteArray posted;
        QString text; // after DecodePostedText and StripXmlParamPrefix
    };
    const Case cases[] = {
        {"form field", "xmlParam=%3CA+x%3D%221%22%2F%3E", QStringLiteral("<A x=\"1\"/>")},
        {"double encoded", "xmlParam=%253CA%253E%2526amp%253B%253C%252FA%253E",
         QStringLiteral("<A>&amp;</A>")},
        {"%25 later stays once", "xmlParam=%3CA%3E%2541%3C%2FA%3E", QStringLiteral("<A>%41</A>")},
        {"UTF-8 bytes", "xmlParam=%3CA%3E%C3%A4%E2%82%AC%3C%2FA%3E",
         QStringLiteral("<A>\u00e4\u20ac</A>")},
        {"bad escapes stay", "xmlParam=%3CA%3E%zz%4%3C%2FA%3E", QStringLiteral("<A>%zz%4</A>")},
        {"contentxml with declaration",
         "a=1&contentxml=x&contentxml=%3C%3Fxml+version%3D%221.0%22%3F%3E%3CB%2F%3E",
         QStringLiteral("<?xml version=\"1.0\"?><B/>")},
        {"contentxml", "a=1&contentxml=%3CB%2F%3E", QStringLiteral("<B/>")},
        {"plain", "%3CB%2F%3E", QStringLiteral("<B/>")},
        {"empty", "", QString()},
    };
    // The double-encoded row is decoded twice to reach <A>&amp;</A>. The row whose %25 follows
    // already decoded markup is decoded only once, leaving %41 as text. Escapes give UTF-8 bytes,
    // and malformed ones such as %zz or a cut-off %4 stay literal. With two contentxml fields, the
    // later one is kept, not x. Input without a field name passes through, and empty input gives
    // an empty string.
    for (const Case &c : cases)
        EXPECT_EQ(StripXmlParamPrefix(DecodePostedText(c.posted)).toStdString(),
                  c.text.toStdString())
            << c.name;
}

TEST(ConfiguratorResult, ValuesFromBothAnswerForms)
{
    struct Case {
        const char *name;
        const char *xml;
        Result expected;
    };
    // Two answer shapes are read. In Parameters, the product id is the PRODUCTID property and
    // other Property elements are skipped. In Items, MatNo is the product id and OrderCode_01/02
    // are the codes; Order_ID becomes idCode1 only when OrderCode_01 is absent. Malformed or empty
    // XML gives an all-empty Result.
    const Case cases[] = {
        {"parameters",
         "<Parameters><Product><Property Name=\"X\" Value=\"1\"/><Property Name=\"PRODUCTID\" "
         "Value=\"8000001\"/><IDCODE1>KM1</IDCODE1><IDCODE2>AB</IDCODE2></Product></Parameters>",
         {"8000001", "KM1", "AB"}},
        {"items",
         "<Items><Item_Kavro><MatNo>8000002</MatNo><SAP_Configuration><OrderCode_01>KM2</"
         "OrderCode_01><OrderCode_02>CD</OrderCode_02></SAP_Configuration><External_Configuration>"
         "<Order_ID>ignored</Order_ID></External_Configuration></Item_Kavro></Items>",
         {"8000002", "KM2", "CD"}},
        {"items without OrderCode_01",
         "<Items><Item_Kavro><MatNo>8000003</MatNo><External_Configuration><Order_ID>OID7</"
         "Order_ID></External_Configuration></Item_Kavro></Items>",
         {"8000003", "OID7", ""}},
        {"parameters without product id",
         "<Parameters><Product><IDCODE1>KM4</IDCODE1><IDCODE2>EF</IDCODE2></Product></Parameters>",
         {"", "KM4", "EF"}},
        {"not XML", "<Parameters><Product>", {}},
        {"empty", "", {}},
    };
    for (const Case &c : cases) {
        const Result r = readResult(QString::fromUtf8(c.xml));
        EXPECT_EQ(r.productId, c.expected.productId) << c.name;
        EXPECT_EQ(r.idCode1, c.expected.idCode1) << c.name;
        EXPECT_EQ(r.idCode2, c.expected.idCode2) << c.name;
    }
}

TEST(ConfiguratorResult, PartNumberOfTheMaterialAnswer)
{
    struct Case {
        const char *answer, *partNo;
    };
    // Leading zeros go but one digit stays, so 0008000001 gives 8000001 and 0000 gives 0. Only the
    // first Optimal counts. An answer without one gives an empty part number.
    for (const Case &c : {Case{"<Materials><Optimal>0008000001</Optimal></Materials>", "8000001"},
                          Case{"<Optimal>0000</Optimal>", "0"},
                          Case{"<a><Optimal>12</Optimal><Optimal>13</Optimal></a>", "12"},
                          Case{"<Message>ERROR</Message>", ""}, Case{"", ""}})
        EXPECT_EQ(CatalogueService::optimalPartNo(QString::fromLatin1(c.answer)),
                  QLatin1String(c.partNo))
            << c.answer;
}

TEST(ConfiguratorWindowPlacement, StoredRoundTripAndTopLimit)
{
    QTemporaryDir dir;
    SettingsStore store(dir.filePath(QStringLiteral("settings")));
    // The store sits in a fresh temporary folder, so load finds nothing, and limitTop then creates
    // no keys.
    EXPECT_FALSE(Placement::load(store)) << "nothing stored: centred";
    Placement::limitTop(store);
    EXPECT_FALSE(store.ValueExists(QStringLiteral("VKOrgBrowser_MainFForm_wpNorPoT")));

    // Worked through: the rect (100,750)-(899,1349) is stored with wpNorPoR 900, one past
    // QRect::right(), and load rebuilds the same rect from it.
    Placement::save(store, QRect(QPoint(100, 750), QPoint(899, 1349)));
    EXPECT_EQ(store.ReadString(QStringLiteral("VKOrgBrowser_MainFForm_wpLen"), {}), u"44");
    EXPECT_EQ(store.ReadString(QStringLiteral("VKOrgBrowser_MainFForm_wpShowCmd"), {}), u"1");
    EXPECT_EQ(store.ReadInteger(QStringLiteral("VKOrgBrowser_MainFForm_wpNorPoR"), 0), 900);
    EXPECT_EQ(Placement::load(store), QRect(QPoint(100, 750), QPoint(899, 1349)));
    // limitTop lowers the stored top from 750 to 600 and keeps the bottom at 1349, so the window
    // gets taller rather than moving.
    Placement::limitTop(store);
    EXPECT_EQ(Placement::load(store), QRect(QPoint(100, 600), QPoint(899, 1349)));

    // A non-numeric wpLen alone makes load report nothing, though the edge keys are intact.
    store.WriteString(QStringLiteral("VKOrgBrowser_MainFForm_wpLen"), QStringLiteral("x"));
    EXPECT_FALSE(Placement::load(store)) << "a length that is not a number: centred";
}

TEST(ConfiguratorNavigation, OnlyTheMakersPagesLoadInsideAndOnlyOurResultAddress)
{
    const QUrl ours(QStringLiteral("http://localhost:4711/0123456789abcdef0123456789abcdef"));
    NavigationRules rules;
    rules.makerHosts = {QStringLiteral("www.kavro.com"), QStringLiteral("127.0.0.1")};
    rules.isCallback = [&](const QUrl &u) { return u == ours; };
    using N = Navigation;
    struct Case {
        const char *url;
        bool mainFrame;
        N expected;
    };
    const Case cases[] = {
        {"https://www.kavro.com/cfp/KavroCSL/KavroCSL", true, N::Load},
        {"https://WWW.KAVRO.COM/x", true, N::Load},
        {"http://127.0.0.1:5000/cfp/page", true, N::Load},
        {"http://localhost:4711/0123456789abcdef0123456789abcdef", true, N::Load},
        {"http://localhost:4711/other", true, N::Cancel},
        {"http://localhost:631/admin", true, N::Cancel},
        // Every other address of this computer or its link, in either family and any spelling.
        {"http://[::1]:631/", true, N::Cancel},
        {"http://[0:0:0:0:0:0:0:1]:631/", true, N::Cancel},
        {"http://127.0.0.2:631/", true, N::Cancel},
        // (Short and numeric spellings of 127.0.0.2: 127.0.0.1 is the maker's host here.)
        {"http://127.2:631/", true, N::Cancel},
        {"http://2130706434:631/", true, N::Cancel},
        {"http://0.0.0.0:631/", true, N::Cancel},
        {"http://[::]:631/", true, N::Cancel},
        {"http://[::ffff:127.0.0.1]:631/", true, N::Cancel},
        {"http://169.254.169.254/latest/", true, N::Cancel},
        {"http://[fe80::1]/", true, N::Cancel},
        {"http://[::1]:631/", false, N::Cancel},
        {"https://www.kavro.com/cfp/onloadclose.html", true, N::CloseNoResult},
        {"https://www.example.org/help", true, N::OpenOutside},
        {"https://www.kavro.com.evil.example/", true, N::OpenOutside},
        {"https://www.example.org/tracker", false, N::Cancel},
        {"file:///etc/passwd", true, N::Cancel},
        {"javascript:alert(1)", true, N::Cancel},
        {"about:blank", false, N::Load},
        {"about:blank", true, N::Cancel},
    };
    for (const Case &c : cases)
        EXPECT_EQ(decideNavigation(rules, QUrl(QString::fromLatin1(c.url)), c.mainFrame),
                  c.expected)
            << c.url << (c.mainFrame ? " (page)" : " (frame)");
}

TEST(ConfiguratorNavigation, PdfOfANewWindowCheckedBeforeItIsOpened)
{
    EXPECT_TRUE(isPdfAddress(QUrl(QStringLiteral("https://www.kavro.com/doc/sheet.pdf"))));
    // Only a lowercase .pdf extension counts.
    EXPECT_FALSE(isPdfAddress(QUrl(QStringLiteral("https://www.kavro.com/doc/sheet.PDF"))));
    EXPECT_FALSE(isPdfAddress(QUrl(QStringLiteral("https://www.kavro.com/doc/sheet.html"))));
    struct Case {
        const char *name;
        int status;
        QByteArray body;
        bool accepted;
    };
    // Only status 200 with a body that begins with %PDF- and fits the limit passed (here 64 bytes)
    // is accepted. The last row is 105 bytes, and a marker inside HTML does not lead the body.
    const Case cases[] = {
        {"document", 200, "%PDF-1.7\n...", true},
        {"error page", 404, "%PDF-1.7", false},
        {"HTML instead", 200, "<html>%PDF-</html>", false},
        {"empty", 200, "", false},
        {"too large", 200, "%PDF-" + QByteArray(100, 'x'), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(checkedPdf(c.status, c.body, 64).has_value(), c.accepted) << c.name;
}

TEST(ConfiguratorPost, PageForTheUsersBrowserCarriesTheEscapedParameters)
{
    const QString xml = QStringLiteral("<P a=\"1\">x&amp;\"'</P>\r\n<Q/>");
    // The action keeps the query with its & written as &amp;. The XML goes into the xmlParam value
    // with <, >, & and double quotes escaped and CR LF as &#13;&#10;. The apostrophe stays because
    // the value is delimited by double quotes.
    const QString page = QString::fromUtf8(autoSubmitPage(
        QUrl(QStringLiteral("https://www.kavro.com/cfp/KavroCSL/KavroCSL?a=1&b=2")), xml));
    EXPECT_TRUE(
        page.contains(u"action=\"https://www.kavro.com/cfp/KavroCSL/KavroCSL?a=1&amp;b=2\""));
    EXPECT_TRUE(page.contains(u"name=\"xmlParam\" value=\"&lt;P a=&quot;1&quot;&gt;x&amp;amp;"
                              u"&quot;'&lt;/P&gt;&#13;&#10;&lt;Q/&gt;\""))
        << page.toStdString();
    EXPECT_TRUE(page.contains(u"accept-charset=\"windows-1252\""));
}
