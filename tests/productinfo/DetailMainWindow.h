#pragma once

#include "app/AppContext.h"
#include "app/MainForm.h"
#include "app/ProgramWindows.h"
#include "catalogue/ProductList.h"
#include "catalogue/ui/list/CatalogueView.h"
#include "catalogue/ui/list/ProductListModel.h"
#include "catalogue/ui/search/SearchInputController.h"
#include "shell/SettingsStore.h"
#include "shell/WebServiceSettings.h"
#include "support/CatalogueFixture.h"
#include "support/MainWindowStart.h"
#include "support/RealInput.h"
#include "support/WebStandIn.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QItemSelectionModel>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

// The real main window over the real catalogue, its services pointed at the stand-in.
class DetailMainWindow : public ::testing::Test {
protected:
    QTemporaryDir dir;
    WebStandIn standIn{WebStandIn::Data::fromRelease(CatalogueFixture::release())};
    std::unique_ptr<TMainForm> main;
    // The folder the window takes as its program's; the build's when empty.
    QString programFolder;

    void SetUp() override
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path()));
        // The products these tests pick belong to the US range, whatever the machine's locale.
        SettingsStore(SettingsStore::defaultPath()).WriteInteger(QStringLiteral("ProductRange"), 1);
        ASSERT_TRUE(standIn.start());
        // The language's base address, which the pictures take, is read at the start.
        if (picturesFromTheStandIn())
            SettingsStore(SettingsStore::defaultPath())
                .WriteString(QString::fromLatin1(WebServiceSettings::kServiceBaseAddress),
                             standIn.baseAddress());
        main = programFolder.isEmpty() ? std::make_unique<TMainForm>()
                                       : std::make_unique<TMainForm>(programFolder);
        ASSERT_TRUE(main->startupError().isEmpty());
        windows().MainForm = main.get();
        main->context().ApplicationINI->WriteString(
            QString::fromLatin1(WebServiceSettings::kServiceBaseAddress), standIn.baseAddress());
        main->searchInput()->refreshSettings();
        main->context().IsInternetAvailable = true;
        beforeActivation();
        main->show();
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
        ASSERT_TRUE(main->firstActivationDone());
    }
    // Runs before the first activation (which looks for the packs and loads the catalogue).
    virtual void beforeActivation() {}
    // Whether the pictures, too, come from the stand-in (else from the maker's site, unreached).
    virtual bool picturesFromTheStandIn() const { return false; }
    // From beforeActivation(): folder becomes the customer's add-on folder, holding one file.
    void useAddOnFile(const QTemporaryDir &folder, const char *name, const QByteArray &content)
    {
        QFile f(folder.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(content), content.size());
        f.close();
        main->context().FolderLocation = folder.path() + u'/';
    }
    void TearDown() override
    {
        main.reset();
        windows() = ProgramWindows{};
        qunsetenv("XDG_CONFIG_HOME");
    }
    // The start shows the last product's category; tests that pick products of other kinds
    // choose all products first.
    void showAllProducts() { ASSERT_TRUE(chooseAllProducts(*main)); }
    const ProductList &list() { return *main->findChild<CatalogueView *>()->productList(); }
    // The focused row of the product list.
    TListData shown()
    {
        CatalogueView *view = main->findChild<CatalogueView *>();
        return list().row(view->currentRow());
    }
    // The first visible row of this kind.
    int rowOfKind(const char *kind)
    {
        for (int r : list().order())
            if (list().isVisible(r) && !list().row(r).IsAccCategory &&
                list().row(r).BTN_ == QLatin1String(kind))
                return r;
        return -1;
    }
    // The user clicks the first of rows and Ctrl+clicks the others, on their type codes.
    void clickThenCtrlClick(const std::vector<TListData> &rows)
    {
        auto *view = main->findChild<QAbstractItemView *>(QStringLiteral("ProductList"));
        for (const TListData &r : rows)
            ASSERT_TRUE(
                RealInput::clickItem(view,
                                     main->catalogueView->model()->indexOfRow(
                                         int(list().indexOfPartNo(r.PARTNO_.toString())), 1),
                                     &r == &rows.front() ? Qt::NoModifier : Qt::ControlModifier));
    }
    // Selects the first visible catalogue products (kind "") and focuses the first.
    std::vector<TListData> selectCatalogueProducts(int n)
    {
        CatalogueView *view = main->findChild<CatalogueView *>();
        view->clearSelection();
        std::vector<TListData> rows;
        std::vector<int> picked;
        for (int r : list().order())
            if (int(picked.size()) < n && list().isVisible(r) && list().row(r).BTN_.isEmpty() &&
                !list().row(r).IsAccCategory)
                picked.push_back(r);
        view->Focus_and_Select_Node(picked.front());
        auto *selection = main->findChild<QAbstractItemView *>(QStringLiteral("ProductList"));
        for (int r : picked) {
            rows.push_back(list().row(r));
            if (r != picked.front() && selection)
                selection->selectionModel()->select(view->model()->indexOfRow(r),
                                                    QItemSelectionModel::Select |
                                                        QItemSelectionModel::Rows);
        }
        main->catalogueView->ShowProductInformation(false);
        return rows;
    }
};
