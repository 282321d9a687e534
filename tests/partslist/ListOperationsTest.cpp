/*
 * Unit tests for the parts-list operations: sorting by a column, moving selected rows, multiplying
 * and rounding quantities, merging duplicate rows, and the helpers used after a delete. They also
 * cover how PartsListModel permutes, moves, removes and edits rows, and how PartsListStore empties
 * lists. Small helpers build rows from plain strings and turn the returned index orders back into
 * strings, so each expectation reads as a short text. The model test runs under
 * QAbstractItemModelTester in fatal mode, so any inconsistent model signal during a change aborts
 * the test.
 */
#include "partslist/ListOperations.h"

#include "partslist/PartsListModel.h"

#include <QAbstractItemModelTester>
#include <QItemSelectionModel>

#include <gtest/gtest.h>

namespace {

using namespace PartsListColumn;

// Type is derived as "T-" plus the part number, so rows with the same part number also share a
// type, and a row without a part number has no type either.
PartsListRow row(const QString &qty, const QString &partNo = {}, const QString &id1 = {},
                 const QString &id2 = {}, const QString &pu = {})
{
    PartsListRow r;
    r[Quantity] = qty;
    r[PartNo] = partNo;
    r[Type] = partNo.isEmpty() ? QString() : QStringLiteral("T-") + partNo;
    r[ID1] = id1;
    r[ID2] = id2;
    r[PU] = pu;
    return r;
}

// Builds one row per value, with only column c filled; every other cell keeps its default.
std::vector<PartsListRow> column(int c, const QStringList &values)
{
    std::vector<PartsListRow> rows;
    for (const QString &v : values) {
        PartsListRow r;
        r[c] = v;
        rows.push_back(r);
    }
    return rows;
}

// order holds row indices, so for {"10","9","100"} the order {1,0,2} yields {"9","10","100"}.
QStringList apply(const std::vector<PartsListRow> &rows, const std::vector<int> &order, int c)
{
    QStringList out;
    for (int i : order)
        out << rows[std::size_t(i)][c];
    return out;
}

// Numbers compare as numbers, any other pair as texts without regard to case: a text that sorts
// before a number's digits goes before it, one that sorts after them after it.
TEST(ListSort, PairsCompareAsNumbersOrAsTextsBothWays)
{
    // In the last case, descending is not the mirror image of ascending: "abc" and "Abc" keep
    // their input order in both directions, and "1a" lands at a different place among the numbers.
    const struct {
        QStringList cells, ascending, descending;
    } cases[] = {
        {{"10", "9", "100"}, {"9", "10", "100"}, {"100", "10", "9"}},
        {{"10", "ABC", "9"}, {"9", "10", "ABC"}, {"ABC", "10", "9"}},
        {{"10", "#A", "9"}, {"#A", "9", "10"}, {"10", "9", "#A"}},
        // A set whose comparison goes round in a circle ("9" < "10" < "1a" < "9") still sorts
        // every number and every text among its kind, with equal texts in their own order.
        {{"1a", "10", "abc", "9", "ABD", "-2147483648", "2147483647", "Abc"},
         {"-2147483648", "1a", "9", "10", "2147483647", "abc", "Abc", "ABD"},
         {"ABD", "abc", "Abc", "2147483647", "1a", "10", "9", "-2147483648"}},
    };
    // Both directions are checked for every case, and the cells are streamed in so a failure names
    // the case.
    for (const auto &c : cases) {
        const auto rows = column(PartNo, c.cells);
        EXPECT_EQ(apply(rows, ListOperations::sortOrder(rows, PartNo, false), PartNo), c.ascending)
            << qPrintable(c.cells.join(u' '));
        EXPECT_EQ(apply(rows, ListOperations::sortOrder(rows, PartNo, true), PartNo), c.descending)
            << qPrintable(c.cells.join(u' '));
    }
}

TEST(ListSort, LineNumbersRestoreTheAddedOrderAndClicksFlipTheDirection)
{
    const auto rows = column(LineNo, {"3", "1", "2"});
    EXPECT_EQ(apply(rows, ListOperations::sortOrder(rows, LineNo, false), LineNo),
              QStringList({"1", "2", "3"}));

    // click returns whether the sort is descending. Repeating a column flips it (2 gives false,
    // true, false), and switching columns resets it to false.
    ListOperations::SortState s;
    EXPECT_FALSE(s.click(0)); // the first sort is ascending on any column
    EXPECT_FALSE(s.click(2));
    EXPECT_TRUE(s.click(2));
    EXPECT_FALSE(s.click(2));
    EXPECT_FALSE(s.click(5));
    EXPECT_FALSE(s.click(0)); // another column starts ascending again
}

// 'x' marks a selected row and any other character an unselected one, so ".x.x." gives
// {false,true,false,true,false}.
std::vector<bool> flags(const QString &pattern)
{
    std::vector<bool> f;
    for (QChar c : pattern)
        f.push_back(c == u'x');
    return f;
}

// Turns index i into the i-th letter, so {1,0,2} reads "bac".
QString moved(const std::vector<int> &order)
{
    QString s;
    for (int i : order)
        s += QChar(u'a' + i);
    return s;
}

TEST(ListMove, BlocksMoveWholeAndStayAtTheEdges)
{
    // Each string is the expected order of rows a to e. For ".x.x.", Up lets b and d each pass one
    // unselected neighbour ("badce"), and Top gathers them first in their own order ("bdace").
    struct Case {
        const char *selected;
        const char *up, *down, *top, *bottom;
    } cases[] = {
        {".x.x.", "badce", "acbed", "bdace", "acebd"},
        {"x.x..", "acbde", "badce", "acbde", "bdeac"},
        {"xx...", "abcde", "cabde", "abcde", "cdeab"}, // block at the top stays in its order
        {"...xx", "abdec", "abcde", "deabc", "abcde"}, // block at the bottom likewise
        {".xx..", "bcade", "adbce", "bcade", "adebc"},
        {".....", "abcde", "abcde", "abcde", "abcde"},
    };
    for (const Case &c : cases) {
        const auto sel = flags(QString::fromLatin1(c.selected));
        EXPECT_EQ(moved(ListOperations::moveUp(sel)), QLatin1String(c.up)) << c.selected;
        EXPECT_EQ(moved(ListOperations::moveDown(sel)), QLatin1String(c.down)) << c.selected;
        EXPECT_EQ(moved(ListOperations::moveToTop(sel)), QLatin1String(c.top)) << c.selected;
        EXPECT_EQ(moved(ListOperations::moveToBottom(sel)), QLatin1String(c.bottom)) << c.selected;
    }
}

TEST(ListQuantities, MultiplyAndRoundIn64BitsAndSkipWhatDoesNotFit)
{
    const std::vector<PartsListRow> rows = {
        row("3", {}, {}, {}, "5"),          row("abc", {}, {}, {}, "5"),
        row("7", {}, {}, {}, "5"),          row("10", {}, {}, {}, "5"),
        row("7", {}, {}, {}, "0"),          row("7", {}, {}, {}, ""),
        row("7", {}, {}, {}, "-5"),         row("2000000000", {}, {}, {}, "3"),
        row("2147483647", {}, {}, {}, "2"),
    };
    // Row 1 holds letters and row 7 gives 4000000000, which is above 2147483647, so the result
    // only lists rows 0 and 2 with their new quantities.
    const auto mul = ListOperations::multiplyQuantities(rows, {0, 1, 2, 7}, 2);
    ASSERT_EQ(mul.size(), 2u); // letters and the overflowing row stay
    EXPECT_EQ(mul[0].row, 0);
    EXPECT_EQ(mul[0].quantity, "6");
    EXPECT_EQ(mul[1].row, 2);
    EXPECT_EQ(mul[1].quantity, "14");

    // Each quantity is raised to the next multiple of its unit: 3 with unit 5 becomes 5, 7 becomes
    // 10, and 2000000000 with unit 3 becomes 2000000001.
    const auto round = ListOperations::roundToPackingUnits(rows);
    // Keying the changes by row makes the comparison independent of the order in which they are
    // returned.
    std::map<int, QString> byRow;
    for (const auto &c : round)
        byRow[c.row] = c.quantity;
    EXPECT_EQ(byRow, (std::map<int, QString>{{0, "5"}, {2, "10"}, {7, "2000000001"}}));
    // 10 with unit 5 stays, units 0, empty and negative leave the row, 2147483647 rounded to
    // 2147483648 does not fit.
}

TEST(ListConsolidate, MergesByCodesAndKeepsRowsWithoutCodesApart)
{
    // Rows 0 and 3 share part 100 and codes that differ only in case, so they merge to 1+4=5. Rows
    // 1 and 4 share part 200 with empty codes and merge to 2+5=7, which gives 2 removed rows.
    const std::vector<PartsListRow> rows = {
        row("1", "100", "DSBC-32", "N3"), row("2", "200", ""), row("3", "300", ""),
        row("4", "100", "dsbc-32", "n3"), row("5", "200", ""), row("6", "400", "ADN")};
    const auto r = ListOperations::consolidate(rows);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.removed, 2);
    ASSERT_EQ(r.rows.size(), 4u);
    EXPECT_EQ(r.rows[0][Quantity], "5");
    EXPECT_EQ(r.rows[0][ID1], "DSBC-32"); // the first row of a group keeps its cells
    EXPECT_EQ(r.rows[1][Quantity], "7");
    EXPECT_EQ(r.rows[1][PartNo], "200");
    EXPECT_EQ(r.rows[2][PartNo], "300"); // empty codes, another part: not merged
    EXPECT_EQ(r.rows[3][PartNo], "400");

