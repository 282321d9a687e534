#include "MainWindowStart.h"

#include "app/MainForm.h"
#include "catalogue/ProductList.h"
#include "catalogue/ui/list/BrowseController.h"
#include "catalogue/ui/list/CatalogueView.h"
#include "catalogue/ui/list/ProductListModel.h"
#include "ui_MainForm.h"

#include <QApplication>
#include <QTest>
#include <QTreeView>

void activateMainWindow(TMainForm &form)
{
    form.resize(1300, 800);
    activateMainWindowAsStarted(form);
}

void activateMainWindowAsStarted(TMainForm &form)
{
    form.show();
    QApplication::processEvents();
    // Offscreen windows are not always activated by show().
    if (!form.firstActivationDone())
        form.FirstActivation();
    // What the start leaves for a moment later (the texts of the windows made then) is done now,
    // so that no test step meets it half way.
    form.finishStart();
}

bool chooseAllProducts(TMainForm &form)
{
    auto *tree = form.findChild<QTreeView *>(QStringLiteral("ProductTree"));
    if (!tree || !tree->model() || !form.catalogueView || !form.browse)
        return false;
    // The all-products node comes first.
    const QModelIndex all = tree->model()->index(0, 0);
    tree->scrollTo(all);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(all).center());
    const auto &list = form.catalogueView->productList();
    return list && list->visibleCount() == list->size() && !form.browse->ProductListIsFiltered;
}

void selectProductRows(TMainForm &form, const std::vector<int> &rows)
{
    QTreeView *view = form.productListPanel().ProductList();
    auto *model = form.catalogueView->model();
    view->selectionModel()->clearSelection();
    for (int r : rows)
        view->selectionModel()->select(model->indexOfRow(r),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    view->selectionModel()->setCurrentIndex(model->indexOfRow(rows.front()),
                                            QItemSelectionModel::NoUpdate);
    form.searchBar().EditID1()->clear();
    form.searchBar().EditID2()->clear();
    form.catalogueView->ShowProductInformation(false);
}
