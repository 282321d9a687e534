// The composed main window over the real catalogue and a customer data folder made from the demo
// folder: every group is reached through the window, as the running program reaches it.
#include "app/CompositionAdapters.h"
#include "app/ShellController.h"
#include "catalogue/ClipboardMonitor.h"
#include "catalogue/ProductList.h"
#include "catalogue/ui/list/AccessoryController.h"
#include "catalogue/ui/list/CatalogueView.h"
#include "catalogue/ui/search/ClipboardMonitorController.h"
#include "foundation/Launcher.h"
#include "partslist/ui/window/PartListForm.h"
#include "productinfo/DetailMainWindow.h"
#include "productinfo/FakeTool.h"
#include "productinfo/ui/panel/DeliveryDateController.h"
#include "productinfo/ui/panel/PicturePanels.h"
#include "productinfo/ui/panel/ProductInfoPanel.h"
#include "shell/Options.h"
#include "shell/ui/FunctionKeyController.h"
#include "support/DemoAddOnFolder.h"
#include "support/Patience.h"
#include "support/RealInput.h"

#include <QAbstractButton>
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSplitter>
#include <QTreeView>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

class WiredMainWindow : public DetailMainWindow {
protected:
    QTemporaryDir folder;
    QString schemlinP5 = dir.filePath(QStringLiteral("tools/schemlin-p5"));

    void SetUp() override
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path()));
        useFakeSchemlinProfessional(schemlinP5);
        DetailMainWindow::SetUp();
    }

    // The demo folder with its keys, the customer part numbers searched only as whole numbers
    // (no fast type), and a plain products file whose kit names a customer key as accessory.
    void beforeActivation() override
    {
        windows().PartListForm = new TPartListForm;
        const QString demo = demoAddOnFolder();
        for (const QString &name : QDir(demo).entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(demo + name, folder.filePath(name)));
        write("AdditionalSearchkey.txt", "[Settings]\r\n"
                                         "AdditionalSearchDescription=ACME No.\r\n"
                                         "ShowFastType=0\r\n"
                                         "[Additional_SearchKey]\r\n"
                                         "99000202=935359;DSNU-32-230-A\r\n"
                                         "A-100=733554;DSNU-10-160-A-A;X2\r\n"
                                         "C-100=5013431;" +
                                             accessoryType().toUtf8() + "\r\n" + pictureKey());
        write("AdditionalProducts.txt", "[Settings]\r\n"
                                        "Description=ACME parts\r\n"
                                        "[Additional_Products]\r\n"
                                        "900003;ACME-KIT-3;Kit;;1;;;C-100|2\r\n");
        useDemoAddOnFolder(*main);
        main->context().FolderLocation = folder.path() + u'/';
    }
    void TearDown() override
    {
        delete windows().PartListForm;
        windows().PartListForm = nullptr;
        DetailMainWindow::TearDown();
    }

    void write(const char *name, const QByteArray &content)
    {
        QFile f(folder.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    }
    // A key of a configurable catalogue product with its own photo and symbol files.
    QByteArray pictureKey()
    {
        const auto release = CatalogueFixture::release();
        int i = 0;
        while (release->BTN_.string(i) != u"F")
            ++i;
        configurable = release->PARTNO_.string(i);
        QImage photo(37, 23, QImage::Format_RGB32), symbol(11, 19, QImage::Format_RGB32);
        photo.fill(Qt::red);
        symbol.fill(Qt::blue);
        EXPECT_TRUE(photo.save(folder.filePath(QStringLiteral("key-photo.png"))));
        EXPECT_TRUE(symbol.save(folder.filePath(QStringLiteral("key-symbol.png"))));
        return "P-200=" + configurable.toUtf8() + ';' + release->TYPE_.string(i).toUtf8() + ";;;" +
               folder.filePath(QStringLiteral("key-photo.png")).toUtf8() + ';' +
               folder.filePath(QStringLiteral("key-symbol.png")).toUtf8() + "\r\n";
    }
    QString configurable;

    // The type code of the catalogue product the customer key C-100 stands for.
    static QString accessoryType()
    {
        const auto release = CatalogueFixture::release();
        return release->TYPE_.string(release->PARTNO_.IndexOf(u"5013431"));
    }
    ClipboardMonitorController &monitor() { return *main->clipboardMonitor(); }
    QString text(const char *name) const
    {
        if (const auto *l = main->findChild<QLabel *>(QLatin1StringView(name)))
            return l->text();
        if (const auto *e = main->findChild<QLineEdit *>(QLatin1StringView(name)))
            return e->text();
        return {};
    }
    // A copy made in another program: not marked as ours.
    static void copyFromOutside(const QString &text)
    {
        QGuiApplication::clipboard()->setText(text);
    }
};

} // namespace

