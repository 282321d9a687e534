#pragma once

#include "app/AppContext.h"
#include "app/MainForm.h"
#include "app/ProgramWindows.h"
#include "catalogue/ProductList.h"
#include "catalogue/ui/CatalogueView.h"
#include "catalogue/ui/SearchInputController.h"
#include "shell/SettingsStore.h"
#include "shell/WebServiceSettings.h"
#include "support/CatalogueFixture.h"
#include "support/WebStandIn.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

// The real main window over the real catalogue, its services pointed at the stand-in.
class DetailMainWindow : public ::testing::Test {
protected:
    QTemporaryDir dir;
    WebStandIn standIn{WebStandIn::Data::fromRelease(CatalogueFixture::release())};
    std::unique_ptr<TMainForm> main;

    void SetUp() override
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path()));
        ASSERT_TRUE(standIn.start());
        main = std::make_unique<TMainForm>();
        ASSERT_TRUE(main->startupError().isEmpty());
        windows().MainForm = main.get();
        main->context().ApplicationINI->WriteString(
            QString::fromLatin1(WebServiceSettings::kServiceBaseAddress), standIn.baseAddress());
        SearchInputController::of(*main)->refreshSettings();
        main->context().IsInternetAvailable = true;
        beforeActivation();
        main->show();
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
        ASSERT_TRUE(main->firstActivationDone());
    }
    // Runs before the first activation (which looks for the packs and loads the catalogue).
    virtual void beforeActivation() {}
    void TearDown() override
    {
        main.reset();
        windows() = ProgramWindows{};
        qunsetenv("XDG_CONFIG_HOME");
    }
    const ProductList &list() { return *main->findChild<CatalogueView *>()->productList(); }
    // The focused row of the product list.
    TListData shown()
    {
        CatalogueView *view = main->findChild<CatalogueView *>();
        return list().row(view->currentRow());
    }
};
