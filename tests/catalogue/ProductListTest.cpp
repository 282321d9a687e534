/*
 * Checks ProductList::build, which makes one TListData row for each product line of a Catalogue
 * chosen by sales range, limited part numbers, region lists and outdated products. It also checks
 * the list order by SORTTYPE_ and the look-up, sort and visibility calls. The release tests
 * compare each row with the catalogue columns. Smaller CatalogueFixture catalogues cover
 * translation of outdated texts, picture ids, add-on hooks, group display names and TextTable's
 * line index. One test checks that rows built in parallel parts equal rows built in order.
 */
#include "catalogue/ProductList.h"

#include "support/CatalogueFixture.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using CatalogueFixture::release;

// Gives each release test a freshly built list, by default in product-text language 4, region
// EMEA, without outdated products.
std::unique_ptr<ProductList> releaseList(SalesRange range, bool outdated = false, int language = 4,
                                         TLFPState region = TLFPState::lfpEMEA)
{
    ProductListOptions o;
    o.range = range;
    o.outdatedProducts = outdated;
    o.productTextLanguage = language;
    o.region = region;
    auto l = std::make_unique<ProductList>();
    l->build(release(), o);
    return l;
}

TEST(ProductListRelease, RangesGiveExactlyTheirProductsInCatalogueOrder)
{
    const auto c = release();
    struct Case {
        SalesRange range;
        const TextTable *list;
        qsizetype rows;
    };
    for (const Case &k :
         {Case{SalesRange::WW, &c->PARTNO_, 35936}, Case{SalesRange::EU, &c->PARTNO_EU, 30677},
          Case{SalesRange::US, &c->PARTNO_US, 34557}}) {
        const auto l = releaseList(k.range);
        ASSERT_EQ(l->size(), k.rows);
        // Rows are made in catalogue line order, each product once.
        for (qsizetype r = 0; r < l->size(); ++r)
            ASSERT_EQ(l->row(r).PARTNO_, k.list->at(r + 1)) << r;
    }
}

TEST(ProductListRelease, RowFieldsJoinTheColumns)
{
    const auto c = release();
    const auto l = releaseList(SalesRange::WW);
    for (qsizetype r = 0; r < l->size(); ++r) {
        const TListData &d = l->row(r);
        const qsizetype i = r + 1;
        ASSERT_EQ(d.PARTNO_, c->PARTNO_.at(i));
        ASSERT_EQ(d.BTN_, c->BTN_.at(i)) << r;
        ASSERT_EQ(d.PACKINGUNIT_, c->PACKINGUNIT_.at(i)) << r;
        ASSERT_EQ(d.XYNO_, c->XYNO_.at(i)) << r;
        ASSERT_EQ(d.ULVEXTYPE, c->ULVEXTYPE.at(i)) << r;
        ASSERT_EQ(d.PIC_, c->PIC_.at(i)) << r;
        ASSERT_EQ(d.SIG_, c->SIG_.at(i)) << r;
        ASSERT_EQ(d.SYM_, c->SYM_.at(i)) << r;
        for (std::size_t n = 0; n < 5; ++n)
            ASSERT_EQ(d.TreeNode_[n], c->TreeNode[n].at(i - 1).toInt()) << r;
        EXPECT_EQ(d.TYPE_, c->TYPE_.at(i));
        EXPECT_EQ(d.SORTTYPE_, c->SORTTYPE_.at(i).toInt());
        EXPECT_EQ(d.TreeNode_[0], c->TreeNode[0].at(i - 1).toInt());
        EXPECT_EQ(d.DESCRIPTION_, c->Description(c->XYNO_.at(i), 4));
        EXPECT_EQ(d.HASACC_, !c->HASACC_.at(i).isEmpty());
        // The sixth tree-node entry is not filled from the catalogue.
        EXPECT_EQ(d.TreeNode_[5], 0);
        if (HasFailure())
            break;
    }
    // The list order is the catalogue order (SORTTYPE_), starting at 1 and ending at 36,816.
    EXPECT_EQ(l->row(l->order().front()).SORTTYPE_, 1);
    EXPECT_EQ(l->row(l->order().back()).SORTTYPE_, 36816);
    // SORTTYPE_ must rise strictly along the order, so no two release rows share a sort value.
    for (std::size_t p = 1; p < l->order().size(); ++p)
        ASSERT_LT(l->row(l->order()[p - 1]).SORTTYPE_, l->row(l->order()[p]).SORTTYPE_);
}

