// The copy commands of the composed main window over the real catalogue, the web stand-in and a
// customer add-on folder (column 1 "Stock", column 4 alternatives).
#include "DetailMainWindow.h"
#include "catalogue/ui/search/ClipboardMonitorController.h"
#include "foundation/ClipboardAccess.h"
#include "foundation/Launcher.h"
#include "foundation/ui/controls/LnkLabel.h"
#include "productinfo/ui/configuration/ConfigurationController.h"
#include "productinfo/ui/copy/CopyAllController.h"
#include "productinfo/ui/copy/ExportForms.h"
#include "productinfo/ui/panel/ProductInfoPanel.h"
#include "shell/Options.h"
#include "support/CopyDialogAnswers.h"
#include "support/OpenRecorder.h"
#include "support/Patience.h"
#include "support/RealInput.h"
#include "ui_ExportFormMulit.h"
#include "ui_MainForm.h"

#include <QAbstractButton>
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QUrlQuery>

// Defined before the ZXing include so that the header sees it when it is parsed.
#define ZX_USE_UTF8 1 // text() as UTF-8
#include <ZXing/ReadBarcode.h>

namespace {

// Reads one QR code from an image. It returns an empty string when none is found, so comparing the
// result with a non-empty link fails the check instead of throwing.
QString decodeQr(const QImage &image)
{
    // A grayscale copy has one luminance byte per pixel, which is the layout the Lum view expects.
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    // The row stride is passed as bytesPerLine because Qt pads each scanline, so width alone would
    // shear the rows.
    const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(),
                                ZXing::ImageFormat::Lum, int(gray.bytesPerLine()));
    ZXing::DecodeHints hints;
    // Only QR codes are searched for, so a stray other barcode in the picture cannot be returned.
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    const ZXing::Result r = ZXing::ReadBarcode(view, hints);
    return r.isValid() ? QString::fromStdString(r.text()) : QString();
}

// Fixture over the composed main window. Before activation it writes two add-on files: column 1
// gives product 935359 the value "12 pcs", and column 4 gives it two alternatives as
// part-number;type-code pairs (733554/DSNU-10 and 1296324/X-9). Openings go to a recorder that the
// mail tests read back.
class CopyMainWindow : public DetailMainWindow {
protected:
    // Kept as a member so that the add-on files stay on disk for the whole test; the directory is
    // removed with the fixture.
    QTemporaryDir folder;
    std::shared_ptr<OpenRecorder> starter = std::make_shared<OpenRecorder>();
    // The launcher wraps the recorder, so mail and link openings land in starter->opened instead
    // of starting a program.
    Launcher launcher{starter, BrowserLocator({QStringLiteral("/nonexistent")})};
    CopyAllController *copyAll = nullptr;

    // Runs before the window activates, so the add-on columns are present when the window comes
    // up.
    void beforeActivation() override
    {
        useAddOnFile(folder, "AdditionalInformation1.txt",
                     "[Settings]\nAdditionalInformationDescription=Stock\n"
                     "[Additional_Information]\n935359=12 pcs\n");
        useAddOnFile(
            folder, "AdditionalInformation4.txt",
            "[Settings]\nAdditionalInformationDescription=Alternative\nShowAlternatives=1\n"
            "[Additional_Information]\n935359=733554;DSNU-10;1296324;X-9\n");
    }
    // The base SetUp runs first because main exists only after it.
    void SetUp() override
    {
        DetailMainWindow::SetUp();
        // The panel gets the recording launcher, so any opening during the test goes to
        // starter->opened.
        main->productInfo->launcher = &launcher;
        copyAll = main->copyAllController();
        ASSERT_NE(copyAll, nullptr);
        // Cleared so that no test sees the clipboard contents left by the previous one.
        QGuiApplication::clipboard()->clear();
    }

