#include "partslist/PartsListCopies.h"

#include <gtest/gtest.h>

namespace {

using namespace PartsListColumn;

PartsListRow row(const QString &qty, const QString &partNo, const QString &type, const QString &id1,
                 const QString &id2 = {}, const QString &remark = {})
{
    PartsListRow r;
    r[Quantity] = qty;
    r[PartNo] = partNo;
    r[Type] = type;
    r[ID1] = id1;
    r[ID2] = id2;
    r[Remarks] = remark;
    return r;
}

// A catalogue row, a configured row with a remark that holds "<", "&" and a TAB, and an external
// row whose documentation link is not a web address.
std::vector<PartsListRow> sample()
{
    std::vector<PartsListRow> rows = {
        row("2", "1234", "DSBC-32", "DSBC-32"),
        row("1", "5678", "VUVG | 5/2", "V1<2", "N&3", QStringLiteral("a<b & c\td")),
        row("3", "9999", "Own part", "Own part")};
    rows[1].links.ItemColor = 0x00F7FFF0;
    rows[2].links.isExternalProduct = true;
    rows[2].links.ExternalDocumentationLink = QStringLiteral("javascript:alert(1)");
    return rows;
}

TEST(PartsListCopies, QuickAndOrderingCopiesAreGolden)
{
    EXPECT_EQ(PartsListCopies::quickCopy(sample(), u"\t"), "1234\t2\r\n5678\t1\r\n9999\t3\r\n");
    EXPECT_EQ(PartsListCopies::quickCopy(sample(), u", "), "1234, 2\r\n5678, 1\r\n9999, 3\r\n");
    EXPECT_EQ(PartsListCopies::orderingCopy(sample(), "Part no.", "Quantity"),
              "Item\tPart no.\tQuantity\t\tLine\tPart no.\tQuantity\tID1\tID2\r\n"
              "10\t1234\t2\t\t1\t1234\t2\r\n"
              "20\t=*\t1\t\t2\t5678\t1\tV1<2\tN&3\r\n"
              "30\t9999\t3\t\t3\t9999\t3\r\n");
    // A cell that carries a TAB or a line break cannot split a field or a line.
    std::vector<PartsListRow> odd = {row("1\t2", "12\r\n34", "T", "T")};
    EXPECT_EQ(PartsListCopies::quickCopy(odd, u"\t"), "12  34\t1 2\r\n");
}

class FakeLinks : public PartsListCopies::LinkSource {
public:
    QString iconLink(int k, const PartsListRow &r, const QString &lang) const override
    {
        if (k == PartsListCopies::RelDatasheet)
            return {}; // no reliability data sheet
        return QStringLiteral("https://doc.example/") + lang + u'/' + r[PartNo] +
               QStringLiteral("?a=1&b=2");
    }
    QString pictureId(PartsListCopies::Picture, const QString &partNo) const override
    {
        return partNo == u"1234" ? QStringLiteral("P1") : QString();
    }
};

PartsListCopies::FullCopyOptions options()
{
    PartsListCopies::FullCopyOptions o;
    o.Protocol = QStringLiteral("https://www.kavro.com/");
    o.LangPortal = QStringLiteral("en-gb_gb");
    o.withLineNumbers = true;
    o.colourCodes = true;
    o.columns = {Quantity, PartNo, ID1, Remarks};
    o.links[PartsListCopies::Documentation] = true;
    o.links[PartsListCopies::RelDatasheet] = true;
    o.columnCaptions = {"no.", "PartNo", "Type", "Designation", "ID1", "ID2", "Stroke", "Rem<arks"};
    o.linksCaption = QStringLiteral("Links");
    o.photo = true;
    o.photoCaption = QStringLiteral("Photo");
    return o;
}

TEST(PartsListCopies, FullCopyEscapesValuesKeepsOnlyWebLinksAndFlattensTheText)
{
    const auto rows = sample();
    const auto out = PartsListCopies::fullCopy(rows, {}, options(), FakeLinks(), nullptr);

    EXPECT_EQ(out.text,
              "no.\tPartNo\tID1\tRem<arks\tLinks\t\r\n"
              "1\t2\t1234\tDSBC-32\t\thttps://doc.example/en-gb_gb/1234?a=1&b=2\t\r\n"
              "2\t1\t5678\tV1<2\ta<b & c d\thttps://doc.example/en-gb_gb/5678?a=1&b=2\t\r\n"
              "3\t3\t9999\tOwn part\t\thttps://doc.example/en-gb_gb/9999?a=1&b=2\t\r\n");

    const QString td = "\" style=\"white-space:nowrap;padding-left:3px;padding-right:3px;"
                       "border:1px solid\">";
    const QString p1 = "<td align=\"center\" style=\"white-space:nowrap;padding-left:3px;"
                       "padding-right:3px;border:1px solid\">";
    const QString l1 = "<td style=\"white-space:nowrap;padding-left:3px;padding-right:3px;"
                       "border:1px solid\">";
    const QString icon = "\" target=\"_blank\"><img src=\"https://www.kavro.com/cat/de_de/images/"
                         "icons/icon_doc.gif\"/></a>&nbsp;&nbsp;";
    // The second row: its own colour, the ID code linked to the escaped search address, the
    // remark escaped, the missing reliability data sheet as spacing only.
    const QString second =
        "<tr><td bgcolor=\"#FFFFFF" + td + "2</td>" + p1 + "</td>" + "<td bgcolor=\"#F0FFF7" + td +
        "1</td><td bgcolor=\"#F0FFF7" + td + "5678</td><td bgcolor=\"#F0FFF7" + td +
        "<a style=\"color: #0091DC;\" href=\"https://www.kavro.com/cat/en-gb_gb/"
        "search?query=V1%3C2%7CN%263\">V1&lt;2</a></td><td bgcolor=\"#F0FFF7" +
        td + "a&lt;b &amp; c\td</td>" + l1 +
        "<a href=\"https://doc.example/en-gb_gb/5678?a=1&amp;b=2" + icon + "&nbsp;&nbsp;</td></tr>";
    EXPECT_TRUE(out.html.contains(second)) << out.html.toStdString();
    // The external row's link is no web address: its ID cell carries no link at all.
    EXPECT_TRUE(out.html.contains("<td bgcolor=\"#FFFFFF" + td + "Own part</td>"));
    EXPECT_FALSE(out.html.contains("javascript"));
    // A picture by reference, never embedded; the header escaped like the cells.
    EXPECT_TRUE(out.html.contains(
        "<a href=\"https://www.kavro.com/cat/xqarto/data/PIC/P1.jpg\" target=\"_blank\"><img "
        "height=\"30\" src=\"https://www.kavro.com/cat/xqarto/data/PIC/P1.jpg\"/></a></td>"));
    EXPECT_TRUE(out.html.contains("<b>Rem&lt;arks</b> </th>"));
    EXPECT_TRUE(out.html.startsWith("<html><head></head><body><table cellspacing=\"0\""));
    EXPECT_TRUE(out.html.endsWith("</tbody></table></body></html>"));
}

TEST(PartsListCopies, SelectionLanguagesQuickDataAndReleasedInformation)
{
    std::vector<PartsListRow> rows;
    for (int i = 1; i <= 12; ++i) {
        PartsListRow r = row("1", QString::number(i), "T", "T");
        r[AddInfo] = QStringLiteral("info%1").arg(i);
        rows.push_back(r);
    }
    auto o = options();
    o.withTableHeader = false;
    o.withLineNumbers = true;
    o.photo = false;
    o.columns = {AddInfo};
    o.columnCaptions << "DelTime"
                     << "AddInfo";
    o.links = {};
    o.AddInfoShow[0] = true;
    o.selectedOnly = true;
    std::vector<bool> selected(12, false);
    selected[1] = selected[4] = selected[10] = true;
    PartsListCopies::QuickDataTable quick;
    quick.set(5, "Stroke", "100 mm");
    quick.set(11, "Force", "2 kN");
    const auto out = PartsListCopies::fullCopy(rows, selected, o, FakeLinks(), &quick);
    // Positions stay those of the list; information beyond row 10 stays out unless released.
    EXPECT_EQ(out.text, "2\tinfo2\t\t\t\r\n5\tinfo5\t100 mm\t\t\r\n11\t\t\t2 kN\t\r\n");
    EXPECT_TRUE(out.html.startsWith("<html><head></head><body><br><table"));

    o.AddInfoShowOnClipboard[0] = true;
    o.links[PartsListCopies::Manual] = true;
    o.links[PartsListCopies::CAD] = true; // not repeated in language cells
    o.languages = {{"Language 1", "Deutsch", "de"}};
    o.withTableHeader = true;
    const auto withLinks = PartsListCopies::fullCopy(rows, selected, o, FakeLinks(), nullptr);
    EXPECT_TRUE(withLinks.text.startsWith("AddInfo\tLinks\tLanguage 1 [Deutsch]\t\r\n"))
        << withLinks.text.toStdString();
    EXPECT_TRUE(withLinks.text.contains(
        "11\tinfo11\thttps://doc.example/en-gb_gb/11?a=1&b=2\thttps://doc.example/en-gb_gb/"
        "11?a=1&b=2\thttps://doc.example/de/11?a=1&b=2\t\r\n"));
}

TEST(PartsListCopies, ColoursAndQuickDataNames)
{
    EXPECT_EQ(PartsListCopies::ColorToHtml(0x00F7FFF0), "#F0FFF7");
    EXPECT_EQ(PartsListCopies::ColorToHtml(0x000000FF), "#FF0000");
    EXPECT_EQ(PartsListCopies::ColorToHtml(0xFF00000F), "#FFFFFF");
    PartsListCopies::QuickDataTable t;
    t.set(1, "A", "1");
    t.set(2, "B", "2");
    t.set(2, "A", "3");
    EXPECT_EQ(t.names(), QStringList({"A", "B"}));
    EXPECT_EQ(t.value(2, 0), "3");
    EXPECT_EQ(t.value(1, 1), "");
    EXPECT_EQ(t.value(99, 0), "");
}

} // namespace

