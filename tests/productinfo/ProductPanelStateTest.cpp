/*
 * Checks that ShowProductInformation turns a focused catalogue row, the typed input, the language
 * state and the panel options into a ProductPanelState: maps from control name to enabled,
 * visible, text, link, colour and hint, plus a few optional fields handed back to the form. The
 * fixture fills a FakeLookup with one row per product kind, keyed by part number. Each test calls
 * show() with a part number, or with nullptr for an empty panel. flags() folds the button maps
 * into one string so that a whole kind fits one expectation. Tests change options and rows between
 * calls, so later expectations in a test depend on earlier changes.
 */
#include "productinfo/ProductPanelState.h"

#include "DetailFixtures.h"

#include <gtest/gtest.h>

namespace {

// kNothing is expected on the empty panel's select panel and ID field, and on the quantity field
// whenever the packing unit is not exactly "1". kWhite is expected there only for packing unit
// "1".
const QColor kNothing(255, 235, 243);
const QColor kWhite(255, 255, 255);

class PanelStateTest : public ::testing::Test {
protected:
    // Seven rows, one per kind that ButtonsByRowKind names. The third argument picks the kind:
    // empty for a catalogue product, "F" configurable, "X" stroke, "O" outdated, "A" additional,
    // "T" customer key, and the last for the online tool.
    PanelStateTest()
    {
        // Only 1000 has HASACC_ set. It alone expects BtnAccessories on: its flag string differs
        // from 6000 and 7000 only in that position.
        lookup.add(QStringLiteral("1000"), QStringLiteral("OV-10"), QString()).HASACC_ = true;
        lookup.add(QStringLiteral("2000"), QStringLiteral("VTQX-10"), QStringLiteral("F"));
        // The "<X>" in this type code is where the typed stroke goes: FieldsOfTheProduct expects
        // "DSN-20-125-P" for editX "125".
        lookup.add(QStringLiteral("3000"), QStringLiteral("DSN-20-<X>-P"), QStringLiteral("X"));
        lookup.add(QStringLiteral("4000"), QStringLiteral("OLD-1"), QStringLiteral("O"));
        TListData &a =
            lookup.add(QStringLiteral("5000"), QStringLiteral("OWN-1"), QStringLiteral("A"));
        // The additional product brings its own links. PDF_ is expected as LnkLabelDocumentation's
        // link, and the manual URL in SYM_ keeps BtnUserManual on.
        a.TreeNode_[0] = 9002;
        a.SEG_ = QStringLiteral("C");
        a.PDF_ = "https://own.example/doc.pdf";
        a.SYM_ = QStringLiteral("https://own.example/manual.pdf");
        lookup.add(QStringLiteral("6000"), QStringLiteral("KEY-1"), QStringLiteral("T"));
        lookup.add(QStringLiteral("7000"), QStringLiteral("GRV-1"), QStringLiteral("Grelvo"));
        // Index 2 of these option arrays is what row 5000 is expected to show: the panel colour
        // (10, 20, 30) and the "Group 3" banner.
        options.clAdditionalPartLight[2] = QColor(10, 20, 30);
        options.additionalProductsDescription[2] = QStringLiteral("Group 3");
        options.outdatedDescription = QStringLiteral("Phased out");
    }

    // in is taken by value, so each call starts from the caller's input. With nullptr the row
    // stays default-constructed, which gives the empty panel. An unknown part number also yields a
    // default row, because value() on a Qt container returns a default value for a missing key.
    ProductPanelState show(const char *partNo, PanelInput in = {})
    {
        if (partNo)
            in.row = lookup.rows.value(QString::fromLatin1(partNo));
        return ShowProductInformation(in, lang, options, lookup);
    }

