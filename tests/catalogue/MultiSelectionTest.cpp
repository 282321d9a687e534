/*
 * Checks MultiSelection::build, which turns selected row pointers and four copy flags into a
 * MultiSelectionView. The view holds which commands are available for that many products, the
 * product count, and up to kMaxLines display lines. Rows makes numbered test rows and keeps
 * pointers to them.
 */
#include "catalogue/MultiSelection.h"

#include <deque>
#include <gtest/gtest.h>

namespace {

struct Rows {
    // A deque keeps references to its elements valid on emplace_back, so pointers stored earlier
    // stay usable as more rows are added.
    std::deque<TListData> data;
    std::vector<const TListData *> pointers;
    void add(int n, bool category = false)
    {
        for (int i = 0; i < n; ++i) {
            TListData &d = data.emplace_back();
            // The number comes from data.size(), so numbering continues across add calls: the
            // first row is 1001, and the first row of a second call follows the last of the first.
            d.PARTNO_ = QString::number(1000 + int(data.size()));
            d.TYPE_ = QStringLiteral("T-") + d.PARTNO_;
            d.DESCRIPTION_ = QStringLiteral("D") + d.PARTNO_;
            d.IsAccCategory = category;
            for (int m = 0; m < 4; ++m)
                d.AdditionalInformation[std::size_t(m)] = QStringLiteral("a%1").arg(m + 1);
            pointers.push_back(&d);
        }
    }
};

// Among the sizes tested, basket is offered below 100, partsList below 5000 and compare below 20,
// and cadCompare only for 2 rows.
TEST(MultiSelection, CommandsFollowTheSizeOfTheSelection)
{
    struct Case {
        int rows;
        bool basket, partsList, compare, cadCompare;
    } cases[] = {
        {2, true, true, true, true},        {3, true, true, true, false},
        {19, true, true, true, false},      {20, true, true, false, false},
        {99, true, true, false, false},     {100, false, true, false, false},
        {150, false, true, false, false},   {4999, false, true, false, false},
        {5000, false, false, false, false},
    };
    for (const Case &c : cases) {
        Rows r;
        r.add(c.rows);
        const MultiSelectionView v = MultiSelection::build(r.pointers, {});
        EXPECT_EQ(v.basket, c.basket) << c.rows;
        EXPECT_EQ(v.partsList, c.partsList) << c.rows;
        EXPECT_EQ(v.compare, c.compare) << c.rows;
        EXPECT_EQ(v.cadCompare, c.cadCompare) << c.rows;
        EXPECT_EQ(v.products, c.rows);
        EXPECT_LE(v.lines.size(), MultiSelectionView::kMaxLines);
    }
}

TEST(MultiSelection, ListsNineteenProductsThenDotsAndSkipsCategories)
{
    Rows r;
    r.add(1, true); // an accessory category is neither listed nor counted
    r.add(150);
    const MultiSelectionView v = MultiSelection::build(r.pointers, {});
    EXPECT_EQ(v.products, 150);
    ASSERT_EQ(v.lines.size(), 20);
    EXPECT_EQ(v.lines.first(), QStringLiteral("T-1002\t1002\tD1002"));
    EXPECT_EQ(v.lines[18], QStringLiteral("T-1020\t1020\tD1020"));
    EXPECT_EQ(v.lines.last(), QStringLiteral("..."));

    // Exactly 19 products need no dots.
    Rows few;
    few.add(19);
    EXPECT_EQ(MultiSelection::build(few.pointers, {}).lines.count(QStringLiteral("...")), 0);

    // Only categories: nothing to show.
    Rows categories;
    categories.add(3, true);
    const MultiSelectionView none = MultiSelection::build(categories.pointers, {});
    EXPECT_EQ(none.products, 0);
    EXPECT_TRUE(none.lines.isEmpty());
}

TEST(MultiSelection, LinesCarryTheAdditionalInformationThatIsCopied)
{
    Rows r;
    r.add(2);
    // Flags two and four select AdditionalInformation entries "a2" and "a4", which are added
    // tab-separated after type, part number and description.
    const MultiSelectionView v = MultiSelection::build(r.pointers, {false, true, false, true});
    EXPECT_EQ(v.lines.first(), QStringLiteral("T-1001\t1001\tD1001\ta2\ta4"));
}

} // namespace
