#include "catalogue/AddOnRows.h"

#include "support/CatalogueFixture.h"
#include "support/DemoAddOnFolder.h"

#include <gtest/gtest.h>

using namespace AddOn;

namespace {

std::shared_ptr<Data> demoData()
{
    LoadOptions o;
    o.folder = demoAddOnFolder();
    o.keys = demoAddOnKeys();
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
    data->searchKeys->keys.push_back(
        *TAddSearchKey::fromLine("C-1=733554;CFG-1;CFG-2;;own.png;;i1;i2;i3;i4"));
    data->searchKeys->keys.push_back(*TAddSearchKey::fromLine("C-2=733554;"));
    auto catalogue = CatalogueFixture::catalogue(
        {{"935359", "DSNU-32-230-A"}, {"1296324", "DSNU-50-110-K2"}, {"733554", "CFG-BASE", "F"}});
    ProductListOptions options;
    options.hooks = makeProductListHooks(data, true);
    ProductList list;
    list.build(catalogue, options);

    const TListData *cylinder = rowOf(list, "935359", "DSNU-32-230-A");
    ASSERT_TRUE(cylinder);
    EXPECT_EQ(cylinder->AdditionalInformation[0], "12");
    EXPECT_EQ(cylinder->AdditionalInformation[1],
              QStringLiteral("Location of 935359 \u00E4\u00F6"));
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
    EXPECT_EQ(key->AdditionalInformation[4],
              rowOf(list, "733554", "CFG-BASE")->AdditionalInformation[4]);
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
    auto catalogue =
        CatalogueFixture::catalogue({{"935359", "DSNU-32-230-A"}, {"1296324", "DSNU-50-110-K2"}});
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

// The outline keys of the tree-node file become node lines: a node hangs under the last node one
// level up, also when a lower level repeats its number under a new parent ("2.1" after "1.1");
// a key that is no outline number gives an "ERROR" entry and the rest still load.
TEST(AddOnRows, AdditionalTreeNodesFollowTheOutline)
{
    struct Case {
        const char *name;
        QStringList section;
        QStringList lines;
    };
    const Case cases[] = {
        {"siblings",
         {"Root", "1=A", "1.1=B", "1.2=C", "2=D"},
         {"8000;0;X", "8001;8000;X", "8002;8001;", "8003;8001;", "8004;8000;"}},
        {"repeated lower numbers",
         {"Root", "1=A", "1.1=B", "1.1.1=C", "2=D", "2.1=E", "2.1.1=F"},
         {"8000;0;X", "8001;8000;X", "8002;8001;X", "8003;8002;", "8004;8000;X", "8005;8004;X",
          "8006;8005;"}},
        {"damaged line",
         {"Root", "1=A", "x.1=B", "2=C"},
         {"8000;0;X", "8001;8000;X", "0;0;", "8003;8000;"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TreeNodesFile file;
        file.nodes = c.section;
        const AdditionalTreeNodes nodes = additionalTreeNodes(file);
        EXPECT_EQ(nodes.lines, c.lines);
        EXPECT_EQ(nodes.names.size(), c.lines.size());
        EXPECT_EQ(nodes.names.first(), "Root");
    }
    TreeNodesFile file;
    file.nodes = {"Root", "1=A", "x=B"};
    EXPECT_EQ(additionalTreeNodes(file).names, (QStringList{"Root", "A", "ERROR"}));
}