TEST(ProductListRelease, SortGroupsFollowKindAndLocalFocus)
{
    const auto c = release();
    const auto l = releaseList(SalesRange::WW, false, 4, TLFPState::lfpDACH);
    const TextTable &dach = c->LFP[std::size_t(TLFPState::lfpDACH)];
    qsizetype focus = 0;
    for (qsizetype r = 0; r < l->size(); ++r) {
        const TListData &d = l->row(r);
        // A part number in the DACH focus list gets sort group "A". Otherwise SEG_ is "W" if BTN_
        // is empty, and BTN_ if not.
        const bool local = dach.IndexOf(d.PARTNO_) >= 0;
        focus += local;
        const QString expected = local              ? QStringLiteral("A")
                                 : d.BTN_.isEmpty() ? QStringLiteral("W")
                                                    : d.BTN_.toString();
        ASSERT_EQ(d.SEG_, expected) << qPrintable(d.PARTNO_);
    }
    EXPECT_EQ(focus, dach.count()) << "the DACH list has no header line: every line is a product";
}

TEST(ProductListRelease, OutdatedRowsFollowAndAreTranslated)
{
    const auto c = release();
    const auto l = releaseList(SalesRange::WW, true, 3);
    // Outdated rows are appended after all range rows, so the first of them sits at index 35936.
    ASSERT_EQ(l->size(), 35936 + 20007);
    // Outdated rows get fixed values: BTN_ "O", SEG_ "Y", SORTTYPE_ 70000, first tree node 9999
    // and packing unit "1".
    const TListData &first = l->row(35936);
    EXPECT_EQ(first.BTN_, u"O");
    EXPECT_EQ(first.SEG_, u"Y");
    EXPECT_EQ(first.SORTTYPE_, 70000);
    EXPECT_EQ(first.TreeNode_[0], 9999);
    EXPECT_EQ(first.PACKINGUNIT_, u"1");
    // Line 7 of the release's outdated table carries the last text of the English block.
    const qsizetype b = c->productTextBlockSize();
    const TListData &last = l->row(35936 + 7);
    // With block size b, the expected text is entry 2*b + b - 1, the last entry of the block that
    // starts at 2*b.
    EXPECT_EQ(last.DESCRIPTION_, c->ProductStrings.at(2 * b + b - 1))
        << "translated into language 3";
    EXPECT_EQ(l->row(l->order().back()).BTN_, u"O") << "outdated rows sort after the catalogue";
}

// Rows of the catalogue are made in parts on threads unless search-key rows go between them;
// the hooks below take either way and record the rows they decorate, and add two products before
// the catalogue.
struct RecordingHooks : NoAddOnRows {
    // inOrder only controls addsSearchKeyRows, which chooses between a build in parts and a build
    // row by row.
    explicit RecordingHooks(bool inOrder) : inOrder(inOrder) {}
    bool inOrder;
    // Mutable because the hook methods are const. It records each decorated part number in call
    // order.
    mutable std::vector<QString> decorated;
    bool additionalProductsSortOnTop() const override { return true; }
    int addAdditionalProducts(ProductList &list, QChar group, int base) const override
    {
        for (int k = 0; k < 2; ++k) {
            TListData d;
            d.PARTNO_ = QStringLiteral("-%1").arg(k + 1);
            d.SEG_ = group;
            d.SORTTYPE_ = base + k;
            list.appendRow(d);
        }
        // The returned value is the amount the catalogue's SORTTYPE_ values are raised by when the
        // added rows sort on top; the test at the end shows a return of 2 turning 1 into 3.
        return 1;
    }
    void decorateRow(TListData &row) const override
    {
        decorated.push_back(row.PARTNO_);
        // Gives the decoration a visible effect, so expectSameRows also checks that both builds
        // decorate the same rows.
        row.Filter_[0] = row.PARTNO_.toString().endsWith(u'7');
    }
    bool addsSearchKeyRows() const override { return inOrder; }
};