    // Shows a product as a search for it does, its input fields empty: a single product then
    // copies its sheet rather than an ID code.
    bool showProduct(const QString &partNo)
    {
        // Returns false when the part number is not in the product list.
        if (!main->catalogueView->FindAndFocusItemInProductList(partNo, false, false))
            return false;
        main->searchBar().EditID1()->clear();
        main->searchBar().EditID2()->clear();
        main->catalogueView->ShowProductInformation(false);
        // True only when the panel ended up on the requested product.
        return shown().PARTNO_ == partNo;
    }
    // Walks the rows in display order and returns the first visible, non-accessory-category row
    // the predicate accepts, or -1 when there is none.
    int firstRow(const std::function<bool(const TListData &)> &wanted)
    {
        for (int r : list().order())
            if (list().isVisible(r) && !list().row(r).IsAccCategory && wanted(list().row(r)))
                return r;
        return -1;
    }
    QAction *action(const char *name) const
    {
        QAction *a = main->findChild<QAction *>(QString::fromLatin1(name));
        // EXPECT rather than ASSERT, so a missing action is reported but the caller still gets the
        // null pointer back.
        EXPECT_NE(a, nullptr) << name;
        return a;
    }
    // The user opens the menu of the control named (a label by a click, a button on its arrow)
    // and clicks the entries named in turn, a sub-menu's before its own.
    ::testing::AssertionResult choose(const char *control,
                                      std::initializer_list<const char *> entries)
    {
        QList<QAction *> path;
        // A name with no matching action adds nullptr to the path; chooseInMenu is left to report
        // that.
        for (const char *name : entries)
            path << main->findChild<QAction *>(QString::fromLatin1(name));
        return RealInput::chooseInMenu(main->findChild<QWidget *>(QString::fromLatin1(control)),
                                       path);
    }
    ::testing::AssertionResult clickCopyButton()
    {
        return RealInput::click(main->findChild<QAbstractButton *>(QStringLiteral("BtnCopyAll")));
    }
    QString link(const char *label) const
    {
        return main->productInfo->linkLabel(QString::fromLatin1(label))->Link();
    }
    // Never null: with no data on the clipboard it returns a static empty QMimeData, so callers
    // can use text() or hasHtml() directly.
    static const QMimeData &clip()
    {
        static const QMimeData none;
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        return data ? *data : none;
    }
    QString mailSubject() const
    {
        // Subject of the most recent opening, fully decoded; empty when nothing has been opened
        // yet.
        return starter->opened.empty()
                   ? QString()
                   : QUrlQuery(starter->opened.back())
                         .queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded);
    }
};

} // namespace

// Copies made through the copy menus are marked as own, so the monitor emits clipboardSearched for
// none of them. A bare link and an alternative's type code are searched like foreign text.
TEST_F(CopyMainWindow, TheMonitorPassesOverOwnCopiesAndSearchesPlainOnes)
{
    ASSERT_TRUE(showProduct(QStringLiteral("935359")));
    auto *monitor = main->clipboardMonitor();
    ASSERT_TRUE(monitor->ClipboardMonitoringOnOff->isChecked());
    QSignalSpy searched(monitor, &ClipboardMonitorController::clipboardSearched);

    ASSERT_TRUE(choose("LabelPartNo", {"CopyPartNoToClipboard"}));
    // Single-value copies end with CR LF.
    EXPECT_EQ(clip().text(), u"935359\r\n");
    ASSERT_TRUE(choose("LabelTypeCode", {"CopyTypeAndPartNoAndRestToClipboard"}));
    EXPECT_TRUE(clip().text().contains(u"935359")) << qPrintable(clip().text());
    EXPECT_EQ(searched.size(), 0);

    // An address copied alone is searched like any other program's copy.
    ASSERT_TRUE(choose("BtnDataSheet", {"CopyLinkDataSheet"}));
    EXPECT_EQ(clip().text(), link("LnkLabelDatasheet") + u"\r\n");
    // The monitor reacts after the clipboard change, not during choose(), so the count is polled.
    ASSERT_TRUE(waitUntil([&searched] { return searched.size() == 1; }));
    // The second signal argument is false for this copy.
    EXPECT_FALSE(searched[0][1].toBool());

    // So is the type code of an alternative.
    ASSERT_TRUE(choose("Label_Add_Info4", {"MenuItemCopyAddInfo4"}));
    EXPECT_EQ(clip().text(), u"DSNU-10\r\n");
    ASSERT_TRUE(waitUntil([&searched] { return searched.size() == 2; }));
    // The first signal argument carries the searched text.
    EXPECT_EQ(searched[1][0].toString(), u"DSNU-10");
}

