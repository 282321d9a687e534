#include "DetailMainWindow.h"
#include "foundation/Launcher.h"
#include "productinfo/ui/documents/DocumentsController.h"
#include "productinfo/ui/panel/ProductInfoPanel.h"
#include "support/OpenRecorder.h"
#include "support/Patience.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QToolBar>

namespace {

using MainWindowProductListMenu = DetailMainWindow;

TEST_F(MainWindowProductListMenu, ItemsFollowTheButtonsOfTheShownProduct)
{
    auto *menu = main->findChild<QMenu *>(QStringLiteral("PopupMenuDetails"));
    ASSERT_NE(menu, nullptr);
    const auto visible = [&](const char *name) {
        Q_EMIT menu->aboutToShow();
        return menu->findChild<QAction *>(QString::fromLatin1(name))->isVisible();
    };
    auto *doc = main->findChild<QAbstractButton *>(QStringLiteral("BtnDocumentation"));
    ASSERT_TRUE(doc->isEnabled());
    EXPECT_TRUE(visible("DMDatasheet"));
    EXPECT_TRUE(visible("DMDocumenation"));
    EXPECT_FALSE(visible("DMCompare")); // one product shown
    // DMCAD goes with the documentation button, as it always has.
    EXPECT_TRUE(visible("DMCAD"));
    doc->setEnabled(false);
    EXPECT_FALSE(visible("DMCAD"));
    EXPECT_FALSE(visible("DMDocumenation"));
    EXPECT_TRUE(visible("DMDatasheet"));

    // An item runs its button's command.
    auto recorder = std::make_shared<OpenRecorder>();
    Launcher launcher{recorder, BrowserLocator({QStringLiteral("/nonexistent")})};
    main->productInfo->launcher = &launcher;
    auto *documents = main->documentsController();
    QSignalSpy opened(documents, &DocumentsController::opened);
    menu->findChild<QAction *>(QStringLiteral("DMDatasheet"))->trigger();
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(recorder->opened.size(), 1u);
}

// Entries for companion programs appear only where the window offers their commands (the part
// manager's with its button); the dealer edition has no basket entry.
TEST_F(MainWindowProductListMenu, CompanionEntriesNeedTheirCommands)
{
    auto *menu = main->findChild<QMenu *>(QStringLiteral("PopupMenuDetails"));
    ASSERT_NE(menu, nullptr);
    const auto item = [&](const char *name) {
        Q_EMIT menu->aboutToShow();
        return menu->findChild<QAction *>(QString::fromLatin1(name));
    };
    ASSERT_TRUE(main->findChild<QAbstractButton *>(QStringLiteral("BtnCAD"))->isEnabled());
    EXPECT_FALSE(item("MnuCADBasket")->isVisible());
    // The part manager's entry goes with the CAD button: without the program it says where to
    // get it.
    EXPECT_TRUE(item("DMPDM")->isVisible());
    // The data portal's page needs no client: the entry opens it without a submenu.
    EXPECT_TRUE(item("MNU_EPlan")->isVisible());
    EXPECT_EQ(item("MNU_EPlan")->menu(), nullptr);

    // The part manager's entry of the CAD group runs; the EPLAN client and the CAD-basket tool
    // are there, as if installed.
    QSignalSpy ran(main->findChild<QAction *>(QStringLiteral("MenuItem6")), &QAction::triggered);
    auto *dxf = main->findChild<QAction *>(QStringLiteral("EPLANDXF"));
    dxf->setVisible(true);
    main->findChild<QAction *>(QStringLiteral("MenuItemCADMulti"))->setVisible(true);
    EXPECT_TRUE(item("DMPDM")->isVisible());
    item("DMPDM")->trigger();
    EXPECT_EQ(ran.size(), 1);
    QAction *eplan = item("MNU_EPlan");
    EXPECT_TRUE(eplan->isVisible());
    ASSERT_NE(eplan->menu(), nullptr);
    QAction *portal = main->findChild<QAction *>(QStringLiteral("EPLANDataPortal1"));
    EXPECT_EQ(eplan->menu()->actions(), (QList<QAction *>{portal, dxf}));
    EXPECT_FALSE(item("MnuCADBasket")->isVisible()); // one product shown
    dxf->setVisible(false);                          // no EPLAN client
    EXPECT_TRUE(item("MNU_EPlan")->isVisible());
    EXPECT_EQ(item("MNU_EPlan")->menu(), nullptr);

    auto *add = main->findChild<QAbstractButton *>(QStringLiteral("BtnAdd2Basket"));
    add->setEnabled(true);
    EXPECT_TRUE(item("DMAdd2Basket")->isVisible());
    auto *dealer = main->findChild<QWidget *>(QStringLiteral("ImageDealer"));
    ASSERT_NE(dealer, nullptr);
    // The dealer edition shows its logo in the tool bar.
    auto *bar = qobject_cast<QToolBar *>(dealer->parentWidget());
    ASSERT_NE(bar, nullptr);
    for (QAction *a : bar->actions())
        if (bar->widgetForAction(a) == dealer)
            a->setVisible(true);
    ASSERT_TRUE(waitUntil([&] { return !dealer->isHidden(); }));
    EXPECT_FALSE(item("DMAdd2Basket")->isVisible());
}

// The selection decides between the one product's commands and those over several products.
TEST_F(MainWindowProductListMenu, SeveralSelectedRowsOfferTheCommandsForSeveral)
{
    auto *menu = main->findChild<QMenu *>(QStringLiteral("PopupMenuDetails"));
    ASSERT_NE(menu, nullptr);
    showAllProducts();
    // As if the CAD-basket tool were installed.
    main->findChild<QAction *>(QStringLiteral("MenuItemCADMulti"))->setVisible(true);
    const char *const singleItems[] = {"DMDocumenation", "DMDatasheet", "DMManual", "DMSpareparts",
                                       "DMCAD"};
    const struct {
        int selected;
        bool single, compare;
    } cases[] = {{1, true, false}, {3, false, true}, {100, false, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.selected);
        ASSERT_EQ(selectCatalogueProducts(c.selected).size(), std::size_t(c.selected));
        ASSERT_EQ(main->catalogueView->selectedRows().size(), std::size_t(c.selected));
        Q_EMIT menu->aboutToShow();
        const auto visible = [&](const char *name) {
            return menu->findChild<QAction *>(QString::fromLatin1(name))->isVisible();
        };
        for (const char *name : singleItems)
            EXPECT_EQ(visible(name), c.single) << name;
        EXPECT_EQ(visible("DMCompare"), c.compare);
        EXPECT_EQ(visible("MnuCADBasket"), !c.single);
        EXPECT_EQ(visible("DMCopy"), true);
    }
}

} // namespace
