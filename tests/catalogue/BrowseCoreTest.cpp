/*
 * Tests the browsing core over a catalogue: the wildcard matcher and the row filter built from a
 * FilterState, the category tree and how applying a node sets row visibility in a ProductList, the
 * search history with its timer and stored settings, and accessory lists built from a server
 * answer or an additional product. The tree tests use the fixture's release catalogue and one list
 * built once and shared; the other tests build small lists from rows given inline. Tests that
 * change the shared list's visibility or the default locale set them back at the end, since both
 * outlive the test.
 */
#include "catalogue/Accessories.h"
#include "catalogue/AddOnFiles.h"
#include "catalogue/CategoryTree.h"
#include "catalogue/ProductList.h"
#include "catalogue/RowFilter.h"
#include "catalogue/SearchHistory.h"
#include "shell/SettingsStore.h"
#include "support/CatalogueFixture.h"

#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using CatalogueFixture::release;

// Built once, on first call, for the worldwide range with outdated products, because building the
// release list is costly; every test that changes row visibility must reset it.
std::shared_ptr<ProductList> releaseList()
{
    static const std::shared_ptr<ProductList> built = [] {
        ProductListOptions o;
        o.range = SalesRange::WW;
        o.outdatedProducts = true;
        auto l = std::make_shared<ProductList>();
        l->build(release(), o);
        return l;
    }();
    return built;
}

// Snapshot of each row's visible flag, used to compare two ways of applying the same node.
std::vector<bool> visibility(const ProductList &l)
{
    std::vector<bool> v(std::size_t(l.size()));
    for (qsizetype r = 0; r < l.size(); ++r)
        v[std::size_t(r)] = l.isVisible(r);
    return v;
}

TEST(RowFilter, WildcardMatchFollowsTheAlgorithm)
{
    struct Case {
        const char16_t *value;
        const char16_t *filter;
        bool match;
    } cases[] = {
        {u"LONG CYLINDER", u"CYL*DER", true},
        {u"CYLINDER", u"C?LINDER", true},
        {u"CLINDER", u"C?LINDER", false},
        {u"ABC-12", u"", true},
        {u"ABC-12", u"*", true},
        // "?" needs a character: only-wildcard filters do not keep every row.
        {u"", u"?", false},
        {u"A", u"??", false},
        {u"AB", u"??", true},
        {u"AB", u"*?*?*", true},
        {u"A", u"*?*?*", false},
        // Backtracking to the last star after a partial match.
        {u"AAB", u"AB", true},
        {u"XABAC", u"AB*AC", true},
        {u"XABAD", u"AB*AC", false},
        {u"MISSISSIPPI", u"SS*PP?", true},
        {u"ABC", u"ABCD", false},
    };
    // Value and filter go in as views of the literals; all cases use the same case on both sides.
    for (const Case &c : cases)
        EXPECT_EQ(MatchesWildcard(QStringView(c.value), QStringView(c.filter)), c.match)
            << QString::fromUtf16(c.value).toStdString() << " / "
            << QString::fromUtf16(c.filter).toStdString();
}

TEST(RowFilter, PredicateCombinesEveryActiveFilter)
{
    TListData row;
    row.PARTNO_ = QStringLiteral("100");
    row.TYPE_ = QStringLiteral("DSBC-32-100");
    row.DESCRIPTION_ = QStringLiteral("Long cylinder");
    row.SEG_ = QStringLiteral("A");
    row.Filter_[0] = true;
    row.AdditionalInformation[2] = QStringLiteral("blue");
    // A copy that differs only in the case of the type code.
    TListData lower = row;
    lower.TYPE_ = QStringLiteral("dsbc-32-100");

    FilterState s;
    s.typeOn = true;
    // "bc-32" finds "DSBC-32-100" in its middle, so the typed text is upper-cased and may match
    // anywhere in the type code.
    s.typeText = QStringLiteral("bc-32");
    EXPECT_TRUE(RowFilter(s).ProductMatchesFilter(row));
    EXPECT_FALSE(RowFilter(s).ProductMatchesFilter(lower)); // type codes are not upper-cased
    s.designationOn = true;
    s.designationText = QStringLiteral("cyl*der");
    EXPECT_TRUE(RowFilter(s).ProductMatchesFilter(row));
    s.addInfoOn[2] = true;
    s.addInfoText[2] = QStringLiteral("red");
    EXPECT_TRUE(RowFilter(s).ProductMatchesFilter(row)); // file 3 not loaded: inactive
    s.addInfoLoaded[2] = true;
    EXPECT_FALSE(RowFilter(s).ProductMatchesFilter(row));
    s.addInfoText[2] = QStringLiteral("LU");
    // "LU" finds "blue": add-info text is compared without regard to case and may match inside the
    // value.
    EXPECT_TRUE(RowFilter(s).ProductMatchesFilter(row));
    s.coreRange = true;
    s.productFilter = {true, true};
    // With both product filters on, a row needs both Filter_ flags.
    EXPECT_FALSE(RowFilter(s).ProductMatchesFilter(row)); // filters 1 and 2 both required
    row.Filter_[1] = true;
    EXPECT_TRUE(RowFilter(s).ProductMatchesFilter(row));
    row.SEG_ = QStringLiteral("W");
    // Only the segment changed, and the row is now dropped: with these settings segment "W" fails
    // where "A" passed.
    EXPECT_FALSE(RowFilter(s).ProductMatchesFilter(row));
}

