/*
 * Tests RowFactory: how selected catalogue nodes become parts list rows, and how the kind and
 * position of a node choose ID codes, stroke, colour, external flag and link. Further tests cover
 * the quantity and additional information cells, skipped nodes, the typed-input row and customer
 * search keys. The last test covers findRowProduct, which tries its look-ups in a fixed order and
 * reports through a callback. Every test starts from the shared inputs(), whose typed fields carry
 * surrounding spaces.
 */
#include "partslist/RowFactory.h"

#include "catalogue/AddOnFiles.h"
#include "partslist/RowProductLookup.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

using namespace PartsListColumn;

// Gives every product nine additional information values, "i1" to "i9", and a picture address
// built from the part number.
TListData product(const char *partNo, const char *type, const char *kind, const char *pu = "1")
{
    TListData t;
    t.PARTNO_ = QString::fromUtf8(partNo);
    t.TYPE_ = QString::fromUtf8(type);
    t.BTN_ = QString::fromUtf8(kind);
    t.PACKINGUNIT_ = QString::fromUtf8(pu);
    t.DESCRIPTION_ = QStringLiteral("Designation of ") + t.PARTNO_;
    t.PIC_ = QStringLiteral("https://pic/") + t.PARTNO_;
    for (int i = 0; i < 9; ++i)
        t.AdditionalInformation[std::size_t(i)] = QStringLiteral("i%1").arg(i + 1);
    return t;
}

// The typed fields: quantity "3", ID codes with surrounding spaces, stroke "250", and an order ID
// caption.
AddToListInputs inputs()
{
    AddToListInputs in;
    in.EditNo = QStringLiteral("3");
    in.EditID1 = QStringLiteral(" DSBC-32 ");
    in.EditID2 = QStringLiteral(" N3 ");
    in.Edit_X = QStringLiteral("250");
    in.vistrelCaption = QStringLiteral("C1234567");
    in.deliveryDateCaption = QStringLiteral("2 days");
    return in;
}

struct CellCase {
    const char *name;
    const char *kind;
    const char *type;
    int position; // k: 1 for the first selected node
    bool vistrel;
    const char *id1, *id2, *stroke;
};

TEST(RowFactory, CodesAndStrokeByKindAndPosition)
{
    // A stroke product in first place fills the "    " gap with the typed 250. In later places the
    // type is split at "|": "ADN-20 | K" gives "ADN-20 " and "K", and a third part is dropped.
    // First-place configurable products use the trimmed typed codes, or the order ID when that is
    // shown. Online tool kinds always take the order ID.
    const CellCase cases[] = {
        {"stroke first", "X", "DSNU-    -PPV", 1, false, "DSNU-250-PPV", "", "250"},
        {"stroke later", "L", "DSNU-X-PPV | 20", 2, false, "DSNU-X-PPV ", "20", ""},
        {"configurable first", "F", "VUVG | 5/2", 1, false, "DSBC-32", "N3", ""},
        {"configurable first, order id", "F", "VUVG | 5/2", 1, true, "C1234567", "", ""},
        {"additional later", "A", " VUVG | 5/2 | x", 2, true, "VUVG", "5/2", ""},
        {"online tool", "Mirdo", "M | 1", 1, true, "C1234567", "", ""},
        {"online tool later", "OID", "M | 1", 3, true, "C1234567", "", ""},
        {"catalogue", "", "ADN-20 | K", 1, true, "ADN-20 ", "K", ""},
        {"catalogue later without bar", "", "ADN-20", 2, false, "ADN-20", "", ""},
        {"outdated", "O", "OLD | 2 |3", 2, false, "OLD ", "2", ""},
    };
    for (const CellCase &c : cases) {
        AddToListInputs in = inputs();
        in.vistrelVisible = c.vistrel;
        // Entries flagged as accessory categories push the product to the wanted position and add
        // no row of their own, which is why exactly one row comes back.
        const TListData accessoryCategory = [] {
            TListData t;
            t.IsAccCategory = true;
            return t;
        }();
        const TListData t = product("100", c.type, c.kind);
        std::vector<const TListData *> selection(std::size_t(c.position - 1), &accessoryCategory);
        selection.push_back(&t);
        const auto rows = RowFactory::rowsForSelection(selection, in);
        ASSERT_EQ(rows.size(), 1u) << c.name;
        const PartsListRow &r = rows[0];
        EXPECT_EQ(r[ID1], QString::fromUtf8(c.id1)) << c.name;
        EXPECT_EQ(r[ID2], QString::fromUtf8(c.id2)) << c.name;
        EXPECT_EQ(r[Stroke], QString::fromUtf8(c.stroke)) << c.name;
    }
}