void expectSameRows(const ProductList &a, const ProductList &b, const char *what)
{
    ASSERT_EQ(a.size(), b.size()) << what;
    for (qsizetype r = 0; r < a.size(); ++r) {
        const TListData &x = a.row(r), &y = b.row(r);
        // Collects the text fields as one list, so one assertion compares them all; PDF_ bytes are
        // read as Latin-1.
        const auto texts = [](const TListData &d) {
            return QStringList{d.PARTNO_,      d.TYPE_,     d.PACKINGUNIT_,
                               d.PIC_,         d.SIG_,      d.SYM_,
                               d.BTN_,         d.XYNO_,     d.SEG_,
                               d.DESCRIPTION_, d.ULVEXTYPE, QString::fromLatin1(d.PDF_)};
        };
        ASSERT_EQ(texts(x), texts(y)) << what << " row " << r;
        ASSERT_EQ(x.SORTTYPE_, y.SORTTYPE_) << what << " row " << r;
        ASSERT_EQ(x.sourceLine, y.sourceLine) << what << " row " << r;
        ASSERT_EQ(x.HASACC_, y.HASACC_) << what << " row " << r;
        ASSERT_EQ(x.TreeNode_, y.TreeNode_) << what << " row " << r;
        ASSERT_EQ(x.Filter_, y.Filter_) << what << " row " << r;
    }
    EXPECT_EQ(a.order(), b.order()) << what;
    // Copies the catalogue-line-to-row table into a vector so both lists can be compared with
    // EXPECT_EQ.
    const auto lineRows = [](const ProductList &l) {
        return std::vector<qint32>(l.catalogueLineRows().begin(), l.catalogueLineRows().end());
    };
    EXPECT_EQ(lineRows(a), lineRows(b)) << what;
}

TEST(ProductListRelease, RowsMadeInPartsEqualRowsMadeInOrder)
{
    // The same release read without its compiled line index (its lines found by scanning) is
    // made in order, row by row: the rows made in parts from the compiled index must be the
    // same, for every sales range, in another product-text language and region, with the
    // outdated products, and the hooks see every row once, in row order.
    QString error;
    // The last two arguments select the path that finds lines by scanning the bytes, which is the
    // row-by-row reference.
    const auto scanned = Catalogue::load(embeddedCatalogueTable, &error, true, true);
    ASSERT_TRUE(scanned) << qPrintable(error);
    const auto compiled = release();
    for (const SalesRange range : {SalesRange::WW, SalesRange::EU, SalesRange::US}) {
        ProductListOptions o;
        o.range = range;
        // Varies the outdated products, the language and the region with the range, so the three
        // runs cover different options.
        o.outdatedProducts = range == SalesRange::EU;
        o.productTextLanguage = range == SalesRange::US ? 7 : 4;
        o.region = range == SalesRange::US ? TLFPState::lfpNAM : TLFPState::lfpEMEA;
        auto inParts = std::make_shared<RecordingHooks>(false);
        auto inOrder = std::make_shared<RecordingHooks>(true);
        ProductList a, b;
        o.hooks = inParts;
        a.build(compiled, o);
        o.hooks = inOrder;
        b.build(scanned, o);
        expectSameRows(a, b,
                       range == SalesRange::WW   ? "WW"
                       : range == SalesRange::EU ? "EU"
                                                 : "US");
        EXPECT_EQ(inParts->decorated, inOrder->decorated);
        // Every row but the two additional products, the outdated ones included.
        ASSERT_EQ(qsizetype(inParts->decorated.size()), a.size() - 2);
        for (std::size_t k = 0; k < inParts->decorated.size(); ++k)
            ASSERT_EQ(inParts->decorated[k], a.row(qsizetype(k) + 2).PARTNO_) << k;
    }
    EXPECT_EQ(compiled->PARTNO_.count(), scanned->PARTNO_.count());
    EXPECT_EQ(compiled->NodeNames.count(), scanned->NodeNames.count());
}