TEST(RowFilter, SearchKeyFilterWantsTheKeysTypeCode)
{
    TListData catalogueRow, keyRow;
    catalogueRow.PARTNO_ = keyRow.PARTNO_ = QStringLiteral("555");
    catalogueRow.BTN_ = keyRow.BTN_ = QStringLiteral("F");
    catalogueRow.TYPE_ = QStringLiteral("VTUG-10");
    // The key row shares part number and BTN_ with the catalogue row; only its type code, the
    // key's IDs joined by " | ", differs.
    keyRow.TYPE_ = QStringLiteral("A1 | B2");
    AddOn::SearchKeyStore keys;
    keys.push_back(*AddOn::TAddSearchKey::fromLine(QStringLiteral("C-1=555;A1;B2")));
    FilterState s;
    s.searchKeys = true;
    // With the key filter on, only the row whose type code is the key's passes.
    const RowFilter f(s, &keys);
    EXPECT_TRUE(f.ProductMatchesFilter(keyRow));
    EXPECT_FALSE(f.ProductMatchesFilter(catalogueRow));
}

TEST(RowFilter, UpperCaseIgnoresTheLocale)
{
    const QLocale before;
    // Under the Turkish locale, locale-aware upper-casing turns 'i' into a dotted capital I, which
    // would stop "pin" from matching.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    EXPECT_EQ(filterUpper(u"pin-ix"), QStringLiteral("PIN-IX"));
    TListData row;
    row.DESCRIPTION_ = QStringLiteral("Fitting with pin");
    FilterState s;
    s.designationOn = true;
    s.designationText = QStringLiteral("pin");
    EXPECT_TRUE(RowFilter(s).ProductMatchesFilter(row));
    // The default locale is global, so it is put back for the tests that follow.
    QLocale::setDefault(before);
}

class CategoryTreeRelease : public ::testing::Test {
protected:
    // Each test gets a fresh tree of the release catalogue with names from slot 4.
    void SetUp() override { tree.build(*release(), 4); }
    CategoryTree tree;
};

TEST_F(CategoryTreeRelease, BuildsEveryCatalogueNodeUnderItsParent)
{
    // 2,008 catalogue nodes plus the outdated node.
    ASSERT_EQ(tree.size(), int(release()->TREENODES_.count()) + 1);
    // For every node: it is listed among its parent's children, its name is the one of its table
    // line, and a positive Id finds the node again.
    for (int i = 0; i < tree.size(); ++i) {
        const auto &n = tree.node(i);
        if (n.parent >= 0)
            EXPECT_EQ(tree.node(n.parent).children.end() !=
                          std::find(tree.node(n.parent).children.begin(),
                                    tree.node(n.parent).children.end(), i),
                      true);
        if (n.tableLine >= 0)
            EXPECT_EQ(n.data.Name, release()->NodeName(n.tableLine, 4));
        if (n.data.Id > 0)
            EXPECT_EQ(tree.FindTreeNodeById(n.data.Id), i);
    }
    // Id 0 finds no node.
    EXPECT_EQ(tree.FindTreeNodeById(0), -1);
    // The outdated node sits at the top level.
    EXPECT_EQ(tree.node(tree.FindTreeNodeById(CategoryTree::kOutdated)).parent, -1);
}