    // Without codes, part number or type, the designation tells the rows apart.
    std::vector<PartsListRow> typed = {row("1"), row("2"), row("3")};
    // row("1") leaves the part number and the type empty, so only the designation groups these:
    // the two "Bracket" rows merge to 1+2=3.
    typed[0][Designation] = typed[1][Designation] = QStringLiteral("Bracket");
    typed[2][Designation] = QStringLiteral("Hose");
    const auto d = ListOperations::consolidate(typed);
    ASSERT_EQ(d.rows.size(), 2u);
    EXPECT_EQ(d.rows[0][Quantity], "3");
    EXPECT_EQ(d.rows[1][Designation], "Hose");
}

TEST(ListConsolidate, AQuantityThatIsNoNumberStopsTheMergingAndAnOverflowKeepsTheRow)
{
    // Group A (rows 0 and 3) is merged first: its pair with "ab" fails before group B is reached.
    const std::vector<PartsListRow> bad = {row("1", "1", "A"), row("x", "1", "B"),
                                           row("2", "2", "B"), row("ab", "3", "A")};
    // Groups here follow the codes even though the part numbers differ. The failing pair is the
    // first one, so the result rows equal the input, and the error quotes the bad value.
    const auto r = ListOperations::consolidate(bad);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "''ab'' is not a valid integer value");
    EXPECT_EQ(r.rows, bad);
    // The merges before the failing pair stay.
    const std::vector<PartsListRow> later = {row("1", "1", "A"), row("2", "1", "A"),
                                             row("x", "2", "B"), row("4", "2", "B")};
    // Group A merges to 1+2=3 first. Group B then fails on "x" and keeps its two rows as they
    // were, which leaves three rows.
    const auto part = ListOperations::consolidate(later);
    EXPECT_FALSE(part.ok);
    EXPECT_EQ(part.error, "''x'' is not a valid integer value");
    ASSERT_EQ(part.rows.size(), 3u);
    EXPECT_EQ(part.rows[0][Quantity], "3");
    EXPECT_EQ(part.rows[1][Quantity], "x");
    EXPECT_EQ(part.rows[2][Quantity], "4");

    // A lone row with letters takes part in no merge and is no error.
    const auto lone = ListOperations::consolidate({row("x", "1", "A"), row("2", "2", "B")});
    EXPECT_TRUE(lone.ok);
    EXPECT_EQ(lone.removed, 0);

    // 2147483647+1 would not fit, so both A rows stay unchanged, while B still merges to 2. An
    // overflow is no error.
    const auto big = ListOperations::consolidate(
        {row("2147483647", "1", "A"), row("1", "1", "A"), row("1", "2", "B"), row("1", "2", "B")});
    ASSERT_TRUE(big.ok);
    ASSERT_EQ(big.rows.size(), 3u);
    EXPECT_EQ(big.rows[0][Quantity], "2147483647");
    EXPECT_EQ(big.rows[1][Quantity], "1");
    EXPECT_EQ(big.rows[2][Quantity], "2");
}