TEST(RowFactory, ColourExternalFlagAndLinkByKind)
{
    // Kind "A" takes its light colour by tree node: node 9003 picks colour 3, and 9012 falls
    // outside the ten colours. Kinds "A" and "O" are external and link to the picture; the others
    // are coloured by kind or segment.
    const struct {
        const char *kind;
        const char *seg;
        quint16 node;
        quint32 color;
        bool external;
        bool link;
    } cases[] = {
        {"A", "C", 9003, 0x00AA0003, true, true},
        {"A", "C", 9012, 0xFFFF44, true, true}, // group beyond the ten colours
        {"O", "Y", 9999, 0xF3EBFF, true, true},
        {"F", "F", 10, 0xF7FFF0, false, false},
        {"R", "A", 10, 0xF0F7FF, false, false},
        {"", "A", 10, 0xFCF8F2, false, false},
        {"", "W", 10, 0xFFFFFF, false, false},
    };
    AddToListInputs in = inputs();
    for (int g = 0; g < 10; ++g)
        in.clAdditionalPartLight[std::size_t(g)] = 0x00AA0000u + quint32(g);
    for (const auto &c : cases) {
        TListData t = product("7", "T", c.kind);
        t.SEG_ = QString::fromUtf8(c.seg);
        t.TreeNode_[0] = c.node;
        const TOnlineLinks r = RowFactory::recordFor(t, in);
        EXPECT_EQ(r.ItemColor, c.color) << c.kind << c.seg;
        EXPECT_EQ(r.isExternalProduct, c.external) << c.kind;
        EXPECT_EQ(r.ExternalDocumentationLink, c.link ? t.PIC_.toString() : QString()) << c.kind;
    }
}

TEST(RowFactory, QuantityCellsAndSkippedNodes)
{
    AddToListInputs in = inputs();
    // Only the first, third and ninth additional information cells are shown; the second stays
    // empty.
    in.AddInfoShow = {true, false, true, false, false, false, false, false, true};
    const TListData a = product("1", "A1", "", "1");
    const TListData b = product("2", "B2", "", "10");
    TListData crypted = product("3", "C3", "A", "50");
    AddOn::Data customer;
    // With customer data marking add products as encrypted, the kind "A" product is skipped and no
    // row is made for it.
    customer.products.emplace().IsAddProductsCrypted = true;
    in.release = CustomerDataRelease(&customer);

    // A single selection takes the typed quantity "3"; with several, each row takes its packing
    // unit instead.
    auto one = RowFactory::rowsForSelection({&a}, in);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0][Quantity], QStringLiteral("3"));
    auto many = RowFactory::rowsForSelection({&a, &crypted, &b}, in);
    ASSERT_EQ(many.size(), 2u);
    EXPECT_EQ(many[0][Quantity], QStringLiteral("1"));
    EXPECT_EQ(many[1][Quantity], QStringLiteral("10"));
    const PartsListRow &r = many[1];
    EXPECT_EQ(r[PartNo], QStringLiteral("2"));
    EXPECT_EQ(r[Type], QStringLiteral("B2"));
    EXPECT_EQ(r[Designation], QStringLiteral("Designation of 2"));
    EXPECT_EQ(r[DelTime], QStringLiteral("2 days"));
    EXPECT_EQ(r[AddInfo], QStringLiteral("i1"));
    EXPECT_EQ(r[AddInfo2], QString());
    EXPECT_EQ(r[AddInfo3], QStringLiteral("i3"));
    EXPECT_EQ(r[AddInfo3 + 6], QStringLiteral("i9"));
    EXPECT_EQ(r[PU], QStringLiteral("10"));
    EXPECT_EQ(r[CustPartNo], QString());
    EXPECT_TRUE(r[LineNo].isEmpty());

    // A row from typed input has quantity 1, the typed ID1 in the part number, Type and ID1 cells,
    // no link, the external flag and white colour.
    const PartsListRow typed = RowFactory::rowForTypedInput(in);
    EXPECT_EQ(typed[Quantity], QStringLiteral("1"));
    EXPECT_EQ(typed[PartNo], in.EditID1);
    EXPECT_EQ(typed[Type], in.EditID1);
    EXPECT_EQ(typed[ID1], in.EditID1);
    EXPECT_EQ(typed[ID2], in.EditID2);
    EXPECT_EQ(typed.links, (TOnlineLinks{QString(), true, 0xFFFFFF}));
}