TEST_F(CategoryTreeRelease, OnePassClickEqualsThePerNodeWalk)
{
    auto list = releaseList();
    FilterState none, typed;
    typed.typeOn = true;
    typed.typeText = QStringLiteral("-1");
    // Two main categories, a group and a leaf, each with and without the filter (the walk per
    // node is slow; two whole subtrees are enough).
    std::vector<int> nodes;
    // Up to two top-level catalogue nodes with an Id from 1 to 7999; a group and a leaf under the
    // first follow.
    for (int top : tree.topLevel())
        if (tree.node(top).data.Id > 0 && tree.node(top).data.Id < 8000 && nodes.size() < 2)
            nodes.push_back(top);
    ASSERT_FALSE(nodes.empty());
    // at() throws when the first node has no children, which fails the test instead of reading
    // past the end.
    const int group = tree.node(nodes[0]).children.at(0);
    nodes.push_back(group);
    nodes.push_back(tree.node(group).children.at(0));
    nodes.push_back(tree.FindTreeNodeById(CategoryTree::kOutdated));
    for (const FilterState *s : {&none, &typed}) {
        const RowFilter f(*s);
        for (int node : nodes) {
            // applyPerNode is the slow reference walk; its count and visibility are what apply
            // must reproduce.
            const qsizetype oracleCount = tree.applyPerNode(node, *list, f);
            const std::vector<bool> oracle = visibility(*list);
            // Reset first, so apply does not start from the reference's result.
            list->setAllVisible(true);
            EXPECT_EQ(tree.apply(node, *list, f), oracleCount) << node;
            EXPECT_EQ(visibility(*list), oracle) << node;
            EXPECT_GT(oracleCount, 0) << node;
        }
    }
    // The all-products node: every row, or those the filter keeps.
    EXPECT_EQ(tree.apply(-1, *list, RowFilter(none)), list->size());
    const qsizetype filtered = tree.apply(-1, *list, RowFilter(typed));
    EXPECT_LT(filtered, list->size());
    // The shared list is left all visible for the next test.
    list->setAllVisible(true);
}

TEST(CategoryTree, NodeNamesOfEstonianAndCatalanAreEnglishAndSpanish)
{
    // Slots 99 and 98 map to 4 and 6 for names, 6 stays 6, and renaming uses slots 27 and 26.
    EXPECT_EQ(CategoryTree::nodeNameSlot(99), 4);
    EXPECT_EQ(CategoryTree::nodeNameSlot(98), 6);
    EXPECT_EQ(CategoryTree::nodeNameSlot(6), 6);
    EXPECT_EQ(CategoryTree::renameNameSlot(99), 27);
    EXPECT_EQ(CategoryTree::renameNameSlot(98), 26);
    // Build in one language and rename into another gives the same names as a build there,
    // also with the customer's nodes in between.
    CategoryTreeExtras extras;
    extras.additionalNodes = {QStringLiteral("8000;0;X"), QStringLiteral("8001;8000;")};
    extras.additionalNodeNames = {QStringLiteral("Own"), QStringLiteral("Own 1")};
    CategoryTree renamed, direct;
    // Built in slot 4 and renamed into 3 must equal a build in 3 node by node, and the customer's
    // nodes keep their own names and parent.
    renamed.build(*release(), 4, extras);
    renamed.rename(*release(), 3, QString());
    direct.build(*release(), 3, extras);
    ASSERT_EQ(renamed.size(), direct.size());
    for (int i = 0; i < renamed.size(); ++i)
        EXPECT_EQ(renamed.node(i).data.Name, direct.node(i).data.Name);
    EXPECT_EQ(renamed.node(renamed.FindTreeNodeById(8001)).data.Name, QStringLiteral("Own 1"));
    EXPECT_EQ(renamed.node(renamed.FindTreeNodeById(8001)).parent, renamed.FindTreeNodeById(8000));
}

TEST(CategoryTree, SpecialNodesShowTheirRowsWithoutFilters)
{
    auto list = CatalogueFixture::list(
        {{QStringLiteral("11"), QStringLiteral("T-1"), QStringLiteral("F")},
         {QStringLiteral("12"), QStringLiteral("T-2")},
         {QStringLiteral("11"), QStringLiteral("A1 | B2"), QStringLiteral("F")}});
    // Row 1 is the only row flagged; node 8503, captioned through productFilterCaptions[2], must
    // show exactly it.
    list->setFilterFlag(1, 2, true);
    CategoryTreeExtras extras;
    extras.searchKeyCaption = QStringLiteral("My keys");
    extras.productFilterCaptions[2] = QStringLiteral("Filter 3");
    CategoryTree tree;
    tree.build(*list->catalogue(), 4, extras);
    AddOn::SearchKeyStore keys;
    keys.push_back(*AddOn::TAddSearchKey::fromLine(QStringLiteral("C-1=11;A1;B2")));
    FilterState typed;
    typed.typeOn = true;
    typed.typeText = QStringLiteral("nothing");
    // The typed filter matches no row, yet the key node shows the one key row: special nodes
    // ignore the filters.
    EXPECT_EQ(tree.apply(tree.FindTreeNodeById(8500), *list, RowFilter(typed), &keys), 1);
    EXPECT_TRUE(list->isVisible(2));
    EXPECT_EQ(tree.apply(tree.FindTreeNodeById(8503), *list, RowFilter(typed), &keys), 1);
    EXPECT_TRUE(list->isVisible(1));
}

