/*
 * Checks the address builders case by case against exact expected strings, for the old and the new
 * portal. The fixture fills a FakeLookup with a few part numbers, each with a type code and a
 * kind. It builds two language states, oldUk and newUk, through ukLanguage with false and with
 * true; Hosts supplies the host names. Each case has a name, a lambda that calls one builder, and
 * the address expected, so a failure names its case. A second test builds a SearchInput per row
 * for the product search. The last test checks on which days each country block counts as the new
 * portal.
 */
#include "productinfo/LinkBuilder.h"

#include "DetailFixtures.h"
#include "shell/PortalGeneration.h"

#include <functional>
#include <gtest/gtest.h>

using namespace LinkBuilder;

namespace {

// One table row: the name printed on failure, a lambda returning the built address, and the exact
// expected text; an empty text means that no address is built.
struct LinkCase {
    const char *name;
    std::function<QString()> build;
    const char *expected;
};

class LinkBuilderTest : public ::testing::Test {
protected:
    // Registers five parts with a type code and a kind. 1000 is also on the reliability data-sheet
    // list, and 6000 is only in brimo. The <X> in 3000's type code is filled by a shown stroke.
    LinkBuilderTest()
    {
        lookup.add(QStringLiteral("1000"), QStringLiteral("OV-10"), QString());
        lookup.add(QStringLiteral("2000"), QStringLiteral("VTQX-10"), QStringLiteral("F"));
        lookup.add(QStringLiteral("3000"), QStringLiteral("DSN-20-<X>-P"), QStringLiteral("X"));
        lookup.add(QStringLiteral("4000"), QStringLiteral("GRV-1"), QStringLiteral("Grelvo"));
        lookup.add(QStringLiteral("517384"), QStringLiteral("VALVE"), QStringLiteral("F"));
        lookup.lists[ProductLookup::List::RelDataSheet] = {QStringLiteral("1000")};
        lookup.brimo = {QStringLiteral("6000")};
    }

    // A product row with quantity 1 and the given ID codes.
    static Product product(const char *partNo, const char *id1 = "", const char *id2 = "")
    {
        Product p;
        p.partNo = QString::fromUtf8(partNo);
        p.id1 = QString::fromUtf8(id1);
        p.id2 = QString::fromUtf8(id2);
        p.quantity = QStringLiteral("1");
        return p;
    }
    // Gives the row the order id C1234567, which several builders use in place of the codes.
    static Product withOrderId(Product p)
    {
        p.orderId = QStringLiteral("C1234567");
        return p;
    }
    // Sets the stroke and marks it shown; the stroke cases need both.
    static Product withStroke(Product p, const char *stroke)
    {
        p.stroke = QString::fromUtf8(stroke);
        p.strokeShown = true;
        return p;
    }

