#include "partslist/PartsListFiles.h"

#include "catalogue/ProductLookup.h"
#include "productinfo/BasketPage.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

using namespace PartsListColumn;

PartsListRow row(std::initializer_list<std::pair<int, const char *>> cells)
{
    PartsListRow r;
    for (const auto &[column, text] : cells)
        r[column] = QString::fromUtf8(text);
    return r;
}

// A catalogue row, a stroke row with a supplier in brackets, a configurable row, and one whose
// values try to break out of their field, line or markup.
std::vector<PartsListRow> sampleRows()
{
    return {
        row({{Quantity, "2"},
             {PartNo, "1000001"},
             {Type, "ADN-20"},
             {Designation, "Cylinder"},
             {AddInfo2, "K-17"}}),
        row({{Quantity, "1"},
             {PartNo, "1000002"},
             {Type, "DSNU-50"},
             {Designation, "Stroke cylinder [Maker B]"},
             {ID1, "DSNU-16-050-P"},
             {Stroke, "50"}}),
        row({{Quantity, "3"},
             {PartNo, "1000003"},
             {Type, "VUVG"},
             {Designation, "Valve"},
             {ID1, "VUVG-L14"},
             {ID2, "M52"},
             {CustPartNo, "C-9"}}),
        row({{Quantity, "=2+5"},
             {PartNo, "1000004"},
             {Type, "A\"B<c>&'"},
             {Designation, "=HYPERLINK(\"x\")\tnext"},
             {ID1, "@id\r\nEND:"},
             {ID2, "+2"},
             {CustPartNo, "\"/><x a=\""},
             {AddInfo2, "line\nbreak"}}),
    };
}

TEST(PartsListFiles, OrderingSystemFileGolden)
{
    const QByteArray expected =
        "17\t0\t10\t1000001\tKavro\tCylinder ADN-20\t0\t2\tPCE\t0\t\t\tX\t0\r\n"
        "17\t0\t20\t1000002\tMaker B\tStroke cylinder [Maker B] "
        "DSNU-50\t0\t1\tPCE\t0\t\tX\tX\t50\r\n"
        "17\t0\t30\t1000003\tKavro\tValve VUVG\t0\t3\tPCE\t0\t\tVUVG-L14\tM52\t0\r\n"
        "17\t0\t40\t1000004\tKavro\t'=HYPERLINK(\"x\") next A\"B<c>&'\t0\t'=2+5\tPCE\t0\t\t"
        "'@id  END:\t'+2\t0\r\n";
    EXPECT_EQ(PartsListFiles::orderingSystemFile(sampleRows()), expected);
    EXPECT_TRUE(PartsListFiles::orderingSystemFile({}).isEmpty());

    // Windows-1252, not UTF-8.
    const auto bytes = PartsListFiles::orderingSystemFile(
        {row({{Quantity, "1"}, {PartNo, "1"}, {Designation, "Größe €"}})});
    EXPECT_TRUE(bytes.contains("Gr\xF6\xDF"
                               "e \x80"))
        << bytes.toStdString();
    EXPECT_EQ(PartsListFiles::makerOf(QStringLiteral("x [A] [B]")), QStringLiteral("A] "));
    EXPECT_EQ(PartsListFiles::makerOf(QStringLiteral("x [Maker]")), QStringLiteral("Maker"));
}

TEST(PartsListFiles, CircuitDiagramListGolden)
{
    const QByteArray expected =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
        "<parts-list creator=\"OrvantaPro\">\r\n"
        "<item quantity=\"2\" part-no=\"1000001\" type=\"ADN-20\" >\r\n</item>\r\n"
        "<item quantity=\"1\" part-no=\"1000002\" type=\"DSNU-50\"  x-stroke=\"50\" "
        "id1=\"DSNU-16-050-P\">\r\n</item>\r\n"
        "<item quantity=\"3\" part-no=\"1000003\" type=\"VUVG\"  id1=\"VUVG-L14\" id2=\"M52\" "
        "cust-part-no=\"C-9\">\r\n</item>\r\n"
        "<item quantity=\"=2+5\" part-no=\"1000004\" type=\"A&quot;B&lt;c&gt;&amp;&apos;\"  "
        "id1=\"@id  END:\" id2=\"+2\" cust-part-no=\"&quot;/&gt;&lt;x a=&quot;\">\r\n</item>\r\n"
        "</parts-list>\r\n";
    EXPECT_EQ(PartsListFiles::circuitDiagramList(sampleRows()), expected);
    // A third field that holds letters gives no stroke, but the item is written.
    const QByteArray letters = PartsListFiles::circuitDiagramList(
        {row({{Quantity, "1"}, {PartNo, "5"}, {ID1, "DSNU-16-AB"}})});
    EXPECT_FALSE(letters.contains("x-stroke"));
    EXPECT_TRUE(letters.contains("part-no=\"5\""));
}

