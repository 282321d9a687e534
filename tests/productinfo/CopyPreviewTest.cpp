/*
 * Tests that the copy menus preview in each caption exactly what their entry copies. The static
 * CopyPreviewController::menuCaption doubles ampersands, turns tabs into two blanks and shortens
 * long text with an ellipsis. The MainWindowCopyPreview fixture fills captions by emitting
 * aboutToShow on a menu and uses the BtnCopyAll tooltip as the caption prefix. copied() brings
 * clipboard text into caption form. MainWindowAlternatives adds a column 4 add-on file with an
 * ampersand, a 300-character type code, a part number that is not a whole number and a type code
 * with blanks to be filled from the stroke field.
 */
#include "DetailMainWindow.h"
#include "productinfo/ui/copy/CopyPreviewController.h"
#include "productinfo/ui/panel/PicturePanels.h"
#include "productinfo/ui/panel/ProductInfoController.h"
#include "productinfo/ui/panel/TopFeaturesController.h"
#include "support/Patience.h"
#include "support/RealInput.h"

#include <QAbstractButton>
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QSignalSpy>

namespace {

TEST(CopyPreview, CaptionsShowAmpersandsAndStayShort)
{
    QMenu menu;
    // "&" is doubled because QMenu treats a single one as a mnemonic marker, and the tab becomes
    // two blanks: "A & B\t12" gives "A && B  12".
    EXPECT_EQ(CopyPreviewController::menuCaption("Copy: 'A & B\t12'", menu),
              QStringLiteral("Copy: 'A && B  12'"));
    // 3000 characters are cut to under 400, and U+2026 marks the cut.
    const QString longText = QString(3000, u'x');
    const QString shown = CopyPreviewController::menuCaption(longText, menu);
    EXPECT_LT(shown.size(), 400);
    EXPECT_TRUE(shown.contains(QChar(0x2026)));
}

class MainWindowCopyPreview : public DetailMainWindow {
protected:
    // Emits aboutToShow without showing the menu, which is enough to fill the captions; returns
    // null when no menu has that name.
    QMenu *open(const char *name)
    {
        auto *menu = main->findChild<QMenu *>(QString::fromLatin1(name));
        if (menu)
            Q_EMIT menu->aboutToShow();
        return menu;
    }
    static QAction *item(QMenu *menu, const char *name)
    {
        return menu->findChild<QAction *>(QString::fromLatin1(name));
    }
    // The user opens the menu of the control named (a label by its click, the quick data sheet
    // by the right button) and clicks `entry` in it.
    ::testing::AssertionResult choose(const char *control, QAction *entry,
                                      Qt::MouseButton button = Qt::LeftButton)
    {
        auto *w = main->findChild<QWidget *>(QString::fromLatin1(control));
        // The wait's result is ignored; if the control never becomes reachable, chooseInMenu
        // reports the failure.
        waitUntil([&] { return RealInput::whyNotReachable(w).isEmpty(); });
        return RealInput::chooseInMenu(w, {entry}, {}, button);
    }
    QString hint()
    {
        return main->findChild<QAbstractButton *>(QStringLiteral("BtnCopyAll"))->toolTip();
    }
    // What a triggered item put on the clipboard, as a caption shows it.
    static QString copied()
    {
        QString t = QGuiApplication::clipboard()->text();
        while (t.endsWith(u'\n') || t.endsWith(u'\r'))
            t.chop(1);
        return t.replace(u'\t', QStringLiteral("  "));
    }
};

TEST_F(MainWindowCopyPreview, EachItemPreviewsItsFieldsJoinedWithBlanks)
{
    const TListData row = shown();
    const auto text = [this](const char *name) {
        if (const auto *l = main->findChild<QLabel *>(QString::fromLatin1(name)))
            return l->text();
        return main->findChild<QLineEdit *>(QString::fromLatin1(name))->text();
    };
    const QString pn = text("LabelPartNo"), desc = text("LabelDESCRIPTION");
    const QString typeCode = text("LabelTypeCode"), id1 = text("EditID1");
    // EditID2 is hidden, so only EditID1 competes with the type-code label.
    ASSERT_FALSE(main->findChild<QLineEdit *>(QStringLiteral("EditID2"))->isVisibleTo(main.get()));
    // The preview uses the longer of the type-code label and the first field's text.
    const QString type = typeCode.size() >= id1.size() ? typeCode : id1;
    const QString two = QStringLiteral("  ");
    const struct {
        const char *menu, *item;
        QString preview;
    } cases[] = {
        {"PopupMenuCopyPartNo", "CopyPartNoToClipboard", pn},
        {"PopupMenuCopyPartNo", "CopyPartNoandTypeToClipboard", pn + u' ' + type},
        {"PopupMenuCopyPartNo", "CopyPartNoandTypeAndRestToClipboard",
         pn + u' ' + type + u' ' + desc},
        {"PopupMenuCopyTypeCode", "CopyTypeCodeToClipboard", type},
        {"PopupMenuCopyTypeCode", "CopyTypeCodeShortToClipboard",
         QString(type).remove(QRegularExpression(QStringLiteral("[-/ .]")))},
        {"PopupMenuCopyTypeCode", "CopyTypeAndPartNoToClipboard", type + two + pn},
        {"PopupMenuCopyTypeCode", "CopyTypeAndPartNoAndRestToClipboard",
         type + two + pn + u' ' + desc},
        {"PopupMenuCopyDescription", "CopyDescriptionToClipboard", desc},
        {"PopupMenuCopyDescription", "CopyDescrAndPartNoAndTypeToClipboard",
         desc + two + pn + u' ' + type},
        {"PopupMenuCopyDescription", "CopyDescrAndTypeAndPartNoToClipboard",
         desc + two + type + two + pn},
    };
    for (const auto &c : cases) {
        QMenu *menu = open(c.menu);
        ASSERT_NE(menu, nullptr) << c.menu;
        QAction *a = item(menu, c.item);
        ASSERT_NE(a, nullptr) << c.item;
        // Caption form is tooltip, colon, then the preview in single quotes, with every ampersand
        // doubled.
        EXPECT_EQ(a->text(), QString(hint() + u": '" + c.preview + u'\'').replace(u'&', "&&"))
            << c.item;
    }
    // Without a typed part number, the part-number caption previews the product row's own PARTNO_.
    EXPECT_EQ(item(open("PopupMenuCopyPartNo"), "CopyPartNoToClipboard")->text(),
              hint() + u": '" + row.PARTNO_ + u'\'');
    // A product without the cross-reference list has no "Show ... Product" items.
    EXPECT_FALSE(item(open("PopupMenuCopyDescription"), "CopyDIZ2")->isVisible());
}

TEST_F(MainWindowCopyPreview, QuickDataSheetItemsFollowItsRows)
{
    QMenu *menu = open("PopupMenuCopyQuickDataSheet");
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(item(menu, "CopyQuickDataSheet1")->isVisible()); // nothing filled yet

    const TListData row = shown();
    // Two top features for the shown product; the ampersand in the second checks escaping in the
    // caption.
    standIn.data().topFeatures.insert(row.PARTNO_, {{"Size", "32"}, {"Port", "G1/8 & more"}});
    QSignalSpy filled(main->topFeaturesController(), &TopFeaturesController::quickDataSheetFilled);
    // Showing the photo triggers the fill, and the signal wait keeps the test from reading the
    // menu too early.
    main->productInfoController()->pictures()->ShowHiResPhoto(row, false, true);
    ASSERT_TRUE(filled.wait(kPatienceMs));
    main->resize(1300, 800); // the working size, where the sheet shows its rows
    menu = open("PopupMenuCopyQuickDataSheet");
    // The row caption is "name : value", numbered by row, with the ampersand doubled.
    EXPECT_EQ(item(menu, "CopyQuickDataSheet2")->text(), hint() + u" 2: 'Port : G1/8 && more'");
    // Only two rows are filled, so the third item stays hidden.
    EXPECT_FALSE(item(menu, "CopyQuickDataSheet3")->isVisible());
    EXPECT_TRUE(item(menu, "CopyQuickDataSheetAll")->isVisible());
    EXPECT_EQ(item(menu, "CopyQuickDataSheetAll")->text(), hint() + u" 1..2");
    ASSERT_TRUE(choose("QuickDatasheet", item(menu, "CopyQuickDataSheet2"), Qt::RightButton));
    // The copy keeps the single ampersand; only the caption escapes it.
    EXPECT_EQ(copied(), QStringLiteral("Port : G1/8 & more"));
}

// Column 4 of a customer's add-on folder lists alternatives: the label and the label's menu show
// them, and every copy item shows exactly what it copies.
class MainWindowAlternatives : public MainWindowCopyPreview {
protected:
    QTemporaryDir folder;
    void beforeActivation() override
    {
        // For 935359 the pairs are 733554 / "DSNU-10 & more", 1296324 / 300 L's, and X-9 / QLV.
        // For 5013431 the blank run in "DSBC-32-    -PPVA" and the end of "ADN-25-X" take the
        // stroke.
        useAddOnFile(folder, "AdditionalInformation4.txt",
                     "[Settings]\nAdditionalInformationDescription=Alternative\n"
                     "ShowAlternatives=1\n[Additional_Information]\n"
                     "935359=733554;DSNU-10 & more;1296324;" +
                         QByteArray(300, 'L') +
                         ";X-9;QLV\n"
                         "5013431=11;DSBC-32-    -PPVA;12;ADN-25-X\n");
    }
};

TEST_F(MainWindowAlternatives, LabelAndMenuShowWhatTheCopiesProduce)
{
    ASSERT_TRUE(main->catalogueView->FindAndFocusItemInProductList("935359", false, false));
    main->catalogueView->ShowProductInformation(false);
    auto *label = main->findChild<QLabel *>(QStringLiteral("Label_Add_Info4"));
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->isVisibleTo(main.get()));
    EXPECT_EQ(label->text(),
              u"Alternative 1: DSNU-10 & more\nAlternative 2: " + QString(300, u'L') + u" 3:QLV");
    EXPECT_TRUE(label->font().underline());

