#include "catalogue/ui/list/BrowseController.h"

#include "catalogue/AddOnRows.h"
#include "catalogue/ProductList.h"
#include "catalogue/ui/list/CatalogueView.h"
#include "catalogue/ui/list/ColourLegend.h"
#include "catalogue/ui/list/ProductListDelegate.h"
#include "catalogue/ui/list/ProductListModel.h"
#include "catalogue/ui/list/ProductTreeDelegate.h"
#include "catalogue/ui/search/SearchBar.h"
#include "foundation/TextUtils.h"
#include "shell/InterfaceLanguage.h"
#include "shell/Options.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSplitter>
#include <QStandardItemModel>
#include <QStyle>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <string_view>
#include <tuple>

namespace {

constexpr int IdRole = Qt::UserRole + 1;
constexpr int NodeRole = Qt::UserRole + 2;

constexpr int kClosedFilterWidth = ProductListPanel::kClosedFilterWidth;
constexpr int kOpenTextFilterWidth = ProductListPanel::kOpenTextFilterWidth;
constexpr int kOpenAddInfoFilterWidth = ProductListPanel::kOpenAddInfoFilterWidth;

} // namespace

BrowseController::BrowseController(QWidget &window, ProductListPanel &list, QTreeView &productTree,
                                   CatalogueView &view, InterfaceLanguage *language,
                                   const Options &options)
    : QObject(&window), ProductListFilterControls(list.filterControls()),
      m_headerControls(list.headerControls()), m_listPanel(list),
      m_productList(*list.ProductList()), m_productTree(productTree), m_view(view),
      m_language(language), m_options(options), m_treeModel(new QStandardItemModel(this))
{
    setObjectName(QStringLiteral("BrowseController"));
    connectFilterBar();
    QTreeView *tree = &m_productTree;
    tree->setModel(m_treeModel);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setUniformRowHeights(true);
    tree->setItemDelegate(new ProductTreeDelegate(tree));
    // Keys typed in the tree start a search; a click on an expand arrow applies its node.
    tree->installEventFilter(this);
    tree->viewport()->installEventFilter(this);
    // A click on the node (not on its expand button) also opens or closes it; an order id
    // entered before names no product of the node.
    connect(tree, &QTreeView::clicked, this, [this, tree](const QModelIndex &index) {
        m_view.endOrderIdMode();
        tree->setExpanded(index, !tree->isExpanded(index));
        ProductTreeClick(false, true);
    });
    // A node opened or closed by anything but the row focus: the next focus closes every node.
    connect(tree, &QTreeView::expanded, this, [this] {
        if (!m_openingPath)
            m_treeShown.reset();
    });
    connect(tree, &QTreeView::collapsed, this, [this] {
        if (!m_openingPath)
            m_treeShown.reset();
    });
    connect(&view, &CatalogueView::catalogueLoaded, this, &BrowseController::BuildProductTree);
    connect(&options, &Options::changed, this, [this](const QString &name) {
        if (name.compare(u"OutDatedProducts", Qt::CaseInsensitive) == 0)
            showOutdatedNode();
    });
    connect(&view, &CatalogueView::rowFound, this, &BrowseController::filtersOffAfterHit);
    connect(&view, &CatalogueView::wholeListSearched, this,
            &BrowseController::rangeFiltersOffForSearch);
    connect(&view, &CatalogueView::wholeListShown, this, [this] { ProductListIsFiltered = false; });
    connect(m_productList.selectionModel(), &QItemSelectionModel::currentChanged, this,
            &BrowseController::ProductListFocusChanged);
    if (m_language)
        connect(m_language, &InterfaceLanguage::languageChanged, this,
                [this](const LanguageState &s) { renameTree(s.productTextNumber); });
}