TEST(TextTable, CompiledLineIndexThatDoesNotFitIsLeftAside)
{
    // A reader of a table whose index fits reads the lines of the index; an index of another
    // table, or a damaged one, is not used: the lines are found in the bytes.
    const QByteArrayView bytes = embeddedCatalogueTable(u"TYPE_");
    const QByteArrayView index = embeddedCatalogueLineIndex(u"TYPE_");
    ASSERT_FALSE(index.isEmpty());
    // The reader of this plain table sets the expected lines; each table built with an index is
    // compared with it.
    const TextTable plain = TextTable::fromProgramBytes(bytes);
    QByteArray damaged = index.toByteArray();
    damaged[damaged.size() - 1] = char(damaged[damaged.size() - 1] + 1); // the last line's length
    // The table's own index, another table's index, an index with its last byte changed, and one
    // cut short by a byte must all read the same lines as the plain table.
    for (const QByteArrayView other : {index, embeddedCatalogueLineIndex(u"SORTTYPE_"),
                                       QByteArrayView(damaged), index.first(index.size() - 1)}) {
        const TextTable t = TextTable::fromProgramBytes(bytes, other);
        ASSERT_EQ(t.count(), plain.count());
        // The start lines include the first and the last line, and each read goes at most 70 lines
        // or to the end.
        for (const qsizetype first :
             {qsizetype(0), qsizetype(63), qsizetype(64), plain.count() - 1}) {
            TextTable::Reader r(t, first), expected(plain, first);
            for (int k = 0; k < 70 && !expected.atEnd(); ++k)
                ASSERT_EQ(r.next(), expected.next()) << first << " + " << k;
            EXPECT_EQ(r.atEnd(), expected.atEnd());
        }
    }
}

TEST(ProductList, OutdatedTranslationChainsThroughTheEnglishBlock)
{
    // English block lines ("T4:0", "T4:1"); a text equal to line 0 becomes line 0 of language 2.
    using namespace CatalogueFixture;
    // The outdated table is built as bytes. Each line is a part number, a type code and a text
    // separated by ';', and a field after the text is ignored. The lines follow the two leading
    // bytes as UTF-16 code units, each ending in "\r\n".
    QByteArray outdated("\xFF\xFE", 2);
    for (const QString &l :
         {QStringLiteral("900;OLD-1;T4:0"), QStringLiteral("901;OLD-2;no such text"),
          QStringLiteral("902;OLD-3;T4:1;extra")}) {
        const QString withBreak = l + u"\r\n";
        outdated +=
            QByteArray(reinterpret_cast<const char *>(withBreak.utf16()), withBreak.size() * 2);
    }
    ProductListOptions o;
    o.outdatedProducts = true;
    o.productTextLanguage = 2;
    ProductList l;
    l.build(catalogue({{"100", "A"}}, {{QStringLiteral("OUTDATEDPRODUCTS"), outdated}}), o);
    // The single catalogue row comes first, followed by the three outdated rows.
    ASSERT_EQ(l.size(), 4);
    EXPECT_EQ(l.row(1).DESCRIPTION_, u"T2:0");
    // A text found nowhere in the English block is kept as it is.
    EXPECT_EQ(l.row(2).DESCRIPTION_, u"no such text");
    EXPECT_EQ(l.row(3).DESCRIPTION_, u"T2:1");
    EXPECT_EQ(l.row(3).TYPE_, u"OLD-3");
    // After retranslate(99), both the outdated row and the catalogue row show "ET:0".
    l.retranslate(99);
    EXPECT_EQ(l.row(1).DESCRIPTION_, u"ET:0");
    EXPECT_EQ(l.row(0).DESCRIPTION_, u"ET:0");
}

TEST(ProductList, MissingDesignationCodeGivesEmptyDescription)
{
    // Designation code 9999 has no text, so the description is empty instead of taken from another
    // line.
    const auto l = CatalogueFixture::list({{"100", "A", "", "0010"}, {"200", "B", "", "9999"}});
    EXPECT_EQ(l->row(0).DESCRIPTION_, u"T4:0");
    EXPECT_EQ(l->row(1).DESCRIPTION_, QString());
}