TEST(RowFactory, CustomerSearchKeys)
{
    AddToListInputs in = inputs();
    in.PanelAddSearchKeyVisible = true;
    in.custLegendColor = 0x00C0FFC0;
    in.FAddSearchKey = {
        {QStringLiteral("5"), QStringLiteral("K-TYPE"), QStringLiteral("FT-5"), {}},
        {QStringLiteral("6"), QStringLiteral("K-CONF"), QStringLiteral("VUVG"),
         QStringLiteral("5/2")},
        {QStringLiteral("6"), QStringLiteral("K-ANY"), {}, {}},
    };
    const TListData first = product("5", "FT-5", "");
    const TListData confFits = product("6", "VUVG | 5/2", "F");
    const TListData confOther = product("6", "VUVG | 3/2", "F");

    // CustNoIndex 2 gives the first row "K-ANY", the legend colour and the external flag. The
    // configurable row whose type and ID2 match takes "K-CONF", and the other one falls back to
    // "K-ANY".
    in.CustNoIndex = 2;
    auto rows = RowFactory::rowsForSelection({&first, &confFits, &confOther}, in);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0][PartNo], QStringLiteral("5"));
    EXPECT_EQ(rows[0][CustPartNo], QStringLiteral("K-ANY"));
    EXPECT_EQ(rows[0].links.ItemColor, 0x00C0FFC0u);
    EXPECT_TRUE(rows[0].links.isExternalProduct);
    EXPECT_EQ(rows[1][CustPartNo], QStringLiteral("K-CONF"));
    EXPECT_EQ(rows[2][CustPartNo], QStringLiteral("K-ANY"));
    EXPECT_FALSE(rows[2].links.isExternalProduct);

    // For indexes out of range the customer column stays empty, while with ShowFastType the part
    // number cell shows "K-TYPE", the key matched by type.
    in.ShowFastType = true;
    for (int badIndex : {-1, 3, 1000}) {
        in.CustNoIndex = badIndex;
        rows = RowFactory::rowsForSelection({&first}, in);
        EXPECT_EQ(rows[0][PartNo], QStringLiteral("K-TYPE"));
        EXPECT_EQ(rows[0][CustPartNo], QString()) << badIndex;
    }
}

TEST(RowProductLookup, TriesTheLookupsInOrder)
{
    const struct {
        const char *name;
        const char *id1, *id2;
        const char *answers; // which look-up answers yes: i=ID code, o=order id, p=item by ID1,
                             // t=item by type
        const char *expectedCalls;
        bool found;
    } cases[] = {
        {"pair", "VUVG", "5/2", "i", "I(VUVG|5/2)", true},
        {"pair unknown", "VUVG", "5/2", "", "I(VUVG|5/2)", false},
        {"order id", "C123", "", "o", "O(C123)E(C123,P)", true},
        {"single code", "ID", "", "i", "O(ID)I(ID)", true},
        {"type code", "ADN", "", "p", "O(ADN)I(ADN)F(ADN)", true},
        {"falls back to type", "ADN", "", "t", "O(ADN)I(ADN)F(ADN)F(TYPE)", true},
        {"nothing", "ADN", "", "", "O(ADN)I(ADN)F(ADN)F(TYPE)", false},
    };
    // Records each look-up and answers as the case says.
    struct Recorder : RowProductFinder {
        QString answers, calls;
        void findIDCode(const QString &s, std::function<void(bool)> done) override
        {
            calls += u"I(" + s + u')';
            done(answers.contains(u'i'));
        }
        bool isOrderId(const QString &s) const override
        {
            // isOrderId is const, so recording the call needs the cast.
            const_cast<Recorder *>(this)->calls += u"O(" + s + u')';
            return answers.contains(u'o');
        }
        bool findItem(const QString &s) override
        {
            calls += u"F(" + s + u')';
            return s == u"TYPE" ? answers.contains(u't') : answers.contains(u'p');
        }
        void enterOrderId(const QString &o, const QString &p) override
        {
            calls += u"E(" + o + u',' + p + u')';
        }
    };
    for (const auto &c : cases) {
        Recorder r;
        r.answers = QString::fromUtf8(c.answers);
        PartsListRow row;
        row[PartNo] = QStringLiteral("P");
        row[Type] = QStringLiteral("TYPE");
        row[ID1] = QString::fromUtf8(c.id1);
        row[ID2] = QString::fromUtf8(c.id2);
        // An empty optional fails the comparison, so each case also proves that the callback ran.
        std::optional<bool> found;
        findRowProduct(row, r, [&](bool f) { found = f; });
        EXPECT_EQ(found, c.found) << c.name;
        EXPECT_EQ(r.calls, QString::fromUtf8(c.expectedCalls)) << c.name;
    }
}

} // namespace
