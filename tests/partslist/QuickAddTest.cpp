#include "partslist/QuickAdd.h"

#include "catalogue/CatalogueProductLookup.h"
#include "catalogue/CatalogueService.h"
#include "catalogue/MatchText.h"
#include "catalogue/Matcher.h"
#include "catalogue/ProductList.h"
#include "foundation/TextUtils.h"
#include "foundation/WebClient.h"
#include "partslist/PartsListModel.h"
#include "partslist/QuickAddRunner.h"
#include "partslist/RowEditorSession.h"
#include "support/CatalogueFixture.h"
#include "support/MatchWalk.h"
#include "support/Patience.h"
#include "support/WebStandIn.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using namespace PartsListColumn;

TEST(QuickAddLines, QuantityFieldsLayoutsAndTheFirstLineGuess)
{
    // Each pair is input and expected output. The quantity keeps the leading whole number ("2.5"
    // and "3,0" lose their fractions), inner spaces vanish (" 1 2" gives "12"), text without
    // digits falls back to "1", and empty input stays empty.
    const std::pair<const char *, const char *> quantities[] = {
        {"2.5", "2"}, {"3,0", "3"}, {"7 ", "7"}, {"ab", "1"}, {"", ""}, {"0", "0"}, {" 1 2", "12"}};
    for (const auto &[in, out] : quantities)
        EXPECT_EQ(QuickAdd::readQuantityField(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;

    QuickAdd::Options o; // layout 1, every box, TAB
    // Fields are trimmed, the part number loses its leading zeros ("000123" gives "123"), and a
    // fifth field beyond the four boxes is ignored.
    auto l = QuickAdd::parseLine(QStringLiteral("5\t 000123 \t dsbc-32 \tN3\textra"), o);
    EXPECT_EQ(l.quantity, "5");
    EXPECT_EQ(l.partNo, "123");
    EXPECT_EQ(l.id1, "dsbc-32");
    EXPECT_EQ(l.id2, "N3");
    // With the part-number-first layout and ";" as separator, "3,5" in the second field is cut to
    // "3", and a missing fourth field leaves ID2 empty.
    o.layout = QuickAdd::Layout::PartNoQuantityType;
    o.separator = QStringLiteral(";");
    l = QuickAdd::parseLine(QStringLiteral("0042;3,5;X"), o);
    EXPECT_EQ(l.partNo, "42");
    EXPECT_EQ(l.quantity, "3");
    EXPECT_EQ(l.id1, "X");
    EXPECT_EQ(l.id2, "");
    o.quantity = false; // no quantity column: 1
    o.partNo = false;
    // With neither quantity nor part number, the two fields fill ID1 and ID2 in order.
    l = QuickAdd::parseLine(QStringLiteral("VUVG;5/2"), o);
    EXPECT_EQ(l.quantity, "1");
    EXPECT_EQ(l.id1, "VUVG");
    EXPECT_EQ(l.id2, "5/2");
    o.layout = QuickAdd::Layout::Customer;
    o.quantity = true;
    // The customer part number is taken untrimmed, its surrounding spaces included.
    l = QuickAdd::parseLine(QStringLiteral("4; Cust 7 "), o);
    EXPECT_EQ(l.quantity, "4");
    EXPECT_EQ(l.custPartNo, " Cust 7 ");

    using G = QuickAdd::ColumnGuess;
    // Only the first line is judged: a bare number suggests part numbers only, a bare type code
    // suggests types only, and a line that already holds the separator keeps the layout.
    EXPECT_EQ(QuickAdd::guessColumns("1234", "\t"), G::PartNumbersOnly);
    EXPECT_EQ(QuickAdd::guessColumns("DSBC-32", "\t"), G::TypeCodesOnly);
    EXPECT_EQ(QuickAdd::guessColumns("1\t1234", "\t"), G::Unchanged);
}

TEST(QuickAddLines, PastedTextIsSplitAndBounded)
{
    // cut starts true so the next check proves splitLines clears it when nothing is dropped.
    bool cut = true;
    // CRLF, LF and lone CR all end a line, and a terminator at the very end adds no empty last
    // line.
    EXPECT_EQ(QuickAdd::splitLines(u"a\r\nb\nc\rd\r\n", {}, &cut),
              QStringList({"a", "b", "c", "d"}));
    EXPECT_FALSE(cut);
    EXPECT_EQ(QuickAdd::splitLines(u"a\n\nb", {}), QStringList({"a", "", "b"}));
    QuickAdd::Limits small;
    small.maxLines = 2;
    small.maxLineChars = 3;
    // "abcdef" is cut to maxLineChars (3), and "c" falls past maxLines (2); either loss sets cut.
    EXPECT_EQ(QuickAdd::splitLines(u"abcdef\nb\nc", small, &cut), QStringList({"abc", "b"}));
    EXPECT_TRUE(cut);
    small.maxTextChars = 4;
    // The total-text bound acts before the line bound would: the output matches cutting "ab\ncdef"
    // after four characters, so the last line is "c" rather than "cde".
    EXPECT_EQ(QuickAdd::splitLines(u"ab\ncdef", small, &cut), QStringList({"ab", "c"}));
    EXPECT_TRUE(cut);
}

// The list is built once, on first use, and lives to the end of the process; outdated products are
// included so tests can reach them.
const ProductList &releaseList()
{
    static const std::shared_ptr<ProductList> list = [] {
        auto l = std::make_shared<ProductList>();
        ProductListOptions o;
        o.outdatedProducts = true;
        l->build(CatalogueFixture::release(), o);
        return l;
    }();
    return *list;
}

TEST(QuickAddIndex, GivesTheSameRowsAsTheWalksOverTheList)
{
    const ProductList &list = releaseList();
    const QuickAdd::ProductIndex index(list);
    // Edge keys: empty, a lone zero, an unknown word, a bare prefix, a lone dash and a long digit
    // string.
    QStringList keys = {"", "0", "nothing", "DSBC", "-", "123456789012"};
    // Every 613th row adds its exact part number and type, the type in lower case, without dashes
    // and with a trailing dot, and a three-digit part number prefix.
    for (qsizetype r = 0; r < list.size(); r += 613) {
        const TListData &t = list.row(r);
        keys << t.PARTNO_ << t.TYPE_ << t.TYPE_.toLower() << QString(t.TYPE_).remove(u'-')
             << t.TYPE_ + u'.' << t.PARTNO_.left(3);
    }
    // Types holding the "-    -" gap get keys built from their match-code halves, once with "125"
    // in the gap and once with the gap closed.
    for (qsizetype r = 0; r < list.size(); r += 97) {
        const QString &type = list.row(r).TYPE_;
        if (!type.contains(QStringLiteral("-    -")))
            continue;
        const QString head = MatchText::MatchCode(TextUtils::GetToken(type, u"-    -", 1));
        const QString tail = MatchText::MatchCode(TextUtils::GetToken(type, u"-    -", 2));
        keys << head + QStringLiteral("125") + tail << head + tail;
    }
    const MatchWalk walk(list);
    int found = 0;
    for (const QString &key : keys) {
        ASSERT_EQ(index.findItem(key), walk.FindItemInProductList(key)) << key.toStdString();
        // findMatchCode may rewrite its argument, so each side gets its own copy, and the
        // rewritten keys must agree as well.
        QString a = key, b = key;
        const int ia = index.findMatchCode(a);
        ASSERT_EQ(ia, walk.FindMatchCodeInProductList(b)) << key.toStdString();
        ASSERT_EQ(a, b);
        found += ia >= 0;
    }
    // Requiring more than 40 hits keeps the comparison from passing on misses alone.
    EXPECT_GT(found, 40);
}

TEST(QuickAddAnswers, MaterialAnswersAndAccessoryGroups)
{
    // The part number is the Optimal element with its leading zeros removed.
    EXPECT_EQ(QuickAdd::materialAnswerPartNo(
                  "<Envelope><Data><Materials><Optimal>0000001234567</Optimal></Materials>"),
              "1234567");
    // An error Message yields an empty part number even though an Optimal value is present.
    EXPECT_EQ(QuickAdd::materialAnswerPartNo("<Message>ERROR: none</Message><Optimal>1</Optimal>"),
              "");
    const QString xml = QStringLiteral(
        "<xQarto:Document><xQarto:ApplicationParameter><xQartoDocument>"
        "<g><n>Mountings</n><p><pn>11</pn></p><g><n>Sub</n><p><pn>12</pn></p><p><pn>13</pn></p>"
        "</g></g><g><n>Fittings &amp; more</n><p><pn>21</pn></p><p><pn> </pn></p></g>"
        "</xQartoDocument></xQarto:ApplicationParameter></xQarto:Document>");
    // Flattens results to "partNo@group" so that order and group names are compared together.
    auto parts = [](const std::vector<QuickAdd::Accessory> &a) {
        QStringList s;
        for (const auto &x : a)
            s << x.partNo + u'@' + x.group;
        return s;
    };
    // With these flags only the nested group's parts come back, labelled with the outer group's
    // name; part 11 is not among them.
    EXPECT_EQ(parts(QuickAdd::parseAccessories(xml, true, false, 100)),
              QStringList({"12@Mountings", "13@Mountings"}));
    // The group name comes back entity-decoded, and the blank pn entry gives no item.
    EXPECT_EQ(parts(QuickAdd::parseAccessories(xml, false, true, 100)),
              QStringList({"21@Fittings & more"}));
    // The limit of 2 stops after two items, so 21 is never reached.
    EXPECT_EQ(parts(QuickAdd::parseAccessories(xml, true, true, 2)),
              QStringList({"12@Mountings", "13@Mountings"}));
    // Malformed XML gives an empty list rather than partial results.
    EXPECT_TRUE(QuickAdd::parseAccessories("<not xml", true, true, 10).empty());
}

// Only part 300 counts as listed in the two-line ID code list, so it is the only product that can
// keep a two-part ID.
class Lookup : public ProductLookup {
public:
    bool contains(List list, const QString &partNo) const override
    {
        return list == List::ZweiZeiligerIDCode && partNo == u"300";
    }
};

// Fills just the fields the row factory reads. The designation is "D" plus the part number, the
// packing unit is 10 and only the first additional information is set.
TListData product(const char *partNo, const char *type, const char *kind, const char *seg = "W")
{
    TListData t;
    t.PARTNO_ = QString::fromUtf8(partNo);
    t.TYPE_ = QString::fromUtf8(type);
    t.BTN_ = QString::fromUtf8(kind);
    t.SEG_ = QString::fromUtf8(seg);
    t.DESCRIPTION_ = QStringLiteral("D") + t.PARTNO_;
    t.PACKINGUNIT_ = QStringLiteral("10");
    t.PIC_ = QStringLiteral("https://pic");
    t.AdditionalInformation[0] = QStringLiteral("info1");
    return t;
}

TEST(QuickAddRows, CellsColoursAndCustomerKeysOfFoundAndMissingProducts)
{
    AddToListInputs in;
    in.deliveryDateCaption = QStringLiteral("3 days");
    in.AddInfoShow[0] = true;
    in.custLegendColor = 0x123456;
    const Lookup lookup;
    // Quantity "2", an empty type field and "N3" as the second field.
    const RowFactory::QuickAddValues v{"2", "", "N3", "", ""};

    PartsListRow r = RowFactory::rowForQuickAdd(product("100", "DSBC-32", "", "B"), v, in, lookup);
    EXPECT_EQ(r[Quantity], "2");
    EXPECT_EQ(r[ID1], "DSBC-32"); // the type when the line had no type field
    EXPECT_EQ(r[ID2], "");        // not a two-part ID code
    EXPECT_EQ(r[DelTime], "3 days");
    EXPECT_EQ(r[AddInfo], "info1");
    EXPECT_EQ(r[PU], "10");
    EXPECT_EQ(r.links.ItemColor, RowFactory::kColorLocalFocus); // group "B" counts here
    EXPECT_FALSE(r.links.isExternalProduct);

    r = RowFactory::rowForQuickAdd(product("300", "VUVG", "F"), {"1", "V1", "N3", "", ""}, in,
                                   lookup);
    EXPECT_EQ(r[ID1], "V1");
    EXPECT_EQ(r[ID2], "N3");
    EXPECT_EQ(r.links.ItemColor, RowFactory::kColorConfigurable);

    // For kind "X" the stroke cell is read from the typed type code: "DSNU-25-125" gives "125".
    r = RowFactory::rowForQuickAdd(product("400", "DSNU-X-PPV", "X"),
                                   {"1", "DSNU-25-125", "", "", ""}, in, lookup);
    EXPECT_EQ(r[ID1], "DSNU-25-125");
    EXPECT_EQ(r[Stroke], "125");

    // Kind "O" is external, yet a quick-add row carries no documentation link although the product
    // has a picture address.
    r = RowFactory::rowForQuickAdd(product("500", "OLD", "O"), v, in, lookup);
    EXPECT_TRUE(r.links.isExternalProduct);
    EXPECT_TRUE(r.links.ExternalDocumentationLink.isEmpty());

    // A customer key of the type colours the row and fills the customer column.
    in.PanelAddSearchKeyVisible = true;
    // The key's part number and type both match product 100, so the row takes customer number
    // "C-100" and the legend colour.
    in.FAddSearchKey = {{"100", "C-100", "DSBC-32", ""}};
    r = RowFactory::rowForQuickAdd(product("100", "DSBC-32", ""), v, in, lookup);
    EXPECT_EQ(r[CustPartNo], "C-100");
    EXPECT_EQ(r.links.ItemColor, 0x123456u);
    r = RowFactory::rowForQuickAdd(product("101", "OTHER", ""), v, in, lookup);
    EXPECT_EQ(r[CustPartNo], "");
    EXPECT_EQ(r.links.ItemColor, RowFactory::kColorWhite);

    // A missing product is grey and external, and the typed type fills both the Type and ID1
    // cells.
    const PartsListRow grey = RowFactory::rowForNotFound("2", "999", "XYZ", "Q");
    EXPECT_EQ(grey[Type], "XYZ");
    EXPECT_EQ(grey[ID1], "XYZ");
    EXPECT_EQ(grey[ID2], "Q");
    EXPECT_EQ(grey.links.ItemColor, RowFactory::kColorNotFound);
    EXPECT_TRUE(grey.links.isExternalProduct);
}

TEST(RowEditor, ARefillGivesTheRowTheCataloguesCellsAndAMissEmptiesTheProductFields)
{
    PartsListRow row = RowFactory::rowForNotFound("3", "999", "XYZ", "Q");
    row[Remarks] = QStringLiteral("keep");
    row[LineNo] = QStringLiteral("7");
    RowEditorSession s(row);
    EXPECT_EQ(s.caption(), "999 XYZ ");
    s.fields[RowEditorSession::Quantity] = QStringLiteral("5");
    AddToListInputs in;
    s.fields[RowEditorSession::Remarks] = QStringLiteral("typed");
    // With no product the refill fails. The product fields are cleared, the typed quantity and
    // remark survive, and the row itself is untouched.
    EXPECT_FALSE(s.refill(nullptr, in));
    for (RowEditorSession::Field f :
         {RowEditorSession::PartNo, RowEditorSession::Type, RowEditorSession::Designation,
          RowEditorSession::ID1, RowEditorSession::ID2})
        EXPECT_EQ(s.fields[f], QString()) << f;
    EXPECT_EQ(s.fields[RowEditorSession::Quantity], "5");
    EXPECT_EQ(s.fields[RowEditorSession::Remarks], "typed");
    EXPECT_EQ(s.row(), row); // a miss leaves the row alone
    EXPECT_FALSE(s.refilled());

    // A hit copies the catalogue cells into the row but keeps the row's own quantity ("3") and
    // remark ("keep"); the typed fields apply only in result().
    ASSERT_TRUE(s.refill(&releaseList().row(0), in));
    const TListData &t = releaseList().row(0);
    // The row itself takes the catalogue's cells with its own quantity and remark.
    EXPECT_EQ(s.row()[PartNo], t.PARTNO_);
    EXPECT_EQ(s.row()[Quantity], "3");
    EXPECT_EQ(s.row()[Remarks], "keep");
    EXPECT_EQ(s.fields[RowEditorSession::ID1], t.TYPE_);
    EXPECT_EQ(s.fields[RowEditorSession::ID2], "");
    s.fields[RowEditorSession::Remarks] = QStringLiteral("new\tremark");
    // result() takes the typed quantity 5, removes the tab from the remark ("new\tremark" gives
    // "newremark"), and keeps line number 7 and the catalogue's packing unit.
    const PartsListRow out = s.result();
    EXPECT_EQ(out[PartNo], t.PARTNO_);
    EXPECT_EQ(out[Quantity], "5");
    EXPECT_EQ(out[Remarks], "newremark");
    EXPECT_EQ(out[LineNo], "7");
    EXPECT_EQ(out[PU], t.PACKINGUNIT_);
    EXPECT_NE(out.links.ItemColor, RowFactory::kColorNotFound);

    // Columns 0 to 5 map to fields in order, 7 maps to Remarks, and 6, 12 and -1 all fall back to
    // PartNo.
    const std::pair<int, RowEditorSession::Field> fields[] = {
        {0, RowEditorSession::Quantity}, {1, RowEditorSession::PartNo},
        {2, RowEditorSession::Type},     {3, RowEditorSession::Designation},
        {4, RowEditorSession::ID1},      {5, RowEditorSession::ID2},
        {6, RowEditorSession::PartNo},   {7, RowEditorSession::Remarks},
        {12, RowEditorSession::PartNo},  {-1, RowEditorSession::PartNo}};
    for (const auto &[column, field] : fields)
        EXPECT_EQ(RowEditorSession::fieldForColumn(column), field) << column;
}

// Runs quick add over the release against the stand-in and waits for its end.
struct RunFixture {
    WebStandIn standIn{WebStandIn::Data::fromRelease(CatalogueFixture::release())};
    WebClient client;
    std::unique_ptr<CatalogueService> service;
    // An aliasing shared_ptr with no owner points at the static list without owning it, so
    // releasing the pointer never deletes the list.
    std::shared_ptr<const ProductList> list{std::shared_ptr<const ProductList>(), &releaseList()};
    CatalogueProductLookup lookup{CatalogueFixture::release(), list};
    PartsListModel model;
    QuickAddRunner runner;

    RunFixture()
    {
        EXPECT_TRUE(standIn.start());
        client.setTimeoutMs(3000);
        CatalogueServiceConfig c;
        c.Protocol = standIn.baseAddress();
        service = std::make_unique<CatalogueService>(client, c);
    }
    QuickAddSummary go(const QStringList &lines, QuickAdd::Options o = {})
    {
        // The spy exists before start, so a finished signal emitted early is still caught.
        QSignalSpy done(&runner, &QuickAddRunner::finished);
        QuickAddRunner::Context ctx;
        ctx.list = &releaseList();
        ctx.lookup = &lookup;
        ctx.service = service.get();
        ctx.IsInternetAvailable = true;
        EXPECT_TRUE(runner.start(ctx, o, lines, &model));
        EXPECT_FALSE(runner.start(ctx, o, lines, &model)); // one run at a time
        EXPECT_TRUE(done.wait(kPatienceMs));
        // The summary is the first argument of the first emission; a wait that timed out yields a
        // default summary.
        return done.isEmpty() ? QuickAddSummary{} : done[0][0].value<QuickAddSummary>();
    }
};

TEST(QuickAddRun, KnownUnknownOnlineAndFailedLinesInTheirOrder)
{
    RunFixture run;
    const ProductList &list = releaseList();
    const TListData &a = list.row(list.order()[10]);
    const TListData &b = list.row(list.order()[20]);
    const auto &release = *CatalogueFixture::release();
    const QString prefix = QStringLiteral("KM");
    ASSERT_TRUE(release.LBStartIDCode.contains(prefix));
    // Builds an ID code with the "KM" prefix from release row 5, which the online look-up should
    // resolve to that row's part number.
    const QString idCode = WebStandIn::releaseIdCode(5, prefix);
    const QString online = release.PARTNO_.at(5).toString();
    QuickAdd::Options o;
    o.layout = QuickAdd::Layout::PartNoQuantityType;
    // Six lines, one of them empty. The empty line is skipped, so 5 lines are counted. NOPE-1 and
    // the unknown "KM" code are the 2 misses, and the ID code line needs the service.
    const QStringList lines = {a.PARTNO_ + "\t2",           "",
                               "\t3\t" + b.TYPE_.toLower(), "NOPE-1\t1\tNOPE-1",
                               "\t4\t" + idCode + "\tZZ",   "\t1\t" + prefix + "NOTHING\tZZ"};
    const QuickAddSummary s = run.go(lines, o);
    EXPECT_EQ(s.lines, 5);
    EXPECT_EQ(s.notFound, 2);
    EXPECT_EQ(s.transportErrors, 0);
    ASSERT_EQ(run.model.rowCount(), 5);
    const auto &rows = run.model.rows();
    EXPECT_EQ(rows[0][PartNo], a.PARTNO_);
    EXPECT_EQ(rows[0][Quantity], "2");
    EXPECT_EQ(rows[1][PartNo], b.PARTNO_);
    EXPECT_EQ(rows[1][ID1], b.TYPE_.toLower()); // the type field as typed
    EXPECT_EQ(rows[2].links.ItemColor, RowFactory::kColorNotFound);
    EXPECT_EQ(rows[2][ID1], "NOPE-1");
    EXPECT_EQ(rows[3][PartNo], online);
    EXPECT_EQ(rows[3][Quantity], "4");
    EXPECT_EQ(rows[4].links.ItemColor, RowFactory::kColorNotFound);
    // Line numbers follow input order with the empty line skipped, so the row resolved online
    // still lands fourth.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(rows[std::size_t(i)][LineNo], QString::number(i + 1));

    // A service that fails: the line goes grey, the run goes on and counts it once.
    run.standIn.setRoute("/cfp/", [](const RecordedRequest &) {
        return StandInAnswer{500, "Internal Server Error", "text/xml", "<Optimal>1</Optimal>"};
    });
    run.model.clear();
    // The failing online line becomes a grey row and is counted once, and the next line is still
    // added.
    const QuickAddSummary failed = run.go({"\t4\t" + idCode + "\tZZ", a.PARTNO_ + "\t1"}, o);
    EXPECT_EQ(failed.transportErrors, 1);
    ASSERT_EQ(run.model.rowCount(), 2);
    EXPECT_EQ(run.model.rows()[0].links.ItemColor, RowFactory::kColorNotFound);
    EXPECT_EQ(run.model.rows()[1][PartNo], a.PARTNO_);
}

TEST(QuickAddRun, AccessoriesFollowTheirProductWithoutItsCustomerNumber)
{
    RunFixture run;
    const ProductList &list = releaseList();
    const TListData *main = nullptr;
    // Takes the first product in list order that has accessories and is not itself an accessory.
    for (int r : list.order())
        if (list.row(r).HASACC_ && !list.row(r).IsAccessory) {
            main = &list.row(r);
            break;
        }
    ASSERT_NE(main, nullptr);
    const QString acc1 = list.row(list.order()[30]).PARTNO_;
    const QString acc2 = list.row(list.order()[31]).PARTNO_;
    run.standIn.data().accessories.insert(
        main->PARTNO_, {{QStringLiteral("Mountings"), {}, {{"Sub", {acc1, "0"}, {}}}},
                        {QStringLiteral("Fittings"), {acc2}, {}}});
    QuickAdd::Options o;
    // Each line is a bare part number, and recommended accessories are requested.
    o.addRecomAcc = true;
    o.quantity = false;
    o.type = false;
    const QuickAddSummary s = run.go({main->PARTNO_}, o);
    // Only the main product and acc1 become rows. The accessory's remark names the main type and
    // its group in brackets, and it gets no customer number.
    EXPECT_EQ(s.rows, 2);
    ASSERT_EQ(run.model.rowCount(), 2);
    EXPECT_EQ(run.model.rows()[1][PartNo], acc1);
    EXPECT_EQ(run.model.rows()[1][Remarks], main->TYPE_ + " [Mountings]");
    EXPECT_EQ(run.model.rows()[1][CustPartNo], "");
}

} // namespace