    QMenu *menu = open("PopupMenuCopyAddInfo4");
    ASSERT_NE(menu, nullptr);
    int checked = 0;
    // Each visible MenuItemCopy entry is clicked through the label, and its caption must equal the
    // menu-shortened form of what it copied.
    for (QAction *a : menu->actions()) {
        if (!a->objectName().startsWith(u"MenuItemCopy") || !a->isVisible())
            continue;
        QGuiApplication::clipboard()->clear();
        EXPECT_TRUE(choose("Label_Add_Info4", a)) << qPrintable(a->objectName());
        const QString copiedText = copied();
        EXPECT_FALSE(copiedText.isEmpty()) << qPrintable(a->objectName());
        QString prefix = hint() + u": '";
        // Type-code entries read "Alternative N: text" without quotes; MenuItemCopyAddInfo4 counts
        // as number 1 and MenuItemCopyAlternative2 as 2. All others read "hint: 'text'".
        if (a->objectName() == u"MenuItemCopyAddInfo4" ||
            a->objectName().startsWith(u"MenuItemCopyAlternative"))
            prefix = QStringLiteral("Alternative %1: ")
                         .arg(a->objectName().right(1) == u"4" && a->objectName().endsWith(u"Info4")
                                  ? 1
                                  : a->objectName().right(1).toInt());
        const QString expected =
            prefix + copiedText + (prefix.endsWith(u'\'') ? QStringLiteral("'") : QString());
        // Compared through menuCaption, so the 300-character code is expected in its shortened
        // form.
        EXPECT_EQ(a->text(), CopyPreviewController::menuCaption(expected, *menu))
            << qPrintable(a->objectName());
        ++checked;
    }
    EXPECT_EQ(checked, 9); // three alternatives: type code, part number, both
    EXPECT_EQ(item(menu, "MenuItemCopyAllAlternative1")->text(),
              hint() + u": '733554 DSNU-10 && more'");
    // A part number that is no whole number: tag 0, shown all the same.
    EXPECT_TRUE(item(menu, "MenuItemCopyPNAlternative3")->isVisible());
    // The entry's data holds the part number as an integer; "X-9" does not parse, so it is 0.
    EXPECT_EQ(item(menu, "MenuItemCopyPNAlternative3")->data().toInt(), 0);
    EXPECT_EQ(item(menu, "MenuItemCopyPNAlternative2")->data().toInt(), 1296324);
    // Only three alternatives exist, so the fourth part-number entry is hidden.
    EXPECT_FALSE(item(menu, "MenuItemCopyPNAlternative4")->isVisible());
    for (const char *name : {"MNUAlternativesCompare", "MNUAlternativesCompareCOPY",
                             "MNUAlternativesCAD1", "MNUAlternativesCAD3"})
        EXPECT_TRUE(item(menu, name)->isVisible()) << name;
    EXPECT_FALSE(item(menu, "MNUAlternativesCAD4")->isVisible());
    // The whole sheet into a mail gives way to the alternatives' "Copy...".
    EXPECT_FALSE(item(menu, "CopyA4O")->isVisible());
    EXPECT_TRUE(item(menu, "CopySub")->isVisible());
    // The CAD entry of the third alternative ends with the U+1F504 symbol and its type code.
    EXPECT_TRUE(item(menu, "MNUAlternativesCAD3")->text().endsWith(u"\U0001F504 QLV"));
    // The long type code is shortened in the caption, not in the copy.
    ASSERT_TRUE(choose("Label_Add_Info4", item(menu, "MenuItemCopyAlternative2")));
    // The copy keeps all 300 characters, while the caption stays under 200.
    EXPECT_EQ(copied(), QString(300, u'L'));
    EXPECT_LT(item(menu, "MenuItemCopyAlternative2")->text().size(), 200);