// The window composes every group it needs: the first activation found a command for every
// clipboard action, function-key code and Return action. The search's collaborators are
// constructor arguments, so a missing one does not compile.
TEST_F(WiredMainWindow, FirstActivationFindsEveryCollaborator)
{
    EXPECT_TRUE(main->startupError().isEmpty()) << qPrintable(main->startupError());
    EXPECT_TRUE(monitor().missingActionHandlers().isEmpty())
        << qPrintable(monitor().missingActionHandlers().join(u", "));
    ActionRegistry &registry = main->shell()->actions();
    for (int code : {3, 51, 501, 502, 503, 504, 511, 512})
        EXPECT_TRUE(registry.hasHandler(code)) << code;
}

// After the start the first field holds the shown product's type code, ready to be typed
// over: a part number typed at once finds its product instead of trailing the type code.
TEST_F(WiredMainWindow, PartNumberTypedRightAfterTheStartFindsItsProduct)
{
    QLineEdit *id1 = main->findChild<QLineEdit *>(QStringLiteral("EditID1"));
    ASSERT_TRUE(id1);
    ASSERT_FALSE(id1->text().isEmpty());
    QTest::keyClicks(id1, QStringLiteral("935359"));
    EXPECT_EQ(id1->text(), u"935359");
    EXPECT_EQ(shown().PARTNO_, u"935359");
}

// The list's search reads the release's key orders compiled into the program and sorts only the
// customer's own rows: a catalogue part number and an additional product's type code typed into
// the window each show their product.
TEST_F(WiredMainWindow, TypedKeysFindCatalogueAndCustomerRows)
{
    EXPECT_TRUE(main->catalogueView->productList()->searchIndexUsesCompiledOrders());
    QLineEdit *id1 = main->findChild<QLineEdit *>(QStringLiteral("EditID1"));
    ASSERT_TRUE(id1);
    for (const auto &[typed, partNo] : {std::pair{"733554", "733554"}, {"ACME-KIT-3", "900003"}}) {
        id1->selectAll();
        QTest::keyClicks(id1, QString::fromLatin1(typed));
        EXPECT_EQ(shown().PARTNO_, QString::fromLatin1(partNo)) << typed;
    }
}

// A typed part number that a customer key names shows the key in the customer-number box, and
// the closed box is painted in the legend's colour, as the user sees a matched key.
TEST_F(WiredMainWindow, MatchedCustomerKeyIsSeenInTheLegendColour)
{
    auto *box = main->findChild<QComboBox *>(QStringLiteral("CustNoCB"));
    ASSERT_TRUE(box);
    const QColor legend = main->productInfo->options.custNoLegendColour;
    const auto legendShare = [&] { // of the box's pixels, away from its frame
        const QImage shot = box->grab().toImage();
        int hits = 0, all = 0;
        for (int y = 3; y < shot.height() - 3; ++y)
            for (int x = 3; x < shot.width() - 3; ++x, ++all)
                hits += QColor(shot.pixel(x, y)) == legend ? 1 : 0;
        return all ? double(hits) / all : 0.0;
    };
    QLineEdit *id1 = main->findChild<QLineEdit *>(QStringLiteral("EditID1"));
    ASSERT_TRUE(RealInput::typeInto(id1, QStringLiteral("935359")));
    ASSERT_EQ(shown().PARTNO_, u"935359");
    ASSERT_EQ(box->currentIndex(), 0);
    EXPECT_GT(legendShare(), 0.5);
    // A product without a key leaves the box white again.
    ASSERT_TRUE(RealInput::typeInto(id1, QStringLiteral("5230147")));
    ASSERT_EQ(shown().PARTNO_, u"5230147");
    EXPECT_LT(legendShare(), 0.05);
}