TEST(PartsListFiles, CadBasketJobGolden)
{
    QStringList asked;
    const auto kindOf = [](const QString &partNo) -> std::optional<QString> {
        if (partNo == u"1000001")
            return std::nullopt; // not in the product list
        return partNo == u"1000003" ? QStringLiteral("F") : QString();
    };
    const auto cad = [&](const QString &partNo, const QString &id1,
                         const QString &id2) -> PartsListFiles::CadAnswer {
        asked << partNo + u'|' + id1 + u'|' + id2;
        return {PartsListFiles::CadParameters{QStringLiteral("A=1#x26;B=2"), QStringLiteral("1")},
                {}};
    };
    const QByteArray expected = "FILETYPE=CADBasket_Tool_ASCII_File\r\n"
                                "START:\r\nPN:=1000002\r\nO1:=DSNU-16-050-P\r\nO2:=\r\n"
                                "FA:=DSNU-50\r\nTB:=DSNU-50\r\nXH:=50\r\n"
                                "CA:=customer_number_cns=\r\nEND:\r\n"
                                "START:\r\nPN:=1000003\r\nO1:=VUVG-L14\r\nO2:=M52\r\nFA:=VUVG\r\n"
                                "TB:=VUVG\r\nXH:=\r\nCA:=A=1B=2\r\nEND:\r\n"
                                "START:\r\nPN:=1000004\r\nO1:=@id  END:\r\nO2:=+2\r\n"
                                "FA:=A\"B<c>&'\r\nTB:=A\"B<c>&'\r\nXH:=\r\n"
                                "CA:=customer_number_cns=line break\r\nEND:\r\n";
    // A row without a part number (quick add's grey row for a line it could not find) is left
    // out like one the product list does not know.
    std::vector<PartsListRow> rows = sampleRows();
    rows.insert(rows.begin() + 1, row({{Quantity, "1"}, {Type, "no such product"}}));
    const PartsListFiles::CadBasketJob job = PartsListFiles::cadBasketJob(rows, kindOf, cad);
    EXPECT_TRUE(job.error.isEmpty()) << job.error.toStdString();
    EXPECT_EQ(job.bytes, expected);
    EXPECT_EQ(asked, QStringList{QStringLiteral("1000003|VUVG-L14|M52")});

    // A configurable row whose answer lacks CADIsConfigured is left out.
    const auto unconfigured = [](const QString &, const QString &, const QString &) {
        return PartsListFiles::CadAnswer{
            PartsListFiles::CadParameters{QStringLiteral("A=1"), QString()}, {}};
    };
    EXPECT_FALSE(PartsListFiles::cadBasketJob(sampleRows(), kindOf, unconfigured)
                     .bytes.contains("PN:=1000003"));
}

// What stops the whole job: a part number with characters no part number has (named, before any
// request), and a CAD-parameter request that got no answer (its error).
TEST(PartsListFiles, CadBasketJobRefusals)
{
    const auto kindOf = [](const QString &) -> std::optional<QString> {
        return QStringLiteral("F");
    };
    int requests = 0;
    const auto failing = [&](const QString &, const QString &, const QString &) {
        ++requests;
        return PartsListFiles::CadAnswer{std::nullopt, QStringLiteral("Connection refused")};
    };
    const struct {
        const char *partNo;
        const char *error;
        int requests;
    } cases[] = {
        {"1000001 TB:=X",
         "CADBasket.exe was not started: the part number \"1000001 TB:=X\" holds characters a "
         "part number cannot have.",
         0},
        {"1000001", "Connection refused", 1},
    };
    for (const auto &c : cases) {
        requests = 0;
        const PartsListFiles::CadBasketJob job = PartsListFiles::cadBasketJob(
            {row({{Quantity, "1"}, {PartNo, c.partNo}})}, kindOf, failing);
        EXPECT_EQ(job.error, QString::fromUtf8(c.error)) << c.partNo;
        EXPECT_TRUE(job.bytes.isEmpty()) << c.partNo;
        EXPECT_EQ(requests, c.requests) << c.partNo;
    }
}