TEST(ListDelete, SelectionAfterDeleteAndQuantityCorrection)
{
    EXPECT_EQ(ListOperations::selectionAfterDelete(3, 3), 2); // last two of five deleted
    EXPECT_EQ(ListOperations::selectionAfterDelete(1, 3), 1); // rows 1 and 3 of five
    EXPECT_EQ(ListOperations::selectionAfterDelete(0, 0), -1);
    // Zero, negative, fractional, non-numeric and empty quantities all become "1"; a positive
    // integer is returned as it is.
    for (const char *bad : {"0", "-3", "2.5", "ab", ""})
        EXPECT_EQ(ListOperations::correctedQuantity(QString::fromLatin1(bad)), "1") << bad;
    EXPECT_EQ(ListOperations::correctedQuantity("12"), "12");
}

// Quantities count from 1 and part numbers are the letters a, b, c, and so on, so concatenating
// the part numbers shows the row order.
std::vector<PartsListRow> lettered(int n)
{
    std::vector<PartsListRow> rows;
    for (int i = 0; i < n; ++i)
        rows.push_back(row(QString::number(i + 1), QString(QChar(u'a' + i))));
    return rows;
}

TEST(PartsListModelOps, PermuteKeepsTheSelectionOnItsRowsAndRemovalWorksInBothWays)
{
    PartsListModel m;
    // Fatal mode aborts at the first inconsistency the tester finds in the model's signals or data
    // during the changes below.
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::Fatal);
    m.appendRows(lettered(5));
    // Rows 1 and 3 (b and d) are selected; the permutations below should carry this selection
    // along.
    QItemSelectionModel sel(&m);
    sel.select(m.index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    sel.select(m.index(3, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    ASSERT_TRUE(m.permute(ListOperations::moveToTop(flags(".x.x."))));
    // A plain permutation carries the selection with its rows.
    QString order;
    for (const auto &r : m.rows())
        order += r[PartNo];
    EXPECT_EQ(order, "bdace");
    EXPECT_TRUE(sel.isRowSelected(0, {}));
    EXPECT_TRUE(sel.isRowSelected(1, {}));
    EXPECT_FALSE(sel.isRowSelected(3, {}));
    // Index 0 appears twice and 4 is missing, so permute rejects the order.
    EXPECT_FALSE(m.permute({0, 0, 1, 2, 3})); // not a permutation

    // Moving through the selection model selects the moved rows at their new places.
    EXPECT_EQ(m.moveSelected(sel, PartsListModel::Move::ToBottom), 3);
    order.clear();
    for (const auto &r : m.rows())
        order += r[PartNo];
    EXPECT_EQ(order, "acebd");
    // rowFlags turns the selection ranges into one flag per row for the given row count.
    EXPECT_EQ(PartsListModel::rowFlags(sel.selection(), m.rowCount()),
              std::vector<bool>({false, false, false, true, true}));
    EXPECT_EQ(m.moveSelected(sel, PartsListModel::Move::Up), 2);
    EXPECT_EQ(PartsListModel::rowFlags(sel.selection(), m.rowCount()),
              std::vector<bool>({false, false, true, true, false}));

    // A few ranges one by one, many scattered rows at once: the same result.
    EXPECT_EQ(m.removeRowsAt({4, 0, 0, 9, -1}), 2);
    order.clear();
    for (const auto &r : m.rows())
        order += r[PartNo];
    EXPECT_EQ(order, "cbd");
    // 26 lettered rows plus 40 single "a" rows make 66. Removing the 33 odd indices leaves 33,
    // with c second once b is gone.
    PartsListModel big;
    big.appendRows(lettered(26));
    std::vector<int> odd;
    for (int i = 1; i < 26; i += 2)
        odd.push_back(i);
    for (int i = 0; i < 40; ++i)
        big.appendRows(lettered(1));
    std::vector<int> scattered = odd;
    for (int i = 26; i < 66; i += 1)
        if (i % 2)
            scattered.push_back(i);
    EXPECT_EQ(big.removeRowsAt(scattered), int(scattered.size()));
    EXPECT_EQ(big.rowCount(), 66 - int(scattered.size()));
    EXPECT_EQ(big.rows()[1][PartNo], "c");
}

TEST(PartsListModelOps, OnlyStoredColumnsAreEditableAndEditsAreCleaned)
{
    PartsListModel m;
    m.appendRows({row("abc", "100")});
    EXPECT_TRUE(m.flags(m.index(0, Remarks)) & Qt::ItemIsEditable);
    EXPECT_TRUE(m.flags(m.index(0, PU)) & Qt::ItemIsEditable);
    EXPECT_FALSE(m.flags(m.index(0, DelTime)) & Qt::ItemIsEditable);
    EXPECT_FALSE(m.flags(m.index(0, LineNo)) & Qt::ItemIsEditable);
    // AddInfo is not editable, so setData refuses the edit and returns false.
    EXPECT_FALSE(m.setData(m.index(0, AddInfo), "x"));

    // Tabs and newlines are stripped from the edit. The same edit also corrects the row's quantity
    // "abc" to "1".
    ASSERT_TRUE(m.setData(m.index(0, Remarks), QStringLiteral("a\tb\nc")));
    EXPECT_EQ(m.rows()[0][Remarks], "abc");
    EXPECT_EQ(m.rows()[0][Quantity], "1"); // any edit checks the quantity
    ASSERT_TRUE(m.setData(m.index(0, Quantity), QStringLiteral("12")));
    EXPECT_EQ(m.rows()[0][Quantity], "12");
}

} // namespace

#include "partslist/PartsListStore.h"

namespace {

TEST(PartsListStoreOps, EmptyingListsResetsOnlyTheirNames)
{
    // In these expectations, model counts lists from 1, while which, name and setName count from
    // 0. Index 2 therefore names the third list, which is never emptied in the first call.
    PartsListStore store;
    for (int n = 1; n <= 10; ++n)
        store.model(n)->appendRows(lettered(3));
    store.setName(2, QStringLiteral("Project"));
    std::array<bool, 10> which{};
    which[1] = which[4] = true;
    // With true, each emptied list gets the base name followed by its number from 1; with false,
    // as in the second call, the names are kept.
    store.emptyLists(which, true, QStringLiteral("Parts list"));
    EXPECT_EQ(store.model(2)->rowCount(), 0);
    EXPECT_EQ(store.model(5)->rowCount(), 0);
    EXPECT_EQ(store.model(1)->rowCount(), 3);
    EXPECT_EQ(store.name(1), "Parts list2");
    EXPECT_EQ(store.name(4), "Parts list5");
    EXPECT_EQ(store.name(2), "Project");
    which = {};
    which[2] = true;
    store.emptyLists(which, false, QStringLiteral("Parts list"));
    EXPECT_EQ(store.name(2), "Project");
    EXPECT_EQ(store.model(3)->rowCount(), 0);
}

} // namespace