// A text filter's panel opens to the width of its field and closes to the width of its picture;
// open or closed, it ends 2 pixels before the right edge of what it filters: the row of filter
// buttons for the type, its column for the others.
TEST_F(WiredMainWindow, FilterPanelsOpenToTheirWidthsAndCloseNarrow)
{
    QHeaderView *header = main->findChild<QTreeView *>(QStringLiteral("ProductList"))->header();
    const auto columnRight = [header](int column) {
        return header->sectionPosition(column) - header->offset() + header->sectionSize(column);
    };
    const auto buttonsLeft = [this] {
        int left = main->findChild<QWidget *>(QStringLiteral("BtnFilterCoreRange"))->x();
        for (int n = 1; n <= 9; ++n)
            if (auto *b =
                    main->findChild<QWidget *>(u"BtnFilterProductList"_s + QString::number(n));
                b && b->isVisible())
                left = std::min(left, b->x());
        return left;
    };
    struct Case {
        QString panel, off, on;
        int open;
        std::function<int()> endsAt;
    };
    std::vector<Case> cases{{u"PanelFilterType"_s, u"ImageFilterTypeOFF"_s, u"ImageFilterTypeON"_s,
                             122, [&] { return buttonsLeft() - 2; }},
                            {u"PanelFilterDesignation"_s, u"ImageFilterDesignationOFF"_s,
                             u"ImageFilterDesignationON"_s, 122,
                             [&] { return columnRight(3) - 2; }}};
    for (int n = 1; n <= 9; ++n) {
        const QString panel = u"PanelFilterAddInfo"_s + QString::number(n);
        const auto *w = main->findChild<QWidget *>(panel);
        if (w && w->isVisible())
            cases.push_back({panel, u"FilterAddInfo"_s + QString::number(n),
                             u"FilterAddInfo"_s + QString::number(n), 82,
                             [&, n] { return columnRight(n + 4) - 2; }});
    }
    ASSERT_GT(cases.size(), 2u); // the demo folder's first additional information has a filter
    for (const Case &c : cases) {
        SCOPED_TRACE(c.panel.toStdString());
        auto *panel = main->findChild<QWidget *>(c.panel);
        ASSERT_TRUE(panel);
        EXPECT_EQ(panel->width(), 22);
        ASSERT_TRUE(RealInput::scrollIntoView(main->findChild<QWidget *>(c.off)));
        ASSERT_TRUE(RealInput::click(main->findChild<QWidget *>(c.off)));
        EXPECT_EQ(panel->width(), c.open);
        EXPECT_EQ(panel->geometry().right() + 1, c.endsAt()) << "open";
        ASSERT_TRUE(RealInput::scrollIntoView(main->findChild<QWidget *>(c.on)));
        ASSERT_TRUE(RealInput::click(main->findChild<QWidget *>(c.on)));
        EXPECT_EQ(panel->width(), 22);
        EXPECT_EQ(panel->geometry().right() + 1, c.endsAt()) << "closed";
    }
}