TEST(ProductList, PictureIdsAreReadInStepWithTheRows)
{
    using namespace CatalogueFixture;
    // Each row gets the id of its own line, also where the region skips lines.
    const std::vector<Product> products = {{"100", "A"}, {"200", "B"}, {"300", "C"}};
    const QMap<QString, QByteArray> extra = {
        {"PIC_", utf8Table({"PIC_", "p1", "p2", "p3"})},
        {"SIG_", utf8Table({"SIG_", "p1", QStringLiteral("ä2"), ""})},
        {"PARTNO_EU", utf8Table({"PARTNO_EU", "200", "300"})}};
    // Copied, read in place, and read in place as bytes compiled into the program.
    for (const int mode : {0, 1, 2}) {
        // Mode 0 copies the tables. Modes 1 and 2 read them in place, and mode 2 treats the bytes
        // as compiled into the program.
        const bool inPlace = mode > 0;
        const auto t = tables(products, extra);
        const auto c = Catalogue::load(
            [&t](QStringView name) {
                const auto it = t.find(name.toString());
                return it == t.end() ? QByteArrayView() : QByteArrayView(*it);
            },
            nullptr, inPlace, mode == 2);
        ASSERT_TRUE(c);
        ProductList l;
        ProductListOptions o;
        l.build(c, o);
        ASSERT_EQ(l.size(), 3);
        EXPECT_EQ(l.row(0).SIG_, u"p1");
        EXPECT_EQ(l.row(1).SIG_, QStringLiteral("ä2"));
        EXPECT_EQ(l.row(2).SIG_, u"");
        o.range = SalesRange::EU;
        l.build(c, o);
        ASSERT_EQ(l.size(), 2);
        EXPECT_EQ(l.row(0).SIG_, QStringLiteral("ä2")) << "in place " << inPlace;
        EXPECT_EQ(l.row(1).PIC_, u"p3");
    }
}

TEST(ProductListRelease, RowValuesOutliveTheListAndTheCatalogue)
{
    // Rows of a catalogue of their own point into the compiled tables and the shared values;
    // a copied row (a parts list, a result) keeps them when both are gone.
    const auto c = release();
    auto list = std::make_unique<ProductList>();
    // The list is built from a separate loadEmbedded() catalogue and is dropped below. The kept
    // copies are then compared with the catalogue from release().
    list->build(Catalogue::loadEmbedded(), ProductListOptions());
    std::vector<TListData> kept;
    for (const qsizetype r : {qsizetype(0), qsizetype(4711), list->size() - 1})
        kept.push_back(list->row(r));
    // Destroys the list, and with it its own catalogue, before the kept copies are read.
    list.reset();
    for (const TListData &d : kept) {
        const qsizetype i = d.sourceLine;
        EXPECT_EQ(d.PIC_, c->PIC_.at(i));
        EXPECT_EQ(d.SIG_, c->SIG_.at(i));
        EXPECT_EQ(d.SYM_, c->SYM_.at(i));
        EXPECT_EQ(d.PACKINGUNIT_, c->PACKINGUNIT_.at(i));
        EXPECT_EQ(d.XYNO_, c->XYNO_.at(i));
        EXPECT_EQ(d.ULVEXTYPE, c->ULVEXTYPE.at(i));
    }
}

TEST(ProductList, LimitedListAndRegionWalk)
{
    using namespace CatalogueFixture;
    const std::vector<Product> products = {{"100", "A"}, {"200", "B"}, {"300", "C"}, {"400", "D"}};
    ProductListOptions limited;
    limited.range = SalesRange::EU;
    // Only listed part numbers become rows, in catalogue order and not list order. "999" has no
    // line and is ignored.
    limited.limitedPartNumbers = QStringList{"300", "100", "999"};
    ProductList l;
    l.build(catalogue(products), limited);
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l.row(0).PARTNO_, u"100");
    EXPECT_EQ(l.row(1).PARTNO_, u"300");

    // A region list that is used up adds nothing further.
    ProductListOptions eu;
    eu.range = SalesRange::EU;
    ProductList r;
    // The EU list names 200 and 300, so 400 is never added once the list runs out.
    r.build(
        catalogue(products, {{QStringLiteral("PARTNO_EU"), utf8Table({"PARTNO_", "200", "300"})}}),
        eu);
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r.row(0).PARTNO_, u"200");
    EXPECT_EQ(r.row(1).PARTNO_, u"300");
}