struct MemoryStore {
    // The folder is declared before the store, so it exists when the store opens its file, and
    // both are removed with the struct.
    QTemporaryDir dir;
    SettingsStore store{dir.filePath(QStringLiteral("s.conf"))};
};

TEST(SearchHistory, RecordsNewProductsOnceAndByTypeCode)
{
    // The clock is fixed at 09:05 so menu captions are predictable.
    SearchHistory h([] { return QTime(9, 5); });
    using T = SearchHistory::Tick;
    // Empty input waits; the same product twice in a row is recorded once.
    EXPECT_EQ(h.TimerHistoryTimer({}), T::Wait);
    EXPECT_EQ(h.TimerHistoryTimer({"100", "ABC-1", "100", {}}), T::Recorded);
    EXPECT_EQ(h.TimerHistoryTimer({"100", "ABC-1", "100", {}}), T::Wait);
    EXPECT_EQ(h.TimerHistoryTimer({"200", "X-2", "X-2", "B2"}), T::Recorded);
    // Part 100 again, now searched by type code, counts as new.
    EXPECT_EQ(h.TimerHistoryTimer({"100", "ABC-1", "ABC-1", {}}), T::Recorded);
    h.isHistoryMenuOpen = true;
    // While the history menu is open the timer restarts and nothing is recorded, so three entries
    // remain.
    EXPECT_EQ(h.TimerHistoryTimer({"300", "Y", "Y", {}}), T::Restart);
    ASSERT_EQ(h.count(), 3);
    // Searched by number: the type code comes back as the first input.
    EXPECT_EQ(h.items()[0].ID1, QStringLiteral("ABC-1"));
    EXPECT_EQ(h.items()[1].TYPE_, QStringLiteral("X-2\u23F9B2"));
    // Newest first in the menu.
    EXPECT_EQ(h.menuCaption(0), QStringLiteral("[09:05]   100\tABC-1"));
    EXPECT_EQ(h.entryOfMenuLine(0), 2);
    // '&' is doubled so the menu does not take it as a shortcut marker.
    EXPECT_EQ(SearchHistory::menuText(QStringLiteral("A&B")), QStringLiteral("A&&B"));
}

TEST(SearchHistory, SavingWritesTheLastEntriesFromZeroAndLeavesHigherNumbersAsStored)
{
    MemoryStore m;
    SearchHistory first;
    for (int i = 0; i < 15; ++i)
        first.Add2History(QString::number(100 + i), QStringLiteral("T%1").arg(i), {}, {});
    // With a maximum of 10, only the last ten of the fifteen entries, 105 to 114, are stored.
    first.save(m.store, 10);
    SearchHistory second;
    second.load(m.store, 10);
    ASSERT_EQ(second.count(), 10);
    EXPECT_EQ(second.items().front().PARTNO_, QStringLiteral("105"));
    EXPECT_EQ(second.items().back().PARTNO_, QStringLiteral("114"));
    // Cleared and three new entries: they take numbers 0 to 2, the earlier 3 to 9 stay.
    second.clear();
    for (int i = 0; i < 3; ++i)
        second.Add2History(QString::number(900 + i), QStringLiteral("N"), {}, {});
    // The three new entries take numbers 0 to 2; the stored numbers 3 to 9 still hold 108 to 114
    // and load after them.
    second.save(m.store, 10);
    SearchHistory third;
    third.load(m.store, 10);
    QStringList partNos;
    for (const THistoryItem &e : third.items())
        partNos << e.PARTNO_;
    EXPECT_EQ(partNos,
              (QStringList{"900", "901", "902", "108", "109", "110", "111", "112", "113", "114"}));
    // Max 0 stores and restores nothing; the stored numbers wait for a larger maximum.
    third.save(m.store, 0);
    SearchHistory fourth;
    fourth.load(m.store, 0);
    EXPECT_EQ(fourth.count(), 0);
    // The stored entries are still there and load again under a larger maximum.
    fourth.load(m.store, 2);
    EXPECT_EQ(fourth.count(), 2);
}