// The three captions of the panel's head open their copy menus on a click; an entry copies from
// the product shown.
TEST_F(CopyMainWindow, TheHeadCaptionsCopyThroughTheirMenus)
{
    ASSERT_TRUE(showProduct(QStringLiteral("935359")));
    const TListData product = shown();
    const QString partNo = product.PARTNO_.toString(), code = product.TYPE_.toString(),
                  description = product.DESCRIPTION_.toString();
    ASSERT_FALSE(code.isEmpty());
    ASSERT_FALSE(description.isEmpty());
    // Each caption's entry and the tab-separated text it should copy, in that entry's own field
    // order.
    const struct {
        const char *label;
        const char *entry;
        QString copied;
    } cases[] = {
        {"LabelPartNo", "CopyPartNoandTypeToClipboard", partNo + u'\t' + code},
        {"LabelTypeCode", "CopyTypeCodeToClipboard", code},
        {"LabelDESCRIPTION", "CopyDescrAndTypeAndPartNoToClipboard",
         description + u'\t' + code + u'\t' + partNo},
    };
    for (const auto &c : cases) {
        // Cleared per case so that one case's copy cannot satisfy the next.
        QGuiApplication::clipboard()->clear();
        ASSERT_TRUE(choose(c.label, {c.entry})) << c.label;
        EXPECT_EQ(clip().text(), c.copied + u"\r\n") << c.label;
        // The own flag is what makes the clipboard monitor pass over these copies.
        EXPECT_TRUE(snapshotOf(&clip()).own) << c.label;
    }
}

TEST_F(CopyMainWindow, CtrlCInTheProductListCopiesTheSelectedProducts)
{
    // Two selected rows: one copy dialog is expected, and the HTML and text carry both products.
    const std::vector<TListData> rows = selectCatalogueProducts(2);
    int dialogs = 0;
    // The counter shows that Ctrl+C opens the dialog exactly once.
    answerCopyDialog(main->prompts(), [&dialogs](TExportFormMulit &) {
        ++dialogs;
        return int(mrOk);
    });
    auto *productList = main->findChild<QAbstractItemView *>(QStringLiteral("ProductList"));
    productList->setFocus();
    QTest::keyClick(productList, Qt::Key_C, Qt::ControlModifier);

    EXPECT_EQ(dialogs, 1);
    ASSERT_TRUE(clip().hasHtml());
    EXPECT_TRUE(snapshotOf(&clip()).own);
    for (const TListData &row : rows)
        EXPECT_TRUE(clip().text().contains(row.PARTNO_ + u'\t')) << qPrintable(clip().text());
    // The copy action is bound to the platform's standard Copy sequence, which is Ctrl+C here.
    EXPECT_EQ(action("DMCopy")->shortcut(), QKeySequence(QKeySequence::Copy));
}

TEST_F(CopyMainWindow, SheetCarriesTheStarAndTheDataSheetOfAConfirmedConfiguration)
{
    showAllProducts();
    answerCopyDialog(main->prompts(), [](TExportFormMulit &d) {
        // Ticking the data-sheet box makes the sheet carry the data-sheet link checked below.
        d.ui().CB_DataSheet->setChecked(true);
        return int(mrOk);
    });

    // A product of the core range has the star beside its part number.
    const int star =
        firstRow([](const TListData &d) { return d.SEG_ == u"A" && d.BTN_.isEmpty(); });
    ASSERT_GE(star, 0);
    ASSERT_TRUE(showProduct(list().row(star).PARTNO_));
    ASSERT_TRUE(clickCopyButton());
    EXPECT_TRUE(copyAll->lastCopy().html.contains(u"icon_seg_s_blue.png"))
        << qPrintable(copyAll->lastCopy().html);

    // A part with a data sheet per configuration: the sheet of the configuration the check
    // confirmed, in the link menus and in the sheet.
    const ProductLookup &lookup = *main->productInfo->lookup;
    // Picks a product that is listed under PARTNO_NPC, that is, one with a data sheet per
    // configuration.
    const int npc = firstRow([&lookup](const TListData &d) {
        return lookup.contains(ProductLookup::List::PARTNO_NPC, d.PARTNO_);
    });
    ASSERT_GE(npc, 0);
    ASSERT_TRUE(showProduct(list().row(npc).PARTNO_));
    // A configuration typed into the first field is not enough by itself: the link still names the
    // plain product.
    main->searchBar().EditID1()->setText(QStringLiteral("CFG-1"));
    ASSERT_TRUE(choose("BtnDataSheet", {"CopyLinkDataSheet"}));
    EXPECT_FALSE(clip().text().contains(u"product=CFG-1")) << qPrintable(clip().text());
    // Only after the status is set to OK does the link carry product=CFG-1.
    main->configurationController()->SetConfigurationStatus(TConfigurationState::csOK);
    ASSERT_TRUE(choose("BtnDataSheet", {"CopyLinkDataSheet"}));
    EXPECT_TRUE(clip().text().contains(u"datasheet.do?product=CFG-1")) << qPrintable(clip().text());
    ASSERT_TRUE(choose("LabelPartNo", {"CopyP2"})); // the sheet into a mail
    EXPECT_TRUE(copyAll->lastCopy().html.contains(u"datasheet.do?product=CFG-1"));
}