TEST(ProductList, AddOnHooksPlaceRowsAndOffsetTheCatalogue)
{
    using namespace CatalogueFixture;
    struct ThreeProducts : NoAddOnRows {
        bool onTop = false;
        bool additionalProductsSortOnTop() const override { return onTop; }
        int addAdditionalProducts(ProductList &list, QChar group, int base) const override
        {
            for (int k = 0; k < 3; ++k) {
                TListData d;
                d.PARTNO_ = QStringLiteral("-%1").arg(k + 1);
                d.SEG_ = group;
                d.BTN_ = QStringLiteral("A");
                d.SORTTYPE_ = base + k;
                d.TreeNode_[0] = 9002;
                list.appendRow(d);
            }
            // The catalogue SORTTYPE_ values are raised by this amount when the added rows sort on
            // top.
            return 2;
        }
    };
    for (const bool onTop : {true, false}) {
        ProductListOptions o;
        auto rows = std::make_shared<ThreeProducts>();
        rows->onTop = onTop;
        o.hooks = rows;
        ProductList l;
        l.build(catalogue({{"100", "A"}, {"200", "B"}}), o);
        ASSERT_EQ(l.size(), 5);
        const TListData &firstInList = l.row(l.order().front());
        if (onTop) {
            EXPECT_EQ(firstInList.PARTNO_, u"-1");
            EXPECT_EQ(l.GetDataForPartNo(u"100")->SORTTYPE_, 3) << "catalogue value 1 raised by 2";
        } else {
            EXPECT_EQ(firstInList.PARTNO_, u"100");
            // Not on top, the third added row is last with base + 2 = 100002, so the list passed
            // it base 100000.
            EXPECT_EQ(l.row(l.order().back()).SORTTYPE_, 100002);
        }
    }
}

TEST(ProductList, PartNumberDisplayOfAdditionalProducts)
{
    ProductList l;
    l.AdditionalProductsDescription = {
        QStringLiteral("Group 1"), {}, {}, QStringLiteral("Group 4")};
    // A part number starting with '-' shows the group description at index category - 9000. 9003
    // gives "Group 4", and categories outside 9000–9009 fall back to group 1. Other part numbers,
    // including empty ones, are shown unchanged.
    const std::vector<std::tuple<QString, int, QString>> cases = {
        {"-12", 9003, "Group 4"},
        {"-12", 9000, "Group 1"},
        {"-12", 9999, "Group 1"}, // outside the ten groups: group 1, never out of range
        {"-12", 0, "Group 1"},
        {"12", 9003, "12"},
        {"", 9003, ""}};
    for (const auto &[partNo, category, shown] : cases)
        EXPECT_EQ(l.IsDIZPart(partNo, category), shown) << qPrintable(partNo) << " " << category;
}