    FakeLookup lookup;
    Hosts hosts;
    LanguageState oldUk = ukLanguage(false);
    LanguageState newUk = ukLanguage(true);
    // The language code passed as the target in most cases.
    const QString gb = QStringLiteral("en-gb_gb");
};

TEST_F(LinkBuilderTest, GoldenAddresses)
{
    // Returns only the link of the basket builder's result.
    const auto basket = [this](const LanguageState &l, const Product &p, BasketOptions o = {}) {
        return GetAdd2OnlineBasketLink(l, hosts, lookup, p, o).link;
    };
    // Three option sets: a decimal comma for strokes, a shown vistrel caption that takes the first
    // code's place, and olsChannel off, which moves the basket to another host.
    BasketOptions comma;
    comma.decimalSeparator = u',';
    BasketOptions vistrel;
    vistrel.vistrelVisible = true;
    vistrel.vistrelCaption = QStringLiteral("C7654321");
    BasketOptions qdr;
    qdr.olsChannel = false;

    // The table also fixes the encoding. Part numbers are percent-encoded (& as %26, = as %3D, a
    // blank as %20, # as %23). ID codes lose their blanks before encoding, so AB +1 becomes AB%2B1
    // and C D becomes CD. Spare-parts searches join the two codes with |. A part missing from the
    // lookup, or a tag without a page, gives an empty address.
    const std::vector<LinkCase> cases = {
        {"documentation old", [&] { return GetDocumentationLink(oldUk, hosts, "1000", gb, false); },
         "https://www.kavro.com/cat/en-gb_gb/Qarto3WebDocuments.asp?part=1000&CallerID=Orvanta"},
        {"documentation new", [&] { return GetDocumentationLink(newUk, hosts, "1000", gb, false); },
         "https://www.kavro.com/gb/en/a/1000/?autoShowCatPDF=true&CallerID=Orvanta"},
        {"documentation new takes its piece from the language given",
         [&] { return GetDocumentationLink(newUk, hosts, "1000", "de-de_at", false); },
         "https://www.kavro.com/at/de/a/1000/?autoShowCatPDF=true&CallerID=Orvanta"},
        {"documentation outdated",
         [&] { return GetDocumentationLink(newUk, hosts, "1000", gb, true); },
         "https://files.kavro.com/Public/PNEUMATIC/SOFTWARE_SERVICE/Documentation/1000.html"},
        {"documentation part number encoded",
         [&] { return GetDocumentationLink(oldUk, hosts, "10&x=1 #", gb, false); },
         "https://www.kavro.com/cat/en-gb_gb/Qarto3WebDocuments.asp?part=10%26x%3D1%20%23"
         "&CallerID=Orvanta"},
        {"manual old", [&] { return GetManualLink(oldUk, "1000", gb); },
         "https://www.kavro.com/net/en-gb_gb/SupportPortal/default.aspx?q=1000&tab=3"
         "&CallerID=Orvanta"},
        {"manual new", [&] { return GetManualLink(newUk, "1000", gb); },
         "https://www.kavro.com/gb/en/a/1000/?tab=SUPPORT_PORTAL&jumpToAnchor=true"
         "&supportPortalTab=technical_documentation&CallerID=Orvanta"},
        {"manual order id new", [&] { return GetManualLink(newUk, "1000", gb, "C12 34&"); },
         "https://www.kavro.com/gb/en/search/?text=C12%2034%26&CallerID=Orvanta"},
        {"manual order id old", [&] { return GetManualLink(oldUk, "1000", gb, "C1234567"); },
         "https://www.kavro.com/net/en-gb_gb/SupportPortal/default.aspx?q=C1234567&tab=3"
         "&CallerID=Orvanta"},
        {"data sheet old as PDF",
         [&] { return GetDatasheetLink(oldUk, hosts, "1000", "", gb, true, false, false); },
         "https://www.kavro.com/cat/en-gb_gb/Qarto3WebDataSheet.asp?part=1000&pdf=true"
         "&CallerID=Orvanta"},
        {"data sheet new ignores PDF",
         [&] { return GetDatasheetLink(newUk, hosts, "1000", "", gb, true, false, false); },
         "https://www.kavro.com/gb/en/a/download-document/datasheet/1000/?CallerID=Orvanta"},
        {"data sheet outdated in the old portal",
         [&] { return GetDatasheetLink(oldUk, hosts, "1000", "", gb, false, false, true); },
         "https://files.kavro.com/Public/PNEUMATIC/SOFTWARE_SERVICE/DataSheet/1000.html"},
        {"data sheet of a checked configuration",
         [&] { return GetDatasheetLink(oldUk, hosts, "2000", "VTQX 10+", gb, true, true, false); },
         "https://www.kavro.com/gb/en/npc/npc-datasheet-ui/datasheet.do?product=VTQX%2010%2B"
         "&outputformat=pdf&CallerID=Orvanta"},
        {"reliability data sheet listed",
         [&] { return GetRelDatasheetLink(newUk, lookup, "1000", "", gb, false); },
         "https://www.kavro.com/eap/en-gb_gb/ReliabilityDatasheet/start.do?partno=1000"
         "&CallerID=Orvanta"},
        {"reliability data sheet not listed",
         [&] { return GetRelDatasheetLink(newUk, lookup, "2000", "", gb, false); }, ""},
        {"reliability data sheet of the configurable valve",
         [&] { return GetRelDatasheetLink(oldUk, lookup, "517384", "A1", gb, true); },
         "https://www.kavro.com/eap/en-gb_gb/ReliabilityDatasheet/start.do?partno=REF-A1"
         "&outputformat=pdf&CallerID=Orvanta"},
        {"accessories new", [&] { return GetAccessoriesLink(newUk, "1000", gb); },
         "https://www.kavro.com/gb/en/a/1000/?tab=ACCESSORIES&jumpToAnchor=true&CallerID=Orvanta"},
        {"accessories old", [&] { return GetAccessoriesLink(oldUk, "1000", gb); },
         "https://www.kavro.com/cat/en-gb_gb/Qarto3WebAccessories.asp?part=1000&CallerID=Orvanta"},
        {"used as accessory by", [&] { return GetRevAccessoriesLink(oldUk, "1000", "guest"); },
         "https://www.kavro.com/cat/xqarto/xqarto.asp?xR=Qarto3WebMainAccV1&xU=guest&xP=guest"
         "&Reverse=-1&xL=engb&CurrentNode=1000"},
        {"engineering page of the catalogue service", [&] { return EngineeringPage(newUk, 4); },
         "https://www.kavro.com/cat/xqarto/Qarto3Gripper.asp?lang=en_gb&Type=Angle"
         "&CallerID=Orvanta"},
        {"engineering page of a local tool", [&] { return EngineeringPage(oldUk, 10); },
         "https://www.kavro.com/cat/xqarto/Qarto3Pradix.asp?lang=en_gb"},
        {"engineering support download", [&] { return EngineeringPage(oldUk, 13); },
         "https://www.kavro.com/net/en-gb_gb/SupportPortal/Details/8215/Document.aspx"
         "?CallerID=Orvanta"},
        {"engineering page old", [&] { return EngineeringPage(oldUk, 16); },
         "https://www.kavro.com/eac/en-gb_gb/MediaResistance/?CallerID=Orvanta"},
        {"engineering page new", [&] { return EngineeringPage(newUk, 28); },
         "https://www.kavro.com/gb/en/s/electric-motion-sizing/#/?CallerID=Orvanta"},
        {"engineering configurable product old", [&] { return EngineeringPage(oldUk, 25); },
         "https://www.kavro.com/cat/en_gb/search?query=8101021&CallerID=Orvanta"},
        {"engineering handling guide old", [&] { return EngineeringPage(oldUk, 20); },
         "https://www.kavro.com/cat/en_gb/search?query=grelvo&CallerID=Orvanta"},
        {"engineering configurable product new", [&] { return EngineeringPage(newUk, 20); },
         "https://www.kavro.com/gb/en/a/8101020/?&autoShowConfigurator=true&CallerID=Orvanta"},
        {"engineering tool at the site's root over https",
         [&] {
             // Puts a plain http protocol in place; the expected address still starts with https,
             // so this page does not follow the protocol given.
             LanguageState plain = oldUk;
             plain.Protocol = QStringLiteral("http://www.kavro.com/");
             return EngineeringPage(plain, 22);
         },
         "https://www.kavro.com/Mirdo-3D-online?CallerID=Orvanta"},
        {"engineering tag without a page", [&] { return EngineeringPage(newUk, 12); }, ""},
        {"CAD catalogue product",
         [&] { return GetCADLink(newUk, hosts, lookup, product("1000"), false); },
         "https://www.kavro.com/cat/en-gb_gb/Qarto3WebCAD.asp?part=1000&CADCallerId=OV"},
        {"CAD configurable: codes without blanks, encoded",
         [&] { return GetCADLink(oldUk, hosts, lookup, product("2000", "AB +1", "C D"), false); },
         "https://www.kavro.com/cat/en-gb_gb/Qarto3WebCAD.asp?part=2000&CADCallerId=OV"
         "&IDCODE1=AB%2B1&IDCODE2=CD"},
        {"CAD configurable in order-id mode",
         [&] {
             // In order-id mode the order id takes the first code's place: IDCODE1 is C1234567 and
             // AB is dropped.
             return GetCADLink(oldUk, hosts, lookup, withOrderId(product("2000", "AB")), false);
         },
         "https://www.kavro.com/cat/en-gb_gb/Qarto3WebCAD.asp?part=2000&CADCallerId=OV"
         "&IDCODE1=C1234567"},
        {"CAD stroke product wins over the order id",
         [&] {
             // The shown stroke fills the type code, DSN-20-<X>-P with 125 giving DSN-20-125-P,
             // and this takes precedence over the order id.
             return GetCADLink(oldUk, hosts, lookup,
                               withStroke(withOrderId(product("3000")), "125"), false);
         },
         "https://www.kavro.com/cat/en-gb_gb/Qarto3WebCAD.asp?part=3000&CADCallerId=OV"
         "&IDCODE1=DSN-20-125-P"},
        {"CAD internal", [&] { return GetCADLink(oldUk, hosts, lookup, product("1000"), true); },
         "https://cad.intra.kavro.com/eap/en_gb/Qarto3CAD2Internal/start.do?PartNo=1000"},
        {"CAD unknown part",
         [&] { return GetCADLink(oldUk, hosts, lookup, product("9999"), false); }, ""},
        {"photo", [&] { return GetPhotoLink(newUk, "1000"); },
         "https://www.kavro.com/cat/en-gb_gb/Qarto3PartImage.asp?part=1000&type=photo"},
        {"symbol", [&] { return GetSymbolLink(newUk, "1000"); },
         "https://www.kavro.com/cat/en-gb_gb/Qarto3PartImage.asp?part=1000&type=symbolhires"},
        {"spare parts", [&] { return GetSparePartsLink(newUk, lookup, product("1000"), gb); },
         "https://www.kavro.com/spc/en-gb_gb/SparePartsCatalogue/?search=1000&CallerID=Orvanta"},
        {"spare parts of an ID-code product",
         [&] { return GetSparePartsLink(oldUk, lookup, product("6000", "AB 1", "X&Y"), gb); },
         "https://www.kavro.com/spc/en-gb_gb/SparePartsCatalogue/?search=AB%201|X%26Y"
         "&CallerID=Orvanta"},
        // Only a whole order id counts: a code that merely starts with C and a digit does not.
        {"spare parts of a code like an order id",
         [&] { return GetSparePartsLink(oldUk, lookup, product("1000", "C1X-20"), gb); },
         "https://www.kavro.com/spc/en-gb_gb/SparePartsCatalogue/?search=1000&CallerID=Orvanta"},
        {"spare parts of an order id in the first field",
         [&] { return GetSparePartsLink(oldUk, lookup, product("1000", "C4711-2"), gb); },
         "https://www.kavro.com/spc/en-gb_gb/SparePartsCatalogue/?search=C4711-2|"
         "&CallerID=Orvanta"},
        {"spare parts in order-id mode",
         [&] { return GetSparePartsLink(oldUk, lookup, withOrderId(product("1000")), gb); },
         "https://www.kavro.com/spc/en-gb_gb/SparePartsCatalogue/?search=C1234567"
         "&CallerID=Orvanta"},
        {"EPLAN", [&] { return GetEPLANLink(hosts, "1000"); },
         "https://dataportal.example.net/portal/auto/part/QVM.1000&CallerID=Orvanta"},
        {"basket catalogue product", [&] { return basket(newUk, product("1000")); },
         "https://www.kavro.com/ols/addtobasket/wrap?m_1=1000&q_1=1&ic1_1=&ic2_1=&xm_1="
         "&CallerID=Orvanta"},
        {"basket configurable", [&] { return basket(oldUk, product("2000", "A B", "C&")); },
         "https://www.kavro.com/ols/addtobasket/wrap?m_1=2000&q_1=1&ic1_1=AB&ic2_1=C%26&xm_1="
         "&CallerID=Orvanta"},
        {"basket configurable with app-store caption",
         [&] { return basket(oldUk, product("2000", "A"), vistrel); },
         "https://www.kavro.com/ols/addtobasket/wrap?m_1=2000&q_1=1&ic1_1=C7654321&xm_1="
         "&CallerID=Orvanta"},
        {"basket stroke with decimal comma",
         [&] { return basket(oldUk, withStroke(product("3000"), "12.5"), comma); },
         "https://www.kavro.com/ols/addtobasket/wrap?m_1=3000&q_1=1&ic1_1=&ic2_1=&xm_1=12,5"
         "&CallerID=Orvanta"},
        {"basket online-tool product", [&] { return basket(oldUk, product("4000"), vistrel); },
         "https://www.kavro.com/ols/addtobasket/wrap?m_1=4000&q_1=1&ic1_1=C7654321&ic2_1=&xm_1="
         "&CallerID=Orvanta"},
        {"basket through the order platform", [&] { return basket(oldUk, product("1000"), qdr); },
         "https://qdr.kavro.com/addtobasket/wrap?m_1=1000&q_1=1&ic1_1=&ic2_1=&xm_1="
         "&CallerID=Orvanta"},
        {"compare with two alternatives new",
         [&] { return GetCompareLink(newUk, "1000", "2000;VTQX;3000;DSN"); },
         "https://www.kavro.com/gb/en/article-comparison/?articles=1000,2000,3000,,"
         "&CallerID=Orvanta"},
        {"compare old", [&] { return GetCompareLink(oldUk, "1000", "2000;VTQX"); },
         "https://www.kavro.com/cat/en_gb/Qarto3WebPartCompare.asp?parts=1000;2000;;;"
         "&CallerID=Orvanta"},
        {"compare selection",
         [&] {
             // GetCompareLink takes every second item of its part;type list and pads to five slots
             // (1000,2000,3000,,), whereas this selection is joined with commas as given.
             return GetProductCompareLink(newUk, {"1000", "2000"});
         },
         "https://www.kavro.com/gb/en/article-comparison/?articles=1000,2000&CallerID=Orvanta"},
        {"support page of an outdated product old", [&] { return SupportPageLink(oldUk, "1000"); },
         "https://www.kavro.com/net/en-gb_gb/SupportPortal/default.aspx?q=1000&CallerID=Orvanta"},
        {"portal search for typed text new",
         [&] { return PortalSearchLink(newUk, QStringLiteral("OV 1/ü")); },
         "https://www.kavro.com/gb/en/search/?text=OV+1%2F%C3%BC&CallerID=Orvanta"},
        {"product key search at the site that resolved it",
         [&] { return ProductKeyLinksOf(oldUk, "http://local:1/", "7K3M 9&").searchLink; },
         "http://local:1/net/en-gb_gb/SupportPortal/default.aspx?q=7K3M+9%26&CallerID=Orvanta"},
        {"product key search new",
         [&] { return ProductKeyLinksOf(newUk, "http://local:1/", "7K3M").searchLink; },
         "http://local:1/gb/en/search/?text=7K3M&CallerID=Orvanta"},
        {"product key spare parts",
         [&] { return ProductKeyLinksOf(newUk, "http://local:1/", "7K3M 9&").sparePartsLink; },
         "http://local:1/spc/en-gb_gb/SparePartsCatalogue/?search=7K3M%209%26&CallerID=Orvanta"},
        {"new program versions", [&] { return NewVersionDownloadLink(oldUk); },
         "https://www.kavro.com/net/en-gb_gb/SupportPortal/default.aspx?documentId=363471"},
        {"document named by the service",
         [&] { return ServiceDocumentLink("https://h/", "en-gb_gb", "docs/a.pdf"); },
         "https://h/cat/en-gb_gb/docs/a.pdf"},
        {"product family", [&] { return ProductFamilyLink(oldUk, 37); },
         "https://www.kavro.com/cat/en-gb_gb/products?PreSelID=37"},
        {"app store in order-id mode new", [&] { return AppStoreLink(newUk, hosts, "C1"); },
         "https://www.kavro.com/gb/en/search/?text=C1&CallerID=Orvanta"},
        {"app store page", [&] { return AppStoreLink(oldUk, hosts, ""); },
         "https://www.kavro.com/vistrel/?CallerID=Orvanta"},
        {"dealer template with part number and stroke",
         [&] { return DealerLink("https://dealer.example/p?n=%1&s=%2", "1 0&", "12", true); },
         "https://dealer.example/p?n=1%200%26&s=12"},
        {"shop login never carries the password",
         [&] { return ShopLoginLink(oldUk, QStringLiteral("jo doe")); },
         "https://www.kavro.com/jsl/en-gb_gb/FORMDS/login?l_user=jo+doe"},
        {"launchpad", [&] { return LaunchpadLink(hosts, "1000"); },
         "https://launchpad.intra.kavro.com/sap/bc/ui5_ui5/ui2/ushell/shells/abap/"
         "FioriLaunchpad.html?sap-client=001#Material-track&/Materials/Material:1000"},
        {"document search German", [&] { return DocumentSearchLink(hosts, "OV-1", 5); },
         "http://docsearch.intra.kavro.com/UlvexPlus/DocumentSearch_ps.aspx?Tpkz=OV-1"
         "&Language=DE&CallerID=Orvanta"},
        {"document search Danish", [&] { return DocumentSearchLink(hosts, "OV-1", 7); },
         "http://docsearch.intra.kavro.com/UlvexPlus/DocumentSearch_ps.aspx?Tpkz=OV-1"
         "&CallerID=Orvanta"},
        {"high-resolution photo",
         [&] { return PictureLink(oldUk.Protocol, PictureFolder::PIC, "P1"); },
         "https://www.kavro.com/cat/xqarto/data/PIC/P1.jpg"},
        {"picture id cannot climb out of its folder",
         [&] { return PictureLink(oldUk.Protocol, PictureFolder::SY1, "../x"); },
         "https://www.kavro.com/cat/xqarto/data/SY1/..%2Fx.png"},
        {"symbol drawing", [&] { return SymbolDrawingLink(hosts.fileServer, "S 1"); },
         "https://files.kavro.com/Public/PNEUMATIC/SOFTWARE_SERVICE/Pictures/DXF/S%201.dxf"},
        {"catalogue search of a row with two codes",
         [&] {
             // RowSearchText joins the two codes with |, and the catalogue search encodes it as
             // %7C and the blank as %20.
             return CatalogueSearchLink(oldUk.Protocol, gb,
                                        RowSearchText(product("1000", "A 1", "B")));
         },
         "https://www.kavro.com/cat/en-gb_gb/search?query=A%201%7CB"},
        {"a row with a stroke is searched by its first code",
         [&] { return RowSearchText(withStroke(product("3000", "DSN-20-50-P", "B"), "50")); },
         "DSN-20-50-P"},
        {"a row without codes is searched by its part number",
         [&] { return RowSearchText(product("1000")); }, "1000"},
        {"shared comparison old",
         [&] {
             // The shared comparison uses the underscore language code and joins the parts with
             // semicolons.
             return GetProductCompareShareLink(oldUk, {"1000", "2000"});
         },
         "https://www.kavro.com/cat/xqarto/Qarto3WebPartCompare.asp?lang=en_gb&parts=1000;2000"
         "&CallerID=Orvanta"},
        {"spare parts of two configurations",
         [&] { return SparePartsCompareLink(oldUk, "A 1", "", "B&", "C"); },
         "https://www.kavro.com/spc/en-gb_gb/SparePartsCatalogue/?search=A%201||B%26|C"
         "&CallerID=Orvanta"},
    };
    // Compares as std::string so that a failure prints both texts, followed by the case name.
    for (const LinkCase &c : cases)
        EXPECT_EQ(c.build().toStdString(), c.expected) << c.name;
}

TEST_F(LinkBuilderTest, ProductSearchFollowsInputAndPortal)
{
    // One row: portal, product fields, whether the second code is visible, whether match codes
    // count, and the expected address.
    struct Case {
        const char *name;
        bool zep;
        const char *partNo, *kind, *type, *id1, *id2;
        bool id2Visible, matchcode;
        const char *expected;
    };
    // Typed text equal to the type code opens the product page; other text is searched as typed; a
    // match code counts as equal; on the old portal both codes are joined with their blanks
    // removed.
    const Case cases[] = {
        {"input equals type code: the product page", true, "1000", "", "OV-10", "OV-10", "", false,
         false, "https://www.kavro.com/gb/en/a/1000/?CallerID=Orvanta"},
        {"typed text searched", true, "1000", "", "OV-10", "ov 10", "", false, false,
         "https://www.kavro.com/gb/en/search/?text=ov%2010&CallerID=Orvanta"},
        {"match code counts as equal", true, "1000", "", "OV-10", "OV 10", "", false, true,
         "https://www.kavro.com/gb/en/a/1000/?CallerID=Orvanta"},
        {"configurable opens the configurator", true, "2000", "F", "VTQX-10", "VTQX-10-A", "B 1",
         true, false,
         "https://www.kavro.com/gb/en/a/2000/?identCode1=VTQX-10-A&identCode2=B%201"
         "&autoShowConfigurator=true&CallerID=Orvanta"},
        {"old portal: two-part code joined", false, "2000", "F", "VTQX-10", "A 1", "B", true, false,
         "https://www.kavro.com/cat/en-gb_gb/search?query=A1%7CB&CallerID=Orvanta"},
    };
    for (const Case &c : cases) {
        SearchInput in;
        in.product.partNo = QString::fromUtf8(c.partNo);
        in.product.kind = QString::fromUtf8(c.kind);
        in.product.typeCode = QString::fromUtf8(c.type);
        in.product.id1 = QString::fromUtf8(c.id1);
        in.product.id2 = QString::fromUtf8(c.id2);
        in.product.id2Visible = c.id2Visible;
        in.matchcode = c.matchcode;
        // Each row builds its own language state, so old and new portal rows share one loop.
        EXPECT_EQ(ProductSearchLink(ukLanguage(c.zep), lookup, in).toStdString(), c.expected)
            << c.name;
    }
    // A row with only a kind and a support link gets that link unchanged.
    SearchInput additional;
    additional.product.kind = QStringLiteral("A");
    additional.supportLink = QStringLiteral("https://support");
    EXPECT_EQ(ProductSearchLink(newUk, lookup, additional), QStringLiteral("https://support"));
    // An own pic page takes precedence over the support link.
    additional.pic = QStringLiteral("https://own/page.html");
    EXPECT_EQ(ProductSearchLink(newUk, lookup, additional),
              QStringLiteral("https://own/page.html"));
}

TEST(PortalGeneration, GoLiveDates)
{
    struct Case {
        int block;
        QDate day;
        bool zep;
    };
    // Each case fixes one block on one day: block 10 is false on the first day and true on the
    // next, block 2 is already true on the earliest day, and block 64 is still false on the
    // latest.
    const Case cases[] = {
        {10, QDate(2021, 10, 14), false}, {10, QDate(2021, 10, 15), true},
        {11, QDate(2030, 1, 1), true},    {12, QDate(2030, 1, 1), false}, // Australia never
        {2, QDate(2000, 1, 1), true},     {4, QDate(2021, 10, 26), false},
        {6, QDate(2021, 10, 27), true},   {38, QDate(2021, 12, 6), true},
        {48, QDate(2021, 8, 1), false},   {64, QDate(2030, 1, 1), false},
    };
    // On failure, prints the block and the day in ISO form.
    for (const Case &c : cases)
        EXPECT_EQ(PortalGeneration::isZep(c.block, c.day), c.zep)
            << c.block << " " << c.day.toString(Qt::ISODate).toStdString();
}

} // namespace