TEST_F(CopyMainWindow, TicketSystemMailSubjectNamesTheAdditionalInformation)
{
    ASSERT_TRUE(showProduct(QStringLiteral("935359")));
    // With the flag off, the subject names the product but not the column 1 add-on value.
    ASSERT_TRUE(choose("BtnUserManual", {"OutlookUserManual"}));
    EXPECT_TRUE(mailSubject().contains(u"935359")) << qPrintable(mailSubject());
    EXPECT_FALSE(mailSubject().contains(u"Stock"));

    // With this option flag on, the subject appends the column 1 caption and value: "935359 Stock
    // 12 pcs".
    main->context().options->setFlag(u"OTRS", true);
    ASSERT_TRUE(choose("BtnUserManual", {"OutlookUserManual"}));
    EXPECT_TRUE(mailSubject().contains(u"935359 Stock 12 pcs")) << qPrintable(mailSubject());
}

TEST_F(CopyMainWindow, OneProductCopiesItsSheetAlsoWhenTheDialogIsClosed)
{
    ASSERT_TRUE(showProduct(QStringLiteral("935359")));
    // The dialog is cancelled, yet a single product still has its sheet copied as HTML with a text
    // form.
    answerCopyDialog(main->prompts(), [](TExportFormMulit &) { return int(mrCancel); });
    ASSERT_TRUE(clickCopyButton());
    ASSERT_TRUE(clip().hasHtml());
    EXPECT_TRUE(clip().text().contains(u"935359\n"));
}

TEST_F(CopyMainWindow, LinkMenusOfferTheirLinkAsQRCode)
{
    ASSERT_TRUE(showProduct(QStringLiteral("935359")));
    // Every link menu, nine here, has its QR sub-menu.
    for (const char *name : {"QRCodeDataSheetMain", "QRCodeRelDataSheetMain", "QRUserManualMain",
                             "QRCodeSparePartsMain", "QRAccessoriesMain", "QRRevAccessoriesMain",
                             "QRDocumentationMain", "QRCADMain", "QRCompareMultiMain"})
        EXPECT_NE(main->findChild<QMenu *>(QString::fromLatin1(name)), nullptr) << name;

    // The code shows in the sub-menu the user opens, and its entry copies that code.
    ASSERT_TRUE(choose("BtnDataSheet", {"QRCodeDataSheetMainItem", "QRCopyDataSheet"}));
    auto *picture = main->findChild<QLabel *>(QStringLiteral("QRCodeDataSheetPicture"));
    ASSERT_NE(picture, nullptr);
    const QString dataSheet = link("LnkLabelDatasheet");
    // The picture's QR code encodes exactly the data-sheet link.
    EXPECT_EQ(decodeQr(picture->pixmap().toImage()), dataSheet);
    ASSERT_TRUE(clip().hasImage());
    // The copy puts the QR image itself on the clipboard, and it decodes to the same link.
    EXPECT_EQ(decodeQr(qvariant_cast<QImage>(clip().imageData())), dataSheet);
}

TEST_F(CopyMainWindow, ComparisonQRCodeCarriesTheCatalogueServicesComparison)
{
    const std::vector<TListData> rows = selectCatalogueProducts(2);
    auto *menu = main->findChild<QMenu *>(QStringLiteral("QRCompareMultiMain"));
    ASSERT_NE(menu, nullptr);
    // The menu is popped up directly rather than through a control, and the picture is read while
    // it is open.
    menu->popup(main->mapToGlobal(QPoint(10, 10)));
    auto *picture = main->findChild<QLabel *>(QStringLiteral("QRCompareMultiPicture"));
    ASSERT_NE(picture, nullptr);
    const LanguageState &lang = main->productInfo->language;
    // The part numbers in the address are joined by a comma when IS_ZEP is set and by a semicolon
    // otherwise.
    const QChar separator = lang.IS_ZEP ? u',' : u';';
    // The expected address is built from the language's protocol and redirect parts, then the two
    // selected part numbers in selection order.
    EXPECT_EQ(decodeQr(picture->pixmap().toImage()),
              lang.Protocol + u"cat/" + lang.LangReDir + u"/Qarto3WebPartCompare.asp?parts=" +
                  rows[0].PARTNO_ + separator + rows[1].PARTNO_);
    // Hidden so that no popup stays open into teardown.
    menu->hide();
}