TEST(PartsListFiles, PlatformExportGoldenAndEplanParts)
{
    const QString expected = QStringLiteral("1000001\t2\t\tK-17\t\t\r\n"
                                            "1000002\t1\t\t\tDSNU-16-050-P\t\r\n"
                                            "1000003\t3\t\t\tVUVG-L14\tM52\r\n"
                                            "1000004\t=2+5\t\tline break\t@id  END:\t+2\r\n");
    EXPECT_EQ(PartsListFiles::platformExport(sampleRows()), expected);
    EXPECT_EQ(PartsListFiles::eplanParts(sampleRows()),
              QStringLiteral("1000001;1000002;1000003;1000004;"));
    EXPECT_TRUE(PartsListFiles::eplanParts({}).isEmpty());
}

TEST(PartsListFiles, PlatformImportBounds)
{
    using PartsListFiles::platformImport;
    EXPECT_TRUE(platformImport(QStringLiteral("Header only\r\n")).empty());
    const auto lines = platformImport(QStringLiteral("PartNo\tQty\tx\ty\tID1\tID2\r\n"
                                                     "1000001\t2\t\t\tDSBC\tN3\r\n"
                                                     "\r\n"
                                                     "\t5\r\n" // no part number
                                                     "1000002\tabc\r\n"
                                                     "1000003\t-4\t\t\t") +
                                      QString(1000, u'z') + u"\r\n");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].partNo, QStringLiteral("1000001"));
    EXPECT_EQ(lines[0].quantity, QStringLiteral("2"));
    EXPECT_EQ(lines[0].id1, QStringLiteral("DSBC"));
    EXPECT_EQ(lines[0].id2, QStringLiteral("N3"));
    EXPECT_EQ(lines[1].quantity, QStringLiteral("abc")); // taken as pasted
    EXPECT_TRUE(lines[1].id1.isEmpty());
    EXPECT_EQ(lines[2].quantity, QStringLiteral("-4"));
    EXPECT_EQ(lines[2].id1.size(), 256);

    QString many = QStringLiteral("Header\r\n");
    for (int i = 0; i < 198; ++i)
        many += QStringLiteral("%1\t1\r\n").arg(i + 1);
    EXPECT_EQ(platformImport(many).size(), 198u);
    EXPECT_TRUE(platformImport(many + u"199\t1\r\n").empty());

    const PartsListRow grey = PartsListFiles::platformRowNotFound(
        {QStringLiteral("9"), QStringLiteral("2"), QStringLiteral("A"), QStringLiteral("B")});
    EXPECT_EQ(grey[Type], QStringLiteral("A"));
    EXPECT_EQ(grey[ID1], QStringLiteral("A"));
    EXPECT_EQ(grey[ID2], QStringLiteral("B"));
    EXPECT_EQ(grey.links.ItemColor, 0xC0C0C0u);
    EXPECT_TRUE(grey.links.isExternalProduct);
}

TEST(PartsListFiles, PlatformRowsFromTheCatalogue)
{
    // Part number 9 is unknown; 1 is configurable, 2 has a stroke, 3 is a local-focus product.
    struct Catalogue : ProductLookup {
        std::optional<TListData> GetDataForPartNo(const QString &partNo) const override
        {
            if (partNo == u"9")
                return std::nullopt;
            TListData t;
            t.PARTNO_ = partNo;
            t.TYPE_ = u"T" + partNo;
            t.DESCRIPTION_ = u"D" + partNo;
            t.PACKINGUNIT_ = QStringLiteral("5");
            t.BTN_ = partNo == u"1"   ? QStringLiteral("F")
                     : partNo == u"2" ? QStringLiteral("X")
                                      : QString();
            t.SEG_ = partNo == u"3" ? QStringLiteral("A") : QStringLiteral("W");
            t.AdditionalInformation[1] = QStringLiteral("second");
            t.AdditionalInformation[8] = QStringLiteral("ninth");
            return t;
        }
        // Only product 1 shows the second ID-code field.
        bool contains(List list, const QString &partNo) const override
        {
            return list == List::ZweiZeiligerIDCode && partNo == u"1";
        }
    } catalogue;
    const auto search = [&catalogue](const QString &partNo) {
        return catalogue.GetDataForPartNo(partNo);
    };
    const auto rows = PartsListFiles::platformRows(
        {{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("A"), QStringLiteral("B")},
         {QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("DSNU-32-80-PPV"),
          QStringLiteral("B")},
         {QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("DSNU-AB"), QStringLiteral("C")},
         {QStringLiteral("9"), QStringLiteral("4"), QStringLiteral("Q"), QStringLiteral("R")}},
        search, catalogue, QStringLiteral("Shipping date"));
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0][Type], QStringLiteral("T1"));
    EXPECT_EQ(rows[0][Designation], QStringLiteral("D1"));
    EXPECT_EQ(rows[0][ID2], QStringLiteral("B"));
    EXPECT_EQ(rows[0][DelTime], QStringLiteral("Shipping date"));
    EXPECT_EQ(rows[0][AddInfo2], QStringLiteral("second"));
    EXPECT_EQ(rows[0][AddInfo3 + 6], QStringLiteral("ninth"));
    EXPECT_EQ(rows[0][PU], QStringLiteral("5"));
    EXPECT_EQ(rows[0].links.ItemColor, 0xF7FFF0u);
    EXPECT_TRUE(rows[1][ID2].isEmpty()); // a stroke product takes the stroke instead
    EXPECT_EQ(rows[1][Stroke], QStringLiteral("80"));
    EXPECT_EQ(rows[1].links.ItemColor, 0xF0F7FFu);
    EXPECT_EQ(rows[2].links.ItemColor, 0xFCF8F2u);
    EXPECT_TRUE(rows[2][ID2].isEmpty());          // no second ID-code field for it
    EXPECT_EQ(rows[3][ID2], QStringLiteral("R")); // a grey row keeps what was pasted
    EXPECT_EQ(rows[3].links.ItemColor, 0xC0C0C0u);
    EXPECT_EQ(rows[3][Type], QStringLiteral("Q"));
}

