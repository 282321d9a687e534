#include "DetailMainWindow.h"

#include "foundation/Launcher.h"
#include "productinfo/ui/DocumentsController.h"
#include "productinfo/ui/ProductInfoPanel.h"
#include "support/OpenRecorder.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QSignalSpy>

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
    auto *documents = DocumentsController::of(*main);
    QSignalSpy opened(documents, &DocumentsController::opened);
    menu->findChild<QAction *>(QStringLiteral("DMDatasheet"))->trigger();
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(recorder->opened.size(), 1u);
}

} // namespace