TEST_F(CopyMainWindow, WindowTitleShowsTheAlternativesAndOutlivesAFailedSearch)
{
    // Typing a part number runs the search and shows that product.
    ASSERT_TRUE(RealInput::typeInto(main->searchBar().EditID1(), QStringLiteral("935359")));
    ASSERT_EQ(shown().PARTNO_, u"935359");
    const QString title = main->windowTitle();
    // The title lists only the type codes, numbered, one per line; the raw semicolon list from the
    // add-on file does not appear.
    EXPECT_TRUE(title.contains(u"Alternative 1: DSNU-10\nAlternative 2: X-9")) << qPrintable(title);
    EXPECT_FALSE(title.contains(u"733554;")) << qPrintable(title);
    // Nothing found: the panel empties, the title stays.
    ASSERT_TRUE(RealInput::typeInto(main->searchBar().EditID1(), QStringLiteral("ZZQ")));
    ASSERT_FALSE(main->productInfo->state().hasProduct);
    EXPECT_EQ(main->windowTitle(), title);
}

TEST_F(CopyMainWindow, CompareCaptionListsThePartNumbersAsTheAddressDoes)
{
    const std::vector<TListData> rows = selectCatalogueProducts(2);
    ASSERT_TRUE(choose("BtnCompareMulti", {"MenuItemProductCompare"}));
    // The tooltip with its mnemonic ampersand removed is the caption text that starts the copied
    // line.
    const QString hint = main->findChild<QAbstractButton *>(QStringLiteral("BtnCompareMulti"))
                             ->toolTip()
                             .remove(u'&');
    const QChar separator = main->productInfo->language.IS_ZEP ? u',' : u';';
    // The copy line is: caption, a blank, the two part numbers joined as in the comparison
    // address, then " --> ".
    EXPECT_TRUE(clip().text().contains(hint + u' ' + rows[0].PARTNO_ + separator + rows[1].PARTNO_ +
                                       u" --> "))
        << qPrintable(clip().text());
}

TEST_F(CopyMainWindow, CopyOfTheAlternativesTakesTheirRowsAlong)
{
    showAllProducts();
    ASSERT_TRUE(showProduct(QStringLiteral("935359")));
    answerCopyDialog(
        main->prompts(), [](TExportFormMulit &) { return int(mrOk); }, 2);
    main->findChild<QAbstractItemView *>(QStringLiteral("ProductList"))->setFocus();
    // Copying the alternatives also selects their rows in the product list.
    ASSERT_TRUE(choose("Label_Add_Info4", {"CopyA4"}));
    // The second alternative is not in this range's list: nothing more is selected for it.
    ASSERT_LT(list().indexOfPartNo(u"1296324"), 0);
    // Only 935359 and 733554 are selected, because 1296324 has no row in this list.
    EXPECT_EQ(main->catalogueView->selectedRows().size(), 2u);
    for (const char *partNo : {"935359", "733554"})
        EXPECT_TRUE(clip().text().contains(QString::fromLatin1(partNo) + u'\t'))
            << partNo << qPrintable(clip().text());

    // "Copy..." of the alternatives' menu is the same copy, offered only with alternatives.
    QGuiApplication::clipboard()->clear();
    // The copy changed the selection, so the product is shown again before its menu is checked.
    main->catalogueView->FindAndFocusItemInProductList(QStringLiteral("935359"), false, false);
    main->catalogueView->ShowProductInformation(false);
    QAction *copySub = action("CopySub");
    // CopySub shows here because 935359 has alternatives.
    EXPECT_TRUE(copySub->isVisible());
    EXPECT_TRUE(copySub->text().endsWith(u"...")) << qPrintable(copySub->text());
    ASSERT_TRUE(choose("Label_Add_Info4", {"CopySub"}));
    EXPECT_TRUE(clip().text().contains(u"733554\t")) << qPrintable(clip().text());
}

// With the first input field focused, the column's copy takes the field's selected text instead.
// Fired in code: the test platform leaves no window active once a menu has closed, so a field
// cannot keep the focus across a menu there as it does on a desktop.
TEST_F(CopyMainWindow, WithTheFirstFieldFocusedTheColumnsCopyTakesItsSelection)
{
    ASSERT_TRUE(showProduct(QStringLiteral("935359")));
    main->searchBar().EditID1()->setText(QStringLiteral("ABC-12"));
    main->searchBar().EditID1()->setFocus();
    main->searchBar().EditID1()->setSelection(0, 3);
    // The action is triggered directly while the field holds the focus.
    action("CopyA4")->trigger();
    // Only the selected "ABC" is copied, with no CR LF appended, unlike the menu copies.
    EXPECT_EQ(clip().text(), u"ABC");
    EXPECT_TRUE(snapshotOf(&clip()).own);
}