// A chosen key of a configurable product shows the key's own photo and symbol; the enlarged
// detail area is what lets the high-resolution photo stand in for the photo without a pack.
TEST_F(WiredMainWindow, ChosenCustomerKeyShowsItsOwnPictures)
{
    auto *box = main->findChild<QComboBox *>(QStringLiteral("CustNoCB"));
    ASSERT_TRUE(box);
    ASSERT_EQ(box->count(), 4);
    box->setCurrentIndex(3);
    Q_EMIT box->activated(3);
    ASSERT_EQ(shown().PARTNO_, configurable);
    const auto *photo = main->findChild<QLabel *>(QStringLiteral("Image_SI0"));
    const auto *symbol = main->findChild<QLabel *>(QStringLiteral("Image_SYM"));
    ASSERT_TRUE(photo && symbol);
    EXPECT_EQ(PicturePanels::pictureOf(photo).size(), QSize(37, 23));
    EXPECT_EQ(PicturePanels::pictureOf(symbol).size(), QSize(11, 19));

    auto *splitter = main->findChild<QSplitter *>(QStringLiteral("SplitterTop"));
    ASSERT_TRUE(splitter);
    const QList<int> sizes = splitter->sizes();
    splitter->setSizes({0, sizes.value(0) + sizes.value(1), sizes.value(2)});
    EXPECT_FALSE(main->pictureSurroundings()->detailAreaEnlarged());
    // Only the height the user drags it to counts.
    splitter->setSizes({sizes.value(0) + sizes.value(1), 0, sizes.value(2)});
    EXPECT_FALSE(main->pictureSurroundings()->detailAreaEnlarged());
    splitter->setSizes(sizes);
    QWidget *handle = splitter->handle(1);
    const QPoint grip = handle->rect().center();
    ASSERT_TRUE(RealInput::press(handle, grip));
    ASSERT_TRUE(RealInput::moveTo(handle, grip + QPoint(0, 60)));
    ASSERT_TRUE(RealInput::release(handle, grip));
    EXPECT_TRUE(main->pictureSurroundings()->detailAreaEnlarged());
}

// A copied customer part number shows the product of its key, with the key chosen in the box
// and the key's ID codes in the input fields.
TEST_F(WiredMainWindow, CopiedCustomerPartNumberShowsItsKeysProduct)
{
    QSignalSpy searched(&monitor(), &ClipboardMonitorController::clipboardSearched);
    copyFromOutside(QStringLiteral(" A-100\r\n"));
    ASSERT_EQ(searched.size(), 1);
    EXPECT_TRUE(searched[0][1].toBool());
    EXPECT_EQ(shown().PARTNO_, u"733554");
    EXPECT_EQ(text("EditID1"), u"DSNU-10-160-A-A");
    auto *box = main->findChild<QComboBox *>(QStringLiteral("CustNoCB"));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->currentIndex(), 1);
}

// The two add-to actions of the clipboard menu run their commands on a hit: the delivery-date
// query and the hand-over to the circuit-diagram program's professional edition.
TEST_F(WiredMainWindow, ShippingDateAndSchemlinActionsRunOnAClipboardHit)
{
    QSignalSpy dateShown(main->deliveryDateController(),
                         &DeliveryDateController::deliveryDateShown);
    monitor().action(ClipboardAction::AT_ShippingDate)->trigger();
    monitor().action(ClipboardAction::AT_Schemlin)->trigger();
    copyFromOutside(QStringLiteral("5013431"));
    ASSERT_EQ(shown().PARTNO_, u"5013431");
    EXPECT_TRUE(dateShown.size() == 1 || dateShown.wait(kPatienceMs));
    EXPECT_TRUE(fakeToolRecord(schemlinP5).contains("5013431"));
}

// An additional product whose accessory names a customer key ("C-100|2") gets the row of the
// key's type code as a child, with the quantity as packing unit.
TEST_F(WiredMainWindow, AccessoryNamingACustomerKeyGivesItsRow)
{
    CatalogueView *view = main->findChild<CatalogueView *>();
    showAllProducts();
    ASSERT_FALSE(accessoryType().isEmpty());
    const qsizetype kitRow = list().indexOfPartNo(u"900003");
    ASSERT_GE(kitRow, 0);
    ProductListModel *model = view->model();
    const QModelIndex kit = model->indexOfRow(int(kitRow), 0);
    ASSERT_TRUE(model->hasChildren(kit));
    QSignalSpy done(main->accessories, &AccessoryController::expansionDone);
    main->findChild<QTreeView *>(QStringLiteral("ProductList"))->expand(kit);
    ASSERT_TRUE(done.size() == 1 || done.wait(kPatienceMs));
    ASSERT_EQ(model->rowCount(kit), 1);
    const TListData *child = model->rowData(model->index(0, 0, kit));
    ASSERT_TRUE(child);
    EXPECT_EQ(child->PARTNO_, u"5013431");
    EXPECT_EQ(child->TYPE_, accessoryType());
    EXPECT_EQ(child->PACKINGUNIT_, u"2");
}