QByteArray answer(const QString &groups)
{
    // Wraps the group elements in the document envelope the parser expects.
    return (u"<xQarto:Document><xQarto:ApplicationParameter><xQartoDocument>" + groups +
            u"</xQartoDocument></xQarto:ApplicationParameter></xQarto:Document>")
        .toUtf8();
}

TEST(Accessories, GroupsBecomeHeadingsAndMissingPartsAreSkipped)
{
    const QStringList units{QStringLiteral("PACKINGUNIT_"), QStringLiteral("1"),
                            QStringLiteral("10"), QStringLiteral("1")};
    auto list = CatalogueFixture::list(
        {{QStringLiteral("11"), QStringLiteral("T-1")},
         {QStringLiteral("12"), QStringLiteral("T-2")},
         {QStringLiteral("13"), QStringLiteral("T-3")}},
        {{QStringLiteral("PACKINGUNIT_"), CatalogueFixture::utf8Table(units)}});
    // Direct has one known part; Other has unknown part 99 and part 13 with an empty type; Nested
    // holds a sub-group.
    const auto groups = parseAccessoryAnswer(
        answer(u"<g><n>Direct</n><p><pn>12</pn><pt>T-2-X</pt></p></g>"
               u"<g><n>Other</n><p><pn>99</pn><pt>gone</pt></p><p><pn>13</pn><pt></pt></p></g>"
               u"<g><n>Nested</n><g><n>ignored</n><p><pn>11</pn><pt>T-1</pt></p></g></g>"_qs));
    ASSERT_TRUE(groups);
    const auto children = AccessoryExpander::fromGroups(*list, *groups);
    ASSERT_EQ(children.size(), 3u);
    EXPECT_EQ(children[0].data.TYPE_, QStringLiteral("Nested")); // sub-grouped heading first
    EXPECT_TRUE(children[0].data.IsAccCategory);
    EXPECT_EQ(children[1].data.TYPE_, QStringLiteral("Direct"));
    ASSERT_EQ(children[1].children.size(), 1u);
    const TListData &acc = children[1].children[0].data;
    EXPECT_TRUE(acc.IsAccessory);
    EXPECT_EQ(acc.TYPE_, QStringLiteral("T-2-X"));
    // The packing unit comes from the list's PACKINGUNIT_ table for part 12.
    EXPECT_EQ(acc.PACKINGUNIT_, QStringLiteral("10"));
    // 99 is not in the list: left out, 13 after it still shown with its own type code.
    ASSERT_EQ(children[2].children.size(), 1u);
    EXPECT_EQ(children[2].children[0].data.PARTNO_, QStringLiteral("13"));
    EXPECT_EQ(children[2].children[0].data.TYPE_, QStringLiteral("T-3"));

    // Text that is not XML gives no groups.
    EXPECT_FALSE(parseAccessoryAnswer("not xml <"));
    AccessoryAnswerLimits small;
    small.maxItems = 1;
    // With maxItems 1, an answer of two items is rejected as a whole.
    EXPECT_FALSE(parseAccessoryAnswer(
        answer(u"<g><n>a</n><p><pn>1</pn></p><p><pn>2</pn></p></g>"_qs), small));
}

TEST(Accessories, AdditionalProductListsKeysAndQuantities)
{
    auto list = CatalogueFixture::list({{QStringLiteral("4711"), QStringLiteral("T-1")},
                                        {QStringLiteral("12"), QStringLiteral("A1 | B2")}});
    TListData product;
    product.BTN_ = QStringLiteral("A");
    product.HASACC_ = true;
    // Entries are separated by commas, each a part number or a customer key with an optional "|"
    // quantity; "missing" matches nothing and is left out.
    product.XYNO_ = QStringLiteral("4711,C-100|2,missing");
    EXPECT_FALSE(AccessoryExpander::needsRequest(product));
    const std::vector<CustomerSearchKey> keys{{QStringLiteral("12"), QStringLiteral("C-100"),
                                               QStringLiteral("A1"), QStringLiteral("B2")}};
    // C-100 leads through the customer key to part 12, whose row gives the " | " type code.
    const auto children = AccessoryExpander::fromAdditionalProduct(*list, product, keys);
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children[0].data.PARTNO_, QStringLiteral("4711"));
    EXPECT_EQ(children[0].data.PACKINGUNIT_, QStringLiteral("1"));
    EXPECT_EQ(children[1].data.TYPE_, QStringLiteral("A1 | B2"));
    EXPECT_EQ(children[1].data.PACKINGUNIT_, QStringLiteral("2"));
    EXPECT_NE(list->row(1).PACKINGUNIT_, QStringLiteral("2")); // the key's row is unchanged
}

} // namespace
