#include "catalogue/ui/list/AccessoryController.h"

#include "catalogue/Accessories.h"
#include "catalogue/CatalogueService.h"
#include "catalogue/ClipboardMonitor.h"
#include "catalogue/ProductList.h"
#include "catalogue/ui/list/CatalogueView.h"
#include "catalogue/ui/list/ProductListModel.h"

#include <QApplication>
#include <QPointer>
#include <QTreeView>

AccessoryController::AccessoryController(QWidget &window, CatalogueView &view,
                                         const CustomerKeySource &keys, CatalogueService &service)
    : QObject(&window), m_view(view), m_keys(keys), m_service(service)
{
    setObjectName(QStringLiteral("AccessoryController"));
    QTreeView *list = &m_view.productListView();
    list->setRootIsDecorated(true);
    list->setTreePosition(1);
    connect(list, &QTreeView::expanded, this, &AccessoryController::ProductListExpanding);
    // A header click orders the accessory rows too; the look-ups walk them as shown.
    connect(
        m_view.model(), &QAbstractItemModel::layoutChanged, this,
        [this](const QList<QPersistentModelIndex> &, QAbstractItemModel::LayoutChangeHint hint) {
            if (hint != QAbstractItemModel::VerticalSortHint)
                return;
            const ProductListModel *model = m_view.model();
            if (ProductList *products = m_view.listForVisibility())
                for (int top : model->rowsWithAccessories())
                    products->setAccessoryRows(top, model->accessoryRows(top));
        });
}

void AccessoryController::showToLookUps(const QModelIndex &expanded)
{
    const ProductListModel *model = m_view.model();
    const int top = model->topRowOf(expanded);
    if (ProductList *list = m_view.listForVisibility(); list && top >= 0)
        list->setAccessoryRows(top, model->accessoryRows(top));
}

void AccessoryController::ProductListExpanding(const QModelIndex &index)
{
    if (m_openingHeadings)
        return;
    ProductListModel *model = m_view.model();
    const TListData *found = model->rowData(index);
    if (!found)
        return;
    const TListData row = *found;
    QTreeView *list = &m_view.productListView();
    const QModelIndex first = index.sibling(index.row(), 1);
    if (list->currentIndex().sibling(list->currentIndex().row(), 1) != first) {
        // The expanded product is also the one shown.
        list->selectionModel()->setCurrentIndex(first, QItemSelectionModel::ClearAndSelect |
                                                           QItemSelectionModel::Rows);
        m_view.ProductListClick();
    }
    if (!row.HASACC_ || row.IsAccCategory)
        return;
    const auto &products = m_view.productList();
    if (!AccessoryExpander::needsRequest(row)) {
        // Only the keys the product's accessories may name: a key file may hold millions.
        const QString items = row.XYNO_.toString();
        std::vector<CustomerSearchKey> keys;
        for (auto &[i, key] :
             m_keys.keysWhere([&items](const QString &custPartNo, const QString &) {
                 return items.contains(custPartNo);
             }))
            keys.push_back(std::move(key));
        model->setChildren(index, AccessoryExpander::fromAdditionalProduct(*products, row, keys));
        showToLookUps(index);
        Q_EMIT expansionDone();
        return;
    }
    // The last expansion's children go before the service is asked again: what the answer
    // brings replaces them, and none of them stays on screen meanwhile.
    model->setChildren(index, {});
    showToLookUps(index);
    // Each expansion owns its request and the row it fills: a second one while another waits
    // runs as well, and each answer goes to its own row.
    CatalogueService &service = m_service;
    const QPersistentModelIndex target = index.sibling(index.row(), 0);
    ++m_waiting;
    QApplication::setOverrideCursor(Qt::BusyCursor);
    QPointer<AccessoryController> self(this);
    service.client().sendAsync(
        WebRequest{"GET", service.accessoriesUrl(row.PARTNO_), {}, {}},
        [self, target](const WebResponse &r) {
            if (!self)
                return;
            QApplication::restoreOverrideCursor();
            --self->m_waiting;
            if (!target.isValid())
                return; // the row left the list meanwhile
            std::vector<AccessoryNode> children;
            if (CatalogueService::usable(r))
                if (const auto groups = parseAccessoryAnswer(r.body))
                    children = AccessoryExpander::fromGroups(*self->m_view.productList(), *groups);
            ProductListModel *model = self->m_view.model();
            model->setChildren(target, std::move(children));
            self->showToLookUps(target);
            // The group headings open at once: they are only captions over
            // their accessories.
            self->m_openingHeadings = true;
            for (int r = 0; r < model->rowCount(target); ++r)
                self->m_view.productListView().expand(model->index(r, 0, target));
            self->m_openingHeadings = false;
            Q_EMIT self->expansionDone();
        });
}
