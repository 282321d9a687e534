#include "catalogue/AddOnRows.h"

#include "support/CatalogueFixture.h"

#include <gtest/gtest.h>

using namespace AddOn;

namespace {

std::shared_ptr<Data> demoData()
{
    LoadOptions o;
    o.folder = QStringLiteral(ORVANTA_ADDON_DATA_DIR "/demo/");
    o.keys.userKey = 1234;
    o.keys.domainKey = 4321;
    return std::make_shared<Data>(load(o));
}

const TListData *rowOf(const ProductList &list, const QString &partNo, const QString &type)
{
    for (qsizetype r = 0; r < list.size(); ++r)
        if (list.row(r).PARTNO_ == partNo && list.row(r).TYPE_ == type)
            return &list.row(r);
    return nullptr;
}

TEST(AddOnRows, CatalogueRowsSearchKeyRowsAndAdditionalProducts)
{
    auto data = demoData();
    // A key for a configurable product gets its own row; one without ID1 does not.
    data->searchKeys->keys.push_back(*TAddSearchKey::fromLine("C-1=733554;CFG-1;CFG-2;;own.png;;i1;i2;i3;i4"));
    data->searchKeys->keys.push_back(*TAddSearchKey::fromLine("C-2=733554;"));
    auto catalogue = CatalogueFixture::catalogue({{"935359", "DSNU-32-230-A"},
                                                  {"1296324", "DSNU-50-110-K2"},
                                                  {"733554", "CFG-BASE", "F"}});
    ProductListOptions options;
    options.hooks = makeProductListHooks(data, true);
    ProductList list;
    list.build(catalogue, options);

    const TListData *cylinder = rowOf(list, "935359", "DSNU-32-230-A");
    ASSERT_TRUE(cylinder);
    EXPECT_EQ(cylinder->AdditionalInformation[0], "12");
    EXPECT_EQ(cylinder->AdditionalInformation[1], QStringLiteral("Location of 935359 \u00E4\u00F6"));
    EXPECT_TRUE(cylinder->Filter_[0]);
    EXPECT_FALSE(cylinder->Filter_[1]);
    EXPECT_TRUE(rowOf(list, "1296324", "DSNU-50-110-K2")->Filter_[1]);

    const TListData *key = rowOf(list, "733554", "CFG-1 | CFG-2");
    ASSERT_TRUE(key);
    EXPECT_EQ(key->BTN_, "T"); // the demo key file switches fast type on
    EXPECT_EQ(key->SEG_, "F");
    EXPECT_EQ(key->PIC_, "own.png");
    EXPECT_EQ(key->AdditionalInformation[0], "i1");
    EXPECT_EQ(key->AdditionalInformation[3], "i4");
    EXPECT_EQ(key->AdditionalInformation[4], rowOf(list, "733554", "CFG-BASE")->AdditionalInformation[4]);
    int keyRows = 0;
    for (qsizetype r = 0; r < list.size(); ++r)
        keyRows += list.row(r).PARTNO_ == u"733554" && list.row(r).BTN_ == u"T";
    EXPECT_EQ(keyRows, 2); // A-100 of the demo file and C-1; C-2 has no ID1

    const TListData *added = rowOf(list, "900002", "ACME-TOOL-7");
    ASSERT_TRUE(added);
    EXPECT_EQ(added->BTN_, "A");
    EXPECT_EQ(added->SEG_, "Z");
    EXPECT_EQ(added->DESCRIPTION_, "Assembly tool");
    EXPECT_EQ(added->TreeNode_[0], 9001);
    EXPECT_EQ(added->SORTTYPE_, 100001);

    // Without the key panel there are no key rows.
    ProductListOptions without;
    without.hooks = makeProductListHooks(data, false);
    ProductList plain;
    plain.build(catalogue, without);
    EXPECT_FALSE(rowOf(plain, "733554", "CFG-1 | CFG-2"));
}

TEST(AddOnRows, FastTypeFindsTheProductOfACustomerPartNumber)
{
    auto data = demoData();
    auto catalogue = CatalogueFixture::catalogue({{"935359", "DSNU-32-230-A"},
                                                  {"1296324", "DSNU-50-110-K2"}});
    ProductListOptions options;
    options.hooks = makeProductListHooks(data, true);
    ProductList list;
    list.build(catalogue, options);
    const std::vector<FastTypeKey> keys = fastTypeKeys(*data);
    MatchRequest rq;
    rq.text = QStringLiteral("9900020");
    rq.ShowFastType = true;
    rq.fastTypeKeys = keys;
    const MatchResult r = Matcher::find(list, rq);
    ASSERT_GE(r.row, 0);
    EXPECT_EQ(list.row(r.row).PARTNO_, "935359");
}

} // namespace