TEST(PartsListFiles, SafeFileNames)
{
    const std::pair<const char *, const char *> cases[] = {
        {"../x", "x"},
        {"..", nullptr},
        {".", nullptr},
        {"", nullptr},
        {"/", nullptr},
        {"a/b\\c", "abc"},
        {" 501 ", "501"},
        {"a\tb\nc", "abc"},
        {".profile", "profile"},
        {". .", nullptr},
        {"K1 501 ABC/1 ENGB.pdf", "K1 501 ABC1 ENGB.pdf"},
    };
    for (const auto &[in, out] : cases) {
        const auto name = PartsListFiles::safeFileName(QString::fromUtf8(in));
        if (out)
            EXPECT_EQ(name, std::optional<QString>(QString::fromUtf8(out))) << in;
        else
            EXPECT_FALSE(name.has_value()) << in;
    }
}

TEST(BasketPage, ValuesAreEscapedAndQuantitiesRounded)
{
    BasketPageSettings s;
    s.title = QStringLiteral("List <1>");
    s.hint = QStringLiteral("Add to basket");
    s.OnlineBasketURL = QStringLiteral("https://www.kavro.com/ols");
    s.RoundUpPackagingUnits = true;
    std::vector<BasketItem> items = PartsListFiles::basketItems(sampleRows());
    items[0].packingUnit = QStringLiteral("5");
    const QByteArray bytes = BasketPage::page(s, items);
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF<html>"));
    const QString page = QString::fromUtf8(bytes);
    EXPECT_TRUE(page.contains(u"<h2 style=\"width: 100%; margin-top:0px\">List &lt;1&gt;</h2>"));
    EXPECT_TRUE(page.contains(
        u"<form method=\"GET\" action=\"https://www.kavro.com/ols/addtobasket/wrap\">"));
    EXPECT_TRUE(page.contains(u"<input name=\"q_1\" value=\"5\" type=\"hidden\">"));
    EXPECT_TRUE(page.contains(u"<input name=\"m_4\" value=\"1000004\" type=\"hidden\">"));
    EXPECT_TRUE(
        page.contains(u"<input name=\"ic1_4\" value=\"%40id%0D%0AEND%3A\" type=\"hidden\">"));
    EXPECT_TRUE(page.contains(u"<td>A&quot;B&lt;c&gt;&amp;&#x27;</td>") ||
                page.contains(u"<td>A&quot;B&lt;c&gt;&amp;'</td>"));
    EXPECT_FALSE(page.contains(u"<c>"));
    EXPECT_TRUE(page.contains(u"<input name=\"xm_2\" value=\"50\" type=\"hidden\">"));
    EXPECT_TRUE(page.endsWith(u"</html>\r\n"));

    EXPECT_EQ(BasketPage::roundedQuantity(QStringLiteral("7"), QStringLiteral("5")), u"10");
    EXPECT_EQ(BasketPage::roundedQuantity(QStringLiteral("10"), QStringLiteral("5")), u"10");
    EXPECT_EQ(BasketPage::roundedQuantity(QStringLiteral("7"), QStringLiteral("0")), u"7");
    EXPECT_EQ(BasketPage::roundedQuantity(QStringLiteral("7.5"), QStringLiteral("5")), u"7.5");
}

} // namespace