// Function-key codes 501 to 504 choose the browser the links open in, 511 and 512 the basket
// target: the options the program reads change, not only the dialog's controls.
// Where the new portal serves the language, the accessories button opens the shown product's
// node in the list instead of the portal page.
TEST_F(WiredMainWindow, AccessoriesButtonOfTheNewPortalOpensTheNodeInTheList)
{
    CatalogueView *view = main->findChild<CatalogueView *>();
    showAllProducts();
    ASSERT_TRUE(view->FindAndFocusItemInProductList(QStringLiteral("900003"), false, false));
    main->catalogueView->ShowProductInformation(false);
    main->productInfo->language.IS_ZEP = true;
    auto *tree = main->findChild<QTreeView *>(QStringLiteral("ProductList"));
    const QModelIndex kit = view->model()->indexOfRow(view->currentRow(), 0);
    ASSERT_FALSE(tree->isExpanded(kit));
    QSignalSpy done(main->accessories, &AccessoryController::expansionDone);
    main->productInfo->BtnAccessoriesClick();
    ASSERT_TRUE(done.size() == 1 || done.wait(kPatienceMs));
    EXPECT_TRUE(tree->isExpanded(kit));
    EXPECT_EQ(view->model()->rowCount(kit), 1);
}

TEST_F(WiredMainWindow, BrowserAndBasketTargetCodesChangeTheOptions)
{
    FunctionKeyController &keys = *main->shell()->functionKeys();
    for (int code = 501; code <= 504; ++code) {
        QAction *entry = keys.entry(3, code);
        ASSERT_TRUE(entry) << code;
        entry->trigger();
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_F3, Qt::NoModifier);
        QApplication::sendEvent(main->windowHandle(), &release);
        EXPECT_EQ(main->context().options->browser(), Browser(code - 500)) << code;
        EXPECT_EQ(main->productInfo->browser, Browser(code - 500)) << code;
    }
    ActionRegistry &registry = main->shell()->actions();
    registry.run(511);
    EXPECT_FALSE(main->context().options->flag(u"UseOLS"));
    EXPECT_FALSE(main->productInfo->options.olsChannel);
    registry.run(512);
    EXPECT_TRUE(main->context().options->flag(u"UseOLS"));
    EXPECT_TRUE(main->productInfo->options.olsChannel);
}

// The parts-list window's delivery-date button carries the detail panel's delivery-date caption.
TEST_F(WiredMainWindow, PartsListDeliveryDateButtonFollowsThePanelsCaption)
{
    auto *panelButton = main->findChild<QAbstractButton *>(QStringLiteral("BtnDeliveryDate"));
    ASSERT_TRUE(panelButton);
    auto *listButton =
        windows().PartListForm->findChild<QAction *>(QStringLiteral("ButtonDeliveryDatePartsList"));
    ASSERT_TRUE(listButton);
    ASSERT_FALSE(panelButton->text().isEmpty());
    EXPECT_EQ(listButton->text(), panelButton->text());

    // A price customer number (staff with prices) writes the caption anew.
    QComboBox *custNo = main->deliveryDateController()->CBCustNo();
    custNo->show();
    custNo->setEditText(QStringLiteral("4711"));
    ASSERT_TRUE(panelButton->text().contains(u"4711"));
    EXPECT_EQ(listButton->text(), panelButton->text());
}