bool BrowseController::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_arranging && BtnFilterCoreRange) {
        const QWidget *onHeader = m_productList.header()->viewport();
        const auto *w = qobject_cast<const QWidget *>(watched);
        const QEvent::Type type = event->type();
        if (w && (w == onHeader || w->parentWidget() == onHeader) &&
            (type == QEvent::Resize || type == QEvent::ShowToParent ||
             type == QEvent::HideToParent || type == QEvent::LayoutRequest ||
             type == QEvent::FontChange || type == QEvent::LayoutDirectionChange))
            QMetaObject::invokeMethod(this, &BrowseController::ArrangeFilterButtons,
                                      Qt::QueuedConnection);
    }
    QTreeView *tree = &m_productTree;
    if (watched == tree && event->type() == QEvent::KeyPress) {
        // The tree's own type-ahead would take the key; typing searches, as in the list.
        if (m_view.ProductListKeyPress(*static_cast<QKeyEvent *>(event)))
            return true;
    } else if (watched == tree && event->type() == QEvent::KeyRelease) {
        // Every released key applies the focused node: moving through the tree with the keys
        // narrows the list at each step. Not a function key, whose command works on the product
        // shown, nor a key whose press started a search in the first field.
        const auto *key = static_cast<QKeyEvent *>(event);
        const QModelIndex current = tree->currentIndex();
        const bool functionKey = key->key() >= Qt::Key_F1 && key->key() <= Qt::Key_F12;
        if (!key->isAutoRepeat() && !functionKey && tree->hasFocus() && current.isValid()) {
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
                tree->expand(current);
            ProductTreeClick(true, true);
        }
    } else if (watched == tree->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint at = mouse->position().toPoint();
        const QModelIndex index = tree->indexAt(at);
        const int textLeft = index.isValid() ? tree->visualRect(index).left() : 0;
        // The expand arrow: the node opens or closes, becomes the focused node and is applied.
        if (mouse->button() == Qt::LeftButton && index.isValid() &&
            tree->model()->hasChildren(index) && at.x() < textLeft &&
            at.x() >= textLeft - tree->indentation()) {
            m_view.endOrderIdMode();
            tree->setExpanded(index, !tree->isExpanded(index));
            tree->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
            m_swallowRelease = true;
            ProductTreeClick(false, true);
            return true;
        }
    } else if (watched == tree->viewport() && event->type() == QEvent::MouseButtonRelease &&
               m_swallowRelease) {
        // Its release is no click on the node: the tree would open or close it again.
        m_swallowRelease = false;
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void BrowseController::connectFilterBar()
{
    QTreeView *list = &m_productList;
    QWidget *onHeader = list->header()->viewport();
    for (int n = 1; n <= 9; ++n)
        connect(BtnFilterProductList[std::size_t(n - 1)], &QToolButton::toggled, this,
                [this, n](bool down) {
                    m_filters.productFilter[std::size_t(n - 1)] = down;
                    ProductTreeClick(false, true);
                });
    connect(BtnFilterByAddSearchKey, &QToolButton::toggled, this, [this](bool down) {
        m_filters.searchKeys = down;
        // The list narrows to the keys' rows; what the user typed stays in the input fields.
        ProductTreeClick(false, false);
        if (ProductListIsFiltered)
            m_view.showFocusedProduct();
    });
    for (int n = 1; n <= 9; ++n) {
        connect(FilterAddInfo[std::size_t(n - 1)], &QToolButton::toggled, this,
                [this, n] { toggleAddInfoFilter(n); });
        connect(EditFilterAddInfo[std::size_t(n - 1)], &QLineEdit::textChanged, this,
                &BrowseController::FilterChange);
    }
    // The type column's marks stand under these buttons.
    {
        std::array<QAbstractButton *, 9> filters{};
        std::copy(BtnFilterProductList.begin(), BtnFilterProductList.end(), filters.begin());
        m_view.listPainter().setMarkButtons(BtnFilterCoreRange, filters);
    }

    for (auto [off, on, edit] :
         {std::tuple{ImageFilterTypeOFF, ImageFilterTypeON, FilterByType},
          std::tuple{ImageFilterDesignationOFF, ImageFilterDesignationON, FilterByDesignation}}) {
        connect(off, &QToolButton::clicked, this, [this, edit] { setTextFilter(edit, true); });
        connect(on, &QToolButton::clicked, this, [this, edit] { setTextFilter(edit, false); });
    }
    connect(FilterByType, &QLineEdit::textChanged, this, &BrowseController::FilterChange);
    connect(FilterByDesignation, &QLineEdit::textChanged, this, &BrowseController::FilterChange);
    connect(BtnFilterCoreRange, &QToolButton::toggled, this, [this](bool down) {
        m_filters.coreRange = down;
        ProductTreeClick(false, true);
    });

    // They follow the columns: resized, moved or scrolled, and their own size and visibility.
    QHeaderView *header = list->header();
    connect(header, &QHeaderView::sectionResized, this, &BrowseController::ArrangeFilterButtons);
    connect(header, &QHeaderView::sectionMoved, this, &BrowseController::ArrangeFilterButtons);
    connect(header, &QHeaderView::geometriesChanged, this, &BrowseController::ArrangeFilterButtons);
    connect(list->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            &BrowseController::ArrangeFilterButtons);
    onHeader->installEventFilter(this);
    for (QWidget *w : std::as_const(m_headerControls)) {
        w->installEventFilter(this);
        // Over the column's caption: the caption does not show through.
        w->setAutoFillBackground(true);
    }
}

void BrowseController::ArrangeFilterButtons()
{
    QHeaderView *header = m_productList.header();
    QWidget *onHeader = header->viewport();
    const int height = onHeader->height();
    // Column edges as shown, after horizontal scrolling, counted from the left as if the list
    // read left to right; mirrored at the end for a right-to-left list.
    const auto rightOf = [header](int column) {
        return header->sectionPosition(column) - header->offset() + header->sectionSize(column);
    };
    QList<std::pair<QWidget *, QRect>> placed;
    const auto place = [&](QWidget *w, int right) {
        // A filter panel's width is fixed (open or closed); its layout would ask for more.
        const int width =
            w->isHidden() ? 0
                          : std::clamp(w->sizeHint().width(), w->minimumWidth(), w->maximumWidth());
        placed.append({w, QRect(right - width, 0, width, height)});
        return right - width;
    };
    // The core-range and product-filter buttons end at the type column's right edge; their marks
    // stand under them in that column.
    int left = place(BtnFilterCoreRange, rightOf(1) - 1);
    for (QToolButton *b : BtnFilterProductList)
        left = place(b, left);
    place(PanelFilterType, left - 2);
    place(PanelFilterDesignation, rightOf(3) - 2);
    for (int n = 1; n <= 9; ++n)
        if (QWidget *panel = PanelFilterAddInfo[std::size_t(n - 1)]; !panel->isHidden())
            place(panel, rightOf(n + 4) - 2);
    m_arranging = true;
    for (const auto &[w, rect] : placed)
        w->setGeometry(QStyle::visualRect(header->layoutDirection(), onHeader->rect(), rect));
    m_arranging = false;
}

void BrowseController::switchTextFilter(QLineEdit *edit, bool on)
{
    const bool type = edit == FilterByType;
    (type ? ImageFilterTypeOFF : ImageFilterDesignationOFF)->setVisible(!on);
    (type ? ImageFilterTypeON : ImageFilterDesignationON)->setVisible(on);
    edit->setVisible(on);
    edit->parentWidget()->setFixedWidth(on ? kOpenTextFilterWidth : kClosedFilterWidth);
    (type ? m_filters.typeOn : m_filters.designationOn) = on;
}

void BrowseController::setTextFilter(QLineEdit *edit, bool on)
{
    switchTextFilter(edit, on);
    if (on) {
        edit->setFocus(Qt::OtherFocusReason);
        FilterChange();
    } else {
        ProductTreeClick(false, true);
    }
}

void BrowseController::showAddInfoHint(int n)
{
    const auto k = std::size_t(n - 1);
    // The switch says what a click does: tick to filter, cross to stop.
    FilterAddInfo[k]->setToolTip(
        (FilterAddInfo[k]->isChecked() ? u"\u2716 Filter by " : u"\u2714 Filter by ") +
        m_addInfoDescription[k]);
}

void BrowseController::toggleAddInfoFilter(int n)
{
    const auto k = std::size_t(n - 1);
    m_filters.addInfoOn[k] = FilterAddInfo[k]->isChecked();
    showAddInfoHint(n);
    // Every shown switch is brought in line, not only the clicked one: the focus ends in the
    // field of the last open filter, where the user goes on typing.
    QLineEdit *focus = nullptr;
    for (std::size_t i = 0; i < FilterAddInfo.size(); ++i) {
        if (!m_filters.addInfoLoaded[i] || PanelFilterAddInfo[i]->isHidden())
            continue;
        const bool on = m_filters.addInfoOn[i];
        EditFilterAddInfo[i]->setVisible(on);
        PanelFilterAddInfo[i]->setFixedWidth(on ? kOpenAddInfoFilterWidth : kClosedFilterWidth);
        if (on)
            focus = EditFilterAddInfo[i];
    }
    // One run for all: the filter change applies the tree node with every open filter, so the
    // rows of the search-key and product-filter nodes are narrowed too.
    if (focus) {
        focus->setFocus(Qt::OtherFocusReason);
        FilterChange();
    } else {
        ProductTreeClick(false, true);
    }
    ArrangeFilterButtons();
}

void BrowseController::setAddOnData(const std::shared_ptr<const AddOn::Data> &data,
                                    bool searchKeyPanelShown)
{
    m_addOn = data;
    searchKeys = nullptr;
    if (!data)
        return;
    m_extras = AddOn::treeExtras(*data, searchKeyPanelShown);
    const bool keys = searchKeyPanelShown && data->searchKeys;
    searchKeys = keys ? &data->searchKeys->keys : nullptr;
    BtnFilterByAddSearchKey->setVisible(keys);
    if (keys)
        BtnFilterByAddSearchKey->setToolTip(
            tr("Filter by >%1<").arg(data->searchKeys->AdditionalSearchDescription));
    AddOnRowColours colours;
    if (keys) {
        colours.searchKeyBack = AddOn::toColor(data->searchKeys->BackColor);
        colours.searchKeyMark = AddOn::toColor(data->searchKeys->Color);
        colours.keys = data;
    }
    if (data->products)
        for (std::size_t g = 0; g < 10; ++g) {
            colours.additionalBack[g] = AddOn::toColor(data->products->ColorBack[g]);
            colours.additionalFont[g] = AddOn::toColor(data->products->ColorFont[g]);
        }
    for (std::size_t n = 1; n <= 9; ++n)
        if (const auto &info = data->addInfo[n]) {
            colours.addInfo[n - 1] = AddOn::toColor(info->clAddInfo);
            colours.addInfoEmpty[n - 1] = info->EmptyValueAdditionalInformation;
        }
    m_view.model()->setAddOnColours(std::move(colours));
    legend->setAddOnData(*data);
    for (std::size_t n = 1; n <= 9; ++n) {
        QToolButton *button = BtnFilterProductList[n - 1];
        const auto &filter = data->filters[n];
        button->setVisible(filter.has_value());
        if (filter) {
            // The button over the list is one line high, and the marks under it are drawn on
            // one line too: a break in the caption would clip it and set the marks apart.
            button->setText(TextUtils::shownOnOneLine(filter->FilterDescriptionShort));
            button->setToolTip(filter->FilterDescriptionLong);
            if (const QColor c = AddOn::toColor(filter->color); c.isValid()) {
                QPalette p = button->palette();
                p.setColor(QPalette::ButtonText, c);
                button->setPalette(p);
            }
        }
        const auto &info = data->addInfo[n];
        m_filters.addInfoLoaded[n - 1] = info.has_value();
        PanelFilterAddInfo[n - 1]->setVisible(info && info->showFilterPanel);
        if (info) {
            FilterAddInfo[n - 1]->setAccessibleName(info->AdditionalInformationDescription.isEmpty()
                                                        ? QString::number(n)
                                                        : info->AdditionalInformationDescription);
            m_addInfoDescription[n - 1] = info->AdditionalInformationDescription;
            showAddInfoHint(int(n));
        }
    }
    m_listPanel.makeRoomBesideAddInfoSwitches();
}

void BrowseController::paintNodes()
{
    using D = ProductTreeDelegate;
    constexpr int kTextOffset = 11; // right of the swatch
    auto node = [this](int id) -> QStandardItem * {
        const int i = m_tree.FindTreeNodeById(id);
        return i >= 0 ? m_items[std::size_t(i)] : nullptr;
    };
    auto set = [](QStandardItem *item, int role, const QVariant &value) {
        if (item && value.isValid() &&
            (value.typeId() != QMetaType::QColor || value.value<QColor>().isValid()))
            item->setData(value, role);
    };
    // The all-products root is the top-level node of id 0 (FindTreeNodeById gives none for 0).
    for (int i : m_tree.topLevel())
        if (m_tree.node(i).data.Id == 0)
            set(m_items[std::size_t(i)], D::TextOffsetRole, 3);
    if (QStandardItem *outdated = node(CategoryTree::kOutdated)) {
        set(outdated, Qt::BackgroundRole, QColor(0xFF, 0xEB, 0xF3));
        set(outdated, D::SwatchRole, QColor(0xD0, 0x00, 0x19));
        set(outdated, D::TextOffsetRole, kTextOffset);
    }
    if (!m_addOn)
        return;
    if (m_addOn->treeNodes) {
        const QColor c = AddOn::toColor(m_addOn->treeNodes->color);
        for (int i = 0; i < m_tree.size(); ++i)
            if (const int id = m_tree.node(i).data.Id;
                id >= 8000 && id < CategoryTree::kSearchKeys) {
                QStandardItem *item = m_items[std::size_t(i)];
                set(item, Qt::ForegroundRole, c);
                set(item, D::SwatchRole, c);
                set(item, D::TextOffsetRole, kTextOffset);
            }
    }
    if (m_addOn->searchKeys)
        if (QStandardItem *keys = node(CategoryTree::kSearchKeys)) {
            set(keys, Qt::BackgroundRole, AddOn::toColor(m_addOn->searchKeys->BackColor));
            set(keys, D::SwatchRole, AddOn::toColor(m_addOn->searchKeys->Color));
            set(keys, D::TextOffsetRole, kTextOffset);
        }
    for (std::size_t n = 1; n <= 9; ++n)
        if (m_addOn->filters[n])
            if (QStandardItem *filter = node(CategoryTree::kSearchKeys + int(n))) {
                set(filter, Qt::ForegroundRole, AddOn::toColor(m_addOn->filters[n]->color));
                set(filter, D::TextOffsetRole, kTextOffset);
            }
    if (m_addOn->products)
        for (std::size_t g = 0; g < 9; ++g)
            if (QStandardItem *group = node(9000 + int(g))) {
                set(group, Qt::BackgroundRole, AddOn::toColor(m_addOn->products->ColorFont[g]));
                set(group, D::SwatchRole, AddOn::toColor(m_addOn->products->ColorBack[g]));
                set(group, D::TextOffsetRole, kTextOffset);
            }
}

void BrowseController::BuildProductTree()
{
    const auto &catalogue = m_view.catalogue();
    if (!catalogue)
        return;
    CategoryTreeExtras extras = m_extras;
    extras.outdatedCaption = outdatedCaption();
    const int language = m_language ? m_language->state().productTextNumber : 4;
    m_tree.build(*catalogue, language, extras);
    m_treeModel->clear();
    m_treeShown.reset();
    std::vector<QStandardItem *> &items = m_items;
    items.assign(std::size_t(m_tree.size()), nullptr);
    QFont bold = m_productTree.font();
    bold.setBold(true);
    for (int i : m_tree.treeOrder()) {
        const CategoryTree::Node &n = m_tree.node(i);
        // A caption from a customer's file may hold a line break: a node shows one line.
        auto *item = new QStandardItem(TextUtils::shownOnOneLine(n.data.Name));
        item->setData(n.data.Id, IdRole);
        item->setData(i, NodeRole);
        if (n.parent < 0)
            item->setFont(bold);
        else if (!n.data.Flag) {
            QFont italic = m_productTree.font();
            italic.setItalic(true);
            item->setFont(italic);
        }
        items[std::size_t(i)] = item;
        if (n.parent < 0)
            m_treeModel->appendRow(item);
        else
            items[std::size_t(n.parent)]->appendRow(item);
    }
    const auto &list = m_view.productList();
    const bool hasOutdated = list && list->size() > 0 && list->row(list->size() - 1).BTN_ == u"O";
    showOutdatedNode();
    legend->setOutdatedShown(hasOutdated);
    paintNodes();
    ShowVisibleNodeCount();
    // Keys go to the tree first: arrows walk the categories, a typed character starts a search.
    m_productTree.setFocus(Qt::OtherFocusReason);
}

void BrowseController::showOutdatedNode()
{
    const int outdated = m_tree.FindTreeNodeById(CategoryTree::kOutdated);
    if (outdated < 0 || std::size_t(outdated) >= m_items.size())
        return;
    m_treeShown.reset();
    // A change of the option takes effect on the list's rows at the next start only.
    m_productTree.setRowHidden(m_items[std::size_t(outdated)]->row(), {},
                               !m_options.flag(u"OutDatedProducts"));
}

BrowseController::TreeShown BrowseController::treeShownNow(int node) const
{
    const QTreeView *tree = &m_productTree;
    return {node, tree->verticalScrollBar()->value(), tree->horizontalScrollBar()->value(),
            tree->size(), tree->font().pointSizeF()};
}

void BrowseController::ProductListFocusChanged()
{
    QTreeView *tree = &m_productTree;
    if (ProductListIsFiltered || !tree->isVisible() || m_items.empty())
        return;
    const TListData *row = m_view.model()->rowData(m_productList.currentIndex());
    if (!row)
        return;
    const int node = row->TreeNode_[0] > 0 ? m_tree.FindTreeNodeById(row->TreeNode_[0]) : -1;
    const QModelIndex index = node >= 0 ? m_items[std::size_t(node)]->index() : QModelIndex();
    QItemSelectionModel *selection = tree->selectionModel();
    // The same category stays shown: closing and reopening it would repaint the whole tree for
    // nothing at every key.
    if (m_treeShown && *m_treeShown == treeShownNow(node) &&
        (node < 0 || (selection->currentIndex() == index &&
                      selection->selectedIndexes() == QModelIndexList{index})))
        return;
    {
        const QScopedValueRollback opening(m_openingPath, true);
        // Every node closes first: where the closed tree fits, the scroll position starts over
        // from the top before the category is scrolled into view.
        tree->collapseAll();
        if (node >= 0) {
            // Only shown: the list is not narrowed by this.
            const QSignalBlocker quiet(selection);
            tree->scrollTo(index);
            selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
            tree->viewport()->update();
        }
    }
    m_treeShown = treeShownNow(node);
}

void BrowseController::renameTree(int productTextLanguage)
{
    const auto &catalogue = m_view.catalogue();
    if (!catalogue || m_tree.size() == 0)
        return;
    m_tree.rename(*catalogue, productTextLanguage, outdatedCaption());
    std::vector<QStandardItem *> stack;
    for (int r = 0; r < m_treeModel->rowCount(); ++r)
        stack.push_back(m_treeModel->item(r));
    while (!stack.empty()) {
        QStandardItem *item = stack.back();
        stack.pop_back();
        item->setText(m_tree.node(item->data(NodeRole).toInt()).data.Name);
        for (int r = 0; r < item->rowCount(); ++r)
            stack.push_back(item->child(r));
    }
}

QString BrowseController::outdatedCaption() const
{
    return m_language ? m_language->texts().line(182) : QString();
}

int BrowseController::focusedNode() const
{
    const QModelIndex current = m_productTree.currentIndex();
    return current.isValid() ? current.data(NodeRole).toInt() : -1;
}

void BrowseController::ProductTreeClick(bool fromKeyboard, bool fillInput)
{
    Q_UNUSED(fromKeyboard);
    m_treeShown.reset();
    ProductList *list = m_view.listForVisibility();
    if (!list)
        return;
    // The node is the current one; the click's own node is current by the time clicked() comes.
    const int node = focusedNode();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const RowFilter filter(m_filters, searchKeys);
    VisibleNodeCount = m_tree.apply(node, *list, filter, searchKeys);
    m_view.model()->visibilityChanged();
    const int id = node >= 0 ? m_tree.node(node).data.Id : 0;
    if (id == 0) {
        m_productTree.collapseAll();
        ProductListIsFiltered = false;
        // Filtered, the list starts at its first row; the whole list keeps the focused row in
        // sight. The selection stays either way.
        if (filter.anyActive())
            scrollToFirstVisibleRow();
        else if (const QModelIndex current = m_productList.currentIndex(); current.isValid())
            m_productList.scrollTo(current, QAbstractItemView::PositionAtCenter);
    } else {
        SelectFirstVisibleRow(fillInput);
    }
    QApplication::restoreOverrideCursor();
    ShowVisibleNodeCount();
}

void BrowseController::SelectFirstVisibleRow(bool fillInput)
{
    ProductListModel *model = m_view.model();
    const auto &list = m_view.productList();
    if (!list || list->size() == 0)
        return;
    // Narrowed by the click even when the node holds no row: the tree keeps the node rather than
    // following a row focused later.
    ProductListIsFiltered = true;
    if (model->rowCount() == 0)
        return;
    QTreeView *view = &m_productList;
    QModelIndex current = view->currentIndex();
    if (!current.isValid())
        current = model->index(0, 1);
    view->selectionModel()->setCurrentIndex(current, QItemSelectionModel::ClearAndSelect |
                                                         QItemSelectionModel::Rows);
    view->scrollTo(current, QAbstractItemView::PositionAtCenter);
    // The start keeps the inputs the user left and shows the product itself, once, when the
    // window is ready for it.
    if (!fillInput)
        return;
    const int r = model->productRow(current);
    if (r >= 0)
        m_view.searchBar().EditID1()->setText(std::as_const(*m_view.productList()).row(r).TYPE_);
    m_view.ProductListClick();
}

void BrowseController::filtersOffAfterHit()
{
    // Released quietly: the list already shows every row, and re-applying the tree node would
    // narrow it again and move the selection away from the found row.
    auto release = [](QToolButton *button) {
        const QSignalBlocker quiet(button);
        const bool wasDown = button->isChecked();
        button->setChecked(false);
        return wasDown;
    };
    if (m_filters.typeOn)
        switchTextFilter(FilterByType, false);
    if (m_filters.designationOn)
        switchTextFilter(FilterByDesignation, false);
    for (std::size_t n = 0; n < 9; ++n)
        if (release(FilterAddInfo[n])) {
            EditFilterAddInfo[n]->hide();
            m_filters.addInfoOn[n] = false;
        }
    if (release(BtnFilterByAddSearchKey))
        m_filters.searchKeys = false;
    // The found row may have been the current one already: the tree shows its category anyway.
    ProductListFocusChanged();
}

void BrowseController::rangeFiltersOffForSearch()
{
    // Quietly: the search itself shows every row; re-applying the tree node would narrow it.
    auto release = [](QToolButton *button) {
        const QSignalBlocker quiet(button);
        button->setChecked(false);
    };
    release(BtnFilterCoreRange);
    m_filters.coreRange = false;
    for (std::size_t n = 0; n < 9; ++n) {
        release(BtnFilterProductList[n]);
        m_filters.productFilter[n] = false;
    }
    ProductListIsFiltered = false;
}

void BrowseController::FilterChange()
{
    m_filters.typeText = FilterByType->text();
    m_filters.designationText = FilterByDesignation->text();
    for (std::size_t n = 0; n < 9; ++n)
        m_filters.addInfoText[n] = EditFilterAddInfo[n]->text();
    ProductTreeClick(false, true);
    // The search-key and product-filter nodes show their rows unfiltered; the filters narrow
    // them here. For the other nodes the rows left passed the filters already.
    ProductList *list = m_view.listForVisibility();
    const RowFilter filter(m_filters, searchKeys);
    if (list && filter.anyActive()) {
        const ProductList &rows = *list;
        std::vector<bool> visible(std::size_t(rows.size()));
        bool changed = false;
        for (qsizetype r = 0; r < rows.size(); ++r) {
            visible[std::size_t(r)] = rows.isVisible(r) && filter.ProductMatchesFilter(rows.row(r));
            changed = changed || visible[std::size_t(r)] != rows.isVisible(r);
        }
        if (changed) {
            list->assignVisible(std::move(visible));
            m_view.model()->visibilityChanged();
            VisibleNodeCount = list->visibleCount();
            ShowVisibleNodeCount();
        }
    }
    // Each keystroke shows the list from its first row, whichever row has the focus.
    scrollToFirstVisibleRow();
}

void BrowseController::scrollToFirstVisibleRow()
{
    if (const QModelIndex first = m_view.model()->index(0, 1); first.isValid())
        m_productList.scrollTo(first, QAbstractItemView::PositionAtCenter);
}

void BrowseController::ShowVisibleNodeCount()
{
    const auto &list = m_view.productList();
    const qsizetype total = list ? list->size() : 0;
    const qsizetype visible = list ? list->visibleCount() : 0;
    NoOfItemsInProductList->setText(QStringLiteral("%1/%2").arg(visible).arg(total));
}