    // A product without alternatives hides the label.
    ASSERT_TRUE(main->catalogueView->FindAndFocusItemInProductList("733554", false, false));
    main->catalogueView->ShowProductInformation(false);
    EXPECT_FALSE(label->isVisibleTo(main.get()));
    menu = open("PopupMenuCopyAddInfo4");
    for (const char *name :
         {"MNUAlternativesCompare", "MNUAlternativesCAD1", "MenuItemCopyPNAlternative1",
          "MenuItemCopyAllAlternative1", "CopyA4O"})
        EXPECT_FALSE(item(menu, name)->isVisible()) << name;
}

TEST_F(MainWindowAlternatives, EnteredStrokeGoesIntoTheAlternatives)
{
    // Product 5013431 shows the stroke field Edit_X because its alternatives need a stroke.
    ASSERT_TRUE(main->catalogueView->FindAndFocusItemInProductList("5013431", false, false));
    main->catalogueView->ShowProductInformation(false);
    auto *stroke = main->findChild<QLineEdit *>(QStringLiteral("Edit_X"));
    ASSERT_NE(stroke, nullptr);
    ASSERT_TRUE(stroke->isVisibleTo(main.get()));
    // Typing "100" fills the blank run of the first type code and is appended to the second.
    ASSERT_TRUE(RealInput::typeInto(stroke, QStringLiteral("100")));
    EXPECT_EQ(main->findChild<QLabel *>(QStringLiteral("Label_Add_Info4"))->text(),
              "Alternative 1: DSBC-32-100-PPVA\nAlternative 2: ADN-25-X100");
    QMenu *menu = open("PopupMenuCopyAddInfo4");
    ASSERT_TRUE(choose("Label_Add_Info4", item(menu, "MenuItemCopyAllAlternative1")));
    // The combined entry copies the part number, a blank, then the filled type code.
    EXPECT_EQ(copied(), "11 DSBC-32-100-PPVA");
    EXPECT_EQ(item(menu, "MenuItemCopyAllAlternative1")->text(),
              hint() + u": '11 DSBC-32-100-PPVA'");
}

} // namespace