#include "catalogue/CatalogueService.h"
#include "foundation/WebClient.h"
#include "partslist/QuickDataCollector.h"
#include "support/Patience.h"
#include "support/WebStandIn.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

namespace {

TEST(QuickData, TopFeaturesCloseGapsAndArriveWithoutBlocking)
{
    const QString answer = QStringLiteral(
        "<topFeatures><p><n><f no=\"1\"><n>A</n><v>1</v></f><f no=\"2\"><n>B</n><v></v></f>"
        "<f no=\"3\"><n>C</n><v>3</v></f><f no=\"5\"><n>E</n><v>5</v></f></n></p></topFeatures>");
    const auto places = QuickDataCollector::parseTopFeatures(answer);
    EXPECT_EQ(places[0], std::make_pair(QString("A"), QString("1")));
    EXPECT_EQ(places[1], std::make_pair(QString("C"), QString("3")));
    EXPECT_EQ(places[2], std::make_pair(QString(), QString())); // place 4 was missing
    EXPECT_EQ(places[3], std::make_pair(QString("E"), QString("5")));
    EXPECT_EQ(places[4], std::make_pair(QString("E"), QString()));

    WebStandIn standIn;
    ASSERT_TRUE(standIn.start());
    standIn.data().topFeatures.insert("111", {{"Stroke", "100 mm"}, {"Force", "2 kN"}});
    standIn.data().topFeatures.insert("333", {{"Force", "5 kN"}});
    WebClient client;
    CatalogueServiceConfig config;
    config.Protocol = standIn.baseAddress();
    config.LangPortal = QStringLiteral("en-gb_gb");
    CatalogueService service(client, config);
    QuickDataCollector collector(service);
    QSignalSpy done(&collector, &QuickDataCollector::finished);
    ASSERT_TRUE(collector.start({{1, "111"}, {2, "222"}, {4, "333"}}));
    EXPECT_FALSE(collector.start({}));
    ASSERT_TRUE(done.wait(kPatienceMs));
    EXPECT_FALSE(done[0][0].toBool());
    EXPECT_EQ(collector.table().names(), QStringList({"Stroke", "Force"}));
    EXPECT_EQ(collector.table().value(1, 0), "100 mm");
    EXPECT_EQ(collector.table().value(2, 1), "");
    EXPECT_EQ(collector.table().value(4, 1), "5 kN");

    // Cancelled at once: nothing more is asked, what came stays.
    ASSERT_TRUE(collector.start({{1, "111"}, {2, "333"}}));
    collector.cancel();
    ASSERT_EQ(done.size(), 2);
    EXPECT_TRUE(done[1][0].toBool());
    EXPECT_FALSE(collector.isRunning());
}

// A collector dropped while its request is out (the copy window closed) must not be reached by
// the late answer; another collector on the same client still gets its own.
TEST(QuickData, AnswerAfterTheCollectorIsGoneTouchesNothing)
{
    WebStandIn standIn;
    ASSERT_TRUE(standIn.start());
    standIn.data().topFeatures.insert("111", {{"Stroke", "100 mm"}});
    WebClient client;
    CatalogueServiceConfig config;
    config.Protocol = standIn.baseAddress();
    config.LangPortal = QStringLiteral("en-gb_gb");
    CatalogueService service(client, config);
    auto *dropped = new QuickDataCollector(service);
    QPointer<QuickDataCollector> watch(dropped);
    standIn.setObserver([&](const RecordedRequest &) { delete watch.data(); });
    ASSERT_TRUE(dropped->start({{1, "111"}, {2, "111"}}));
    ASSERT_TRUE(waitUntil([&] { return watch.isNull(); }));
    standIn.setObserver({});
    // The dropped collector's answer must change nothing, so there is no sign of it to wait
    // for: a short settle lets it arrive before the next collector starts.
    QTest::qWait(200);

    QuickDataCollector next(service);
    QSignalSpy done(&next, &QuickDataCollector::finished);
    ASSERT_TRUE(next.start({{1, "111"}}));
    ASSERT_TRUE(done.wait(kPatienceMs));
    EXPECT_EQ(next.table().value(1, 0), "100 mm");
}

} // namespace