TEST(ProductList, LookUpsAnswerTheFirstRowInListOrder)
{
    using namespace CatalogueFixture;
    // Line order and list order differ: 200 (sort 5) comes after 100b (sort 1) in the list.
    const auto l = list({{"200", "ABC", "", "0010", 5},
                         {"0123", "abc", "", "0015", 3},
                         {"100", "QS-4", "F", "0010", 1},
                         {"200", "DUP", "", "0010", 2}});
    // Part 200 appears twice. The look-up gives DUP (sort 2), not ABC (sort 5), because it answers
    // the first row in list order.
    EXPECT_EQ(l->GetDataForPartNo(u"200")->TYPE_, u"DUP");
    EXPECT_EQ(l->GetBTNForPartNo(u"100"), u"F");
    EXPECT_EQ(l->GetBNNForPartNo(u"0123"), u"T4:1");
    EXPECT_EQ(l->GetPICForPartNo(u"999"), QString());
    // Part numbers are compared as text, so "123" does not match "0123".
    EXPECT_FALSE(l->IsValidPartNo(u"123"));
    EXPECT_TRUE(l->IsValidPartNo(u"0123"));

    struct Case {
        const char *text;
        const char *partNo; // nullptr: no row
    };
    for (const Case &k : {Case{"0123", "0123"}, Case{"123", nullptr}, Case{"abc", "200"},
                          Case{"qs-4", "100"}, Case{"", nullptr}}) {
        const int r = l->FindItemInProductList(QString::fromLatin1(k.text));
        if (!k.partNo) {
            EXPECT_EQ(r, -1) << k.text;
            continue;
        }
        EXPECT_EQ(r >= 0 ? l->row(r).PARTNO_.toString() : QString(), QString::fromLatin1(k.partNo))
            << k.text;
    }
}

// The fixture's fifth values set SORTTYPE_, so the initial order is 3, 20, 100.
TEST(ProductList, SortingByColumnsAndVisibility)
{
    auto l = CatalogueFixture::list({{"20", "B-2", "", "0010", 2},
                                     {"3", "A-10", "X", "0015", 1},
                                     {"100", "A-9", "", "0010", 3}});
    auto partNosInOrder = [&l] {
        QStringList out;
        for (int r : l->order())
            out << l->row(r).PARTNO_;
        return out;
    };
    EXPECT_EQ(partNosInOrder(), QStringList({"3", "20", "100"}));
    l->sortBy(2, Qt::AscendingOrder); // natural order of part numbers
    EXPECT_EQ(partNosInOrder(), QStringList({"3", "20", "100"}));
    // Type codes compare their digits by value, so A-9 comes before A-10, which comes before B-2.
    l->sortBy(14, Qt::AscendingOrder); // type codes, digits by value
    EXPECT_EQ(partNosInOrder(), QStringList({"100", "3", "20"}));
    // Descending by sort group puts "X" (part 3) first. Rows 20 and 100 share "W" and keep their
    // previous relative order, 100 before 20.
    l->sortBy(0, Qt::DescendingOrder); // sort groups "X" and "W"; equal keys keep their order
    EXPECT_EQ(partNosInOrder(), QStringList({"3", "100", "20"}));
    // positionOf maps a row index to its place in the order: row 0 (part 20) is now last, at
    // position 2.
    EXPECT_EQ(l->positionOf(0), 2);

    EXPECT_EQ(l->visibleCount(), 3);
    l->setVisible(1, false);
    // Hiding a row twice counts once, so the visible count drops by only one.
    l->setVisible(1, false);
    EXPECT_EQ(l->visibleCount(), 2);
    l->setAllVisible(true);
    EXPECT_EQ(l->visibleCount(), 3);
}

} // namespace

namespace {

TEST(ProductListRelease, DataSheetNamesJoinByLineWhenThePackIsPresent)
{
    QFile file(QStringLiteral(ORVANTA_RELEASE_DIR "/PDF.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    auto c = Catalogue::loadEmbedded();
    // PDF_ is replaced with the pack file's table, which must have the same number of lines as the
    // part-number table so rows and lines match.
    c->PDF_ = TextTable::fromBytes(pdf);
    ASSERT_EQ(c->PDF_.count(), c->PARTNO_.count());
    ProductListOptions o;
    ProductList without;
    without.build(c, o);
    EXPECT_TRUE(without.row(0).PDF_.isEmpty()) << "no pack, no local data sheet";
    o.localCatAvailable = true;
    ProductList with;
    with.build(c, o);
    // Row r takes line r + 1 of the PDF table, stored as Latin-1 bytes.
    for (qsizetype r : {qsizetype(0), with.size() - 1})
        EXPECT_EQ(with.row(r).PDF_, c->PDF_.at(r + 1).toLatin1());
    EXPECT_FALSE(with.row(0).PDF_.isEmpty());
}

} // namespace