    FakeLookup lookup;
    PanelOptions options;
    // A member, not a local, so a test can change it before show(), as DeliveryDateCaption does
    // with LangxQartoGuest.
    LanguageState lang = ukLanguage(true);
};

// One letter per control, in this order.
const char *const kControls[] = {
    "BtnDocumentation",  "BtnDataSheet",       "BtnUserManual",       "BtnCAD",
    "BtnCopyAll",        "ButtonAdd2Schemlin", "BtnAdd2Basket",       "BtnReverseAccessories",
    "BtnSpareParts",     "BtnAccessories",     "ToolBarRelDataSheet", "QuickDatasheet",
    "BtnDeliveryDate",   "BtnFiori",           "BtnConfigure",        "PanelOutdatedProducts",
    "MenuItemCADOnline", "BtnCompareMulti",
};

// Builds one character per entry of kControls. An enabled entry wins over a visible one, so a
// control in both maps is judged by enabled. Example: the empty panel gives sixteen '0' and then
// "kk", because MenuItemCADOnline and BtnCompareMulti are in neither map.
std::string flags(const ProductPanelState &s)
{
    std::string out;
    for (const char *name : kControls) {
        const QString n = QString::fromLatin1(name);
        if (!s.enabled.contains(n) && !s.visible.contains(n)) {
            out += 'k'; // kept as the previous product left it
            continue;
        }
        const bool on = s.enabled.contains(n) ? s.enabled.value(n) : s.visible.value(n);
        out += on ? '1' : '0';
    }
    return out;
}

TEST_F(PanelStateTest, ButtonsByRowKind)
{
    struct Case {
        const char *partNo;
        const char *expected;
    };
    // Read positions against kControls, counting from 0. For 4000, position 3 (BtnCAD) is '1', 4
    // (BtnCopyAll) and 11 (QuickDatasheet) are '0', and 15 (PanelOutdatedProducts) is '1'. That
    // matches its comment.
    const Case cases[] = {
        {"1000", "111111111101100011"},  // catalogue product with accessories
        {"2000", "1111111110011010kk"},  // configurable
        {"3000", "1111111110011000kk"},  // stroke product
        {"4000", "111101001000000100"},  // outdated: CAD but no copy, no quick data, banner
        {"5000", "1010010000000001kk"},  // additional: its own links decide
        {"6000", "111111111001100011"},  // customer search-key row
        {"7000", "111111111001100011"},  // online-tool product
        {nullptr, "0000000000000000kk"}, // nothing focused
    };
    // A failing case is tagged with its part number, or with "empty" for the nullptr row.
    for (const Case &c : cases)
        EXPECT_EQ(flags(show(c.partNo)), c.expected) << (c.partNo ? c.partNo : "empty");

    // Staff users may add outdated products to the basket and see the launchpad button.
    options.staff = true;
    // With staff set, 4000's basket button (position 6, '0' in the table) becomes enabled.
    // BtnFiori (position 13, '0' for 1000 above) now shows for the catalogue product but stays
    // hidden for the outdated one.
    const ProductPanelState outdated = show("4000");
    EXPECT_TRUE(outdated.enabled.value(QStringLiteral("BtnAdd2Basket")));
    EXPECT_FALSE(outdated.visible.value(QStringLiteral("BtnFiori")));
    EXPECT_TRUE(show("1000").visible.value(QStringLiteral("BtnFiori")));
}

// Uses 1000's key lists as the full set. Every other kind must write the same enabled and visible
// keys, so no control is left showing the previous product's state. The only exception is that
// kinds 2000, 3000 and 5000 and the empty panel leave the three kept controls out of enabled.
TEST_F(PanelStateTest, EveryKindSetsEveryControl)
{
    // Configurable, stroke and additional products and the empty panel leave these alone.
    const QStringList kept = {QStringLiteral("BtnCADCompare"), QStringLiteral("BtnCompareMulti"),
                              QStringLiteral("MenuItemCADOnline")};
    const ProductPanelState reference = show("1000");
    // keys is a copy, so the reference lists are never changed. removeAll does nothing for a key
    // that is not there.
    const auto without = [&](QStringList keys, bool keeps) {
        if (keeps)
            for (const QString &k : kept)
                keys.removeAll(k);
        return keys;
    };
    for (const char *p : {"2000", "3000", "4000", "5000", "6000", "7000"}) {
        const ProductPanelState s = show(p);
        // QByteArrayView compares characters. Comparing the two const char pointers directly would
        // compare addresses.
        const bool keeps = QByteArrayView(p) == "2000" || QByteArrayView(p) == "3000" ||
                           QByteArrayView(p) == "5000";
        EXPECT_EQ(s.enabled.keys(), without(reference.enabled.keys(), keeps)) << p;
        // Visible keys have no exception: every kind writes exactly the reference set.
        EXPECT_EQ(s.visible.keys(), reference.visible.keys()) << p;
    }
    const ProductPanelState empty = show(nullptr);
    for (const QString &key : without(reference.enabled.keys(), true))
        EXPECT_TRUE(empty.enabled.contains(key)) << key.toStdString();
    for (const QString &key : kept)
        EXPECT_FALSE(empty.enabled.contains(key)) << key.toStdString();
}

// With no row, the typed ID drives an online search. In the link, the space becomes "+", "/"
// becomes %2F and "ü" becomes its UTF-8 bytes %C3%BC. editId2 appears only in the button hint, on
// its own line. No pictures are loaded.
TEST_F(PanelStateTest, EmptyStateSearchesTheInputOnline)
{
    PanelInput in;
    in.editId1 = QStringLiteral("OV 1/ü");
    in.editId2 = QStringLiteral("B");
    const ProductPanelState s = show(nullptr, in);
    EXPECT_FALSE(s.hasProduct);
    EXPECT_EQ(s.texts.value(QStringLiteral("LabelSearchSP")),
              QStringLiteral("Search >OV 1/ü< Online"));
    EXPECT_EQ(
        s.links.value(QStringLiteral("LabelSearchSP")),
        QStringLiteral("https://www.kavro.com/gb/en/search/?text=OV+1%2F%C3%BC&CallerID=Orvanta"));
    EXPECT_TRUE(s.visible.value(QStringLiteral("LabelSearchSP")));
    EXPECT_EQ(s.colours.value(QStringLiteral("PanelSingleSelect")), kNothing);
    EXPECT_EQ(s.colours.value(QStringLiteral("EditID1")), kNothing);
    EXPECT_TRUE(s.texts.value(QStringLiteral("LabelPartNo")).isEmpty());
    EXPECT_EQ(s.hints.value(QStringLiteral("RightButton")),
              QStringLiteral("Search (Support Portal):\nOV 1/ü\nB"));
    EXPECT_EQ(s.texts.value(QStringLiteral("CopyOnlineSearchFor")),
              QStringLiteral("Search >OV 1/ü< Online -> Copy"));
    EXPECT_FALSE(s.loadPictures);
}

// The search button's hint and the search entries speak the interface language: the channel is
// the settings' online-shop caption, and every entry starts with the hint.
TEST_F(PanelStateTest, SearchCaptionsOfAShownProductInTheInterfaceLanguage)
{
    // Replaces three panel texts and takes the rest from the English table. From the expectations,
    // 27 gives the hint's heading, 74 the channel in brackets and 28 the copy entry's ending.
    const TextLookup german = [](int line) {
        switch (line) {
        case 27:
            return QStringLiteral("Suche");
        case 28:
            return QStringLiteral("Kopieren");
        case 74:
            return QStringLiteral("Webshop");
        default:
            return englishPanelText(line);
        }
    };
    PanelInput in;
    in.row = lookup.rows.value(QStringLiteral("1000"));
    in.editId1 = QStringLiteral("OV-10");
    const ProductPanelState s = ShowProductInformation(in, lang, options, lookup, german);
    // The hint is "heading (channel):" followed by the ID on a new line. No editId2 was typed, so
    // there is no third line, unlike the empty-state hint.
    const QString hint = QStringLiteral("Suche (Webshop):\nOV-10");
    EXPECT_EQ(s.hints.value(QStringLiteral("RightButton")), hint);
    const struct {
        const char *entry, *ending;
    } entries[] = {
        {"CopySearch", " -> Kopieren"},        {"OutlookSearch", " -> Outlook"},
        {"FFSearch", " -> Firefox"},           {"CHSearch", " -> Chrome"},
        {"IESearch", " -> Internet Explorer"}, {"EDSearch", " -> Edge"},
    };
    // Each search entry is the whole hint plus a fixed ending. Only the copy ending comes from the
    // text table; the browser and mail names stay as written.
    for (const auto &e : entries)
        EXPECT_EQ(s.texts.value(QString::fromLatin1(e.entry)),
                  QString(hint + QLatin1String(e.ending)))
            << e.entry;
}

// The outdated row's data-sheet link and its search link are both built from the part number, and
// its banner is the outdated description padded with six spaces on each side. The additional row
// takes its colour and banner from options index 2 and its documentation link from PDF_. It has no
// data-sheet link, and both search labels search the typed ID, where "own 1" becomes "own+1".
TEST_F(PanelStateTest, OutdatedAndAdditionalProducts)
{
    const ProductPanelState old = show("4000");
    EXPECT_EQ(old.links.value(QStringLiteral("LnkLabelDatasheet")),
              QStringLiteral(
                  "https://files.kavro.com/Public/PNEUMATIC/SOFTWARE_SERVICE/DataSheet/4000.html"));
    EXPECT_EQ(old.texts.value(QStringLiteral("PanelOutdatedProducts")),
              QStringLiteral("      Phased out      "));
    EXPECT_EQ(old.links.value(QStringLiteral("LabelSearchSP")),
              QStringLiteral("https://www.kavro.com/gb/en/a/4000/?CallerID=Orvanta"));

    PanelInput in;
    in.editId1 = QStringLiteral("own 1");
    const ProductPanelState add = show("5000", in);
    EXPECT_EQ(add.colours.value(QStringLiteral("PanelSingleSelect")), QColor(10, 20, 30));
    EXPECT_EQ(add.texts.value(QStringLiteral("PanelOutdatedProducts")),
              QStringLiteral("      Group 3      "));
    EXPECT_EQ(add.links.value(QStringLiteral("LnkLabelDocumentation")),
              QStringLiteral("https://own.example/doc.pdf"));
    EXPECT_TRUE(add.links.value(QStringLiteral("LnkLabelDatasheet")).isEmpty());
    EXPECT_EQ(add.links.value(QStringLiteral("LabelSearchSP")),
              QStringLiteral("https://www.kavro.com/gb/en/search/?text=own+1&CallerID=Orvanta"));
    EXPECT_EQ(add.links.value(QStringLiteral("LabelSearch")),
              add.links.value(QStringLiteral("LabelSearchSP")));

    // Changes the fixture's row in place, and show() reads it again. With a page URL in PIC_, the
    // banner shows the URL's last path part and the search link points at the page itself.
    lookup.rows[QStringLiteral("5000")].PIC_ =
        QStringLiteral("https://own.example/pages/valve.html");
    const ProductPanelState withPage = show("5000", in);
    EXPECT_EQ(withPage.texts.value(QStringLiteral("PanelOutdatedProducts")),
              QStringLiteral("valve.html"));
    EXPECT_EQ(withPage.links.value(QStringLiteral("LabelSearchSP")),
              QStringLiteral("https://own.example/pages/valve.html"));
}

TEST_F(PanelStateTest, FieldsOfTheProduct)
{
    struct Case {
        const char *unit;
        QColor colour;
    };
    // Each pass overwrites 1000's packing unit, so only that field differs between the three
    // calls.
    for (const Case &c : {Case{"1", kWhite}, Case{"10", kNothing}, Case{"", kNothing}}) {
        lookup.rows[QStringLiteral("1000")].PACKINGUNIT_ = QString::fromLatin1(c.unit);
        EXPECT_EQ(show("1000").colours.value(QStringLiteral("EditNo")), c.colour) << c.unit;
    }

    PanelInput in;
    in.editX = QStringLiteral("125");
    // The typed stroke fills the "<X>" placeholder, is handed back in editX, and the X-length
    // panel shows with its caption.
    const ProductPanelState stroke = show("3000", in);
    EXPECT_EQ(stroke.texts.value(QStringLiteral("LabelTypeCode")), QStringLiteral("DSN-20-125-P"));
    EXPECT_EQ(stroke.editX.value_or(QString()), QStringLiteral("125"));
    EXPECT_TRUE(stroke.visible.value(QStringLiteral("Panel_XLength")));
    EXPECT_EQ(stroke.texts.value(QStringLiteral("Label_X")), QStringLiteral(" Stroke length "));
    EXPECT_EQ(stroke.colours.value(QStringLiteral("PanelSingleSelect")), QColor(255, 247, 240));

    // Segment "A" on the catalogue row gives the (242, 248, 252) panel colour and shows both star
    // labels. Add-info slot 0 is joined as description, space, value and coloured with its own
    // colour. The window title strings together the part number, the type, the add-info text and
    // the settings description.
    lookup.rows[QStringLiteral("1000")].SEG_ = QStringLiteral("A");
    options.addInfoShow[0] = true;
    options.addInfoDescription[0] = QStringLiteral("Stock:");
    options.addInfoColour[0] = QColor(0, 255, 0);
    lookup.rows[QStringLiteral("1000")].AdditionalInformation[0] = QStringLiteral("12");
    options.additionalSettingsDescription = QStringLiteral(" [Plant 2]");
    const ProductPanelState local = show("1000");
    EXPECT_EQ(local.colours.value(QStringLiteral("PanelSingleSelect")), QColor(242, 248, 252));
    EXPECT_TRUE(local.visible.value(QStringLiteral("LabelStar")));
    EXPECT_TRUE(local.visible.value(QStringLiteral("LabelStar3")));
    EXPECT_EQ(local.texts.value(QStringLiteral("Label_Add_Info1")), QStringLiteral("Stock: 12"));
    EXPECT_EQ(local.colours.value(QStringLiteral("Label_Add_Info1")), QColor(0, 255, 0));
    EXPECT_EQ(local.windowTitle,
              QStringLiteral("1000 - OV-10  Product 1000  Stock: 12       [Plant 2]"));
    // When the row's value equals the slot's empty value, the label takes the panel colour (242,
    // 248, 252) and not the green set above.
    options.addInfoEmptyValue[0] = QStringLiteral("12"); // the "empty" value is not highlighted
    EXPECT_EQ(show("1000").colours.value(QStringLiteral("Label_Add_Info1")), QColor(242, 248, 252));
}

TEST_F(PanelStateTest, AppStoreMarkerAndOrderId)
{
    // Putting 2000 into this list is what makes its panel show the marker: caption, image 0 and a
    // visible button.
    lookup.lists[ProductLookup::List::PartNo_Vistrel] = {QStringLiteral("2000")};
    const ProductPanelState sold = show("2000");
    EXPECT_EQ(sold.vistrelCaption, QStringLiteral("Vistrel"));
    EXPECT_EQ(sold.vistrelImage, 0);
    EXPECT_TRUE(sold.visible.value(QStringLiteral("BtnVistrel")));

    PanelInput next;
    next.vistrelCaption = sold.vistrelCaption;
    next.vistrelImage = sold.vistrelImage;
    // The previous product's caption and image are fed back in. A product not in the list must
    // hide the button and reset the image to -1, so a stale marker does not carry over.
    const ProductPanelState plain = show("1000", next);
    EXPECT_FALSE(plain.visible.value(QStringLiteral("BtnVistrel")));
    EXPECT_EQ(plain.vistrelImage, -1);

    // An order ID as caption, with image 1, is kept for a plain product. The manual link then
    // searches for the order ID.
    PanelInput order;
    order.vistrelCaption = QStringLiteral("C1234567");
    order.vistrelImage = 1;
    const ProductPanelState withOrder = show("1000", order);
    EXPECT_EQ(withOrder.vistrelCaption, QStringLiteral("C1234567"));
    EXPECT_TRUE(withOrder.visible.value(QStringLiteral("BtnVistrel")));
    EXPECT_EQ(withOrder.links.value(QStringLiteral("LnkLabelManual")),
              QStringLiteral("https://www.kavro.com/gb/en/search/?text=C1234567&CallerID=Orvanta"));
}

TEST_F(PanelStateTest, CustomerKeys)
{
    options.custKeyPanelVisible = true;
    options.additionalSearchDescription = QStringLiteral("Customer no.");
    options.showFastType = true;
    // The first field of each key is matched against the shown part number. The second is shown as
    // the part number. The third is matched against the typed ID (2000 with "A") or, for 1000,
    // extends the type code "OV-10", so editX "20" is expected.
    options.custKeys = {
        {QStringLiteral("2000"), QStringLiteral("K-1"), QStringLiteral("A"), QString()},
        {QStringLiteral("1000"), QStringLiteral("K-2"), QStringLiteral("OV-10-20"), QString()}};

    PanelInput in;
    in.editId1 = QStringLiteral("A");
    const ProductPanelState configured = show("2000", in);
    EXPECT_EQ(configured.custNoIndex.value_or(-9), 0);
    EXPECT_EQ(configured.texts.value(QStringLiteral("LabelPartNo")), QStringLiteral("K-1"));
    EXPECT_EQ(configured.colours.value(QStringLiteral("CustNoCB")), options.custNoLegendColour);

    const ProductPanelState plain = show("1000");
    EXPECT_EQ(plain.custNoIndex.value_or(-9), 1);
    EXPECT_EQ(plain.editX.value_or(QString()), QStringLiteral("20"));

    // From the customer-number box without a matching key: the input shows the type code.
    PanelInput fromBox;
    // Coming from the customer-number box with index 1, but 2000's only key is index 0, with "A"
    // and not "B". With no match, editId1 takes the type code, editId2 and editX are set to empty
    // strings (present, not nullopt, so value_or("?") gives ""), and custNoIndex is cleared.
    fromBox.fromCustPartNoSearch = true;
    fromBox.custNoIndex = 1;
    fromBox.editId1 = QStringLiteral("B");
    fromBox.editId2 = QStringLiteral("x");
    fromBox.editX = QStringLiteral("5");
    const ProductPanelState noKey = show("2000", fromBox);
    EXPECT_EQ(noKey.editId1.value_or(QString()), QStringLiteral("VTQX-10"));
    EXPECT_EQ(noKey.editId2.value_or(QStringLiteral("?")), QString());
    EXPECT_EQ(noKey.editX.value_or(QStringLiteral("?")), QString());
    EXPECT_FALSE(noKey.custNoIndex.has_value());
}

TEST_F(PanelStateTest, DeliveryDateCaption)
{
    // By default the caption names the country in brackets. With a visible price customer number,
    // the brackets give way to double spaces, a currency symbol and the number. fromUcs4 is needed
    // because the symbol lies above U+FFFF and takes two UTF-16 units.
    EXPECT_EQ(DeliveryDateCaption(options, englishPanelText),
              QStringLiteral("Shipping date [United Kingdom]"));
    options.priceCustNoVisible = true;
    options.priceCustNo = QStringLiteral("4711");
    EXPECT_EQ(DeliveryDateCaption(options, englishPanelText), QStringLiteral("Shipping date  ") +
                                                                  QString::fromUcs4(U"\U0001F4B2") +
                                                                  QStringLiteral("4711  "));
    // A guest language value of "-" hides the delivery-date button for a normal product.
    lang.LangxQartoGuest = QStringLiteral("-");
    EXPECT_FALSE(show("1000").visible.value(QStringLiteral("BtnDeliveryDate")));
}

} // namespace
