#include "catalogue/ui/list/CatalogueView.h"

#include "catalogue/AddOnRows.h"
#include "catalogue/Catalogue.h"
#include "catalogue/MatchText.h"
#include "catalogue/ProductList.h"
#include "catalogue/ui/list/MultiSelectPanel.h"
#include "catalogue/ui/list/ProductListDelegate.h"
#include "catalogue/ui/list/ProductListModel.h"
#include "catalogue/ui/list/ProductListPanel.h"
#include "catalogue/ui/search/SearchBar.h"
#include "foundation/ui/controls/SteadyColumnsTreeView.h"
#include "shell/InterfaceLanguage.h"
#include "shell/Options.h"
#include "shell/SettingsStore.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTreeView>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace {

// Built into the catalogue: focused when the stored last product is not in the list.
constexpr QStringView kDefaultPartNo = u"5230147";
constexpr QStringView kDefaultType = u"QLMB-KT-16-25-P-A";
// Above this many rows a select-all leaves the multi-selection panel alone.
constexpr qsizetype kMaxSelectAllForPanel = 10000;

qsizetype selectedRowCount(const QItemSelection &selection)
{
    qsizetype n = 0;
    for (const QItemSelectionRange &range : selection)
        if (range.left() == 0)
            n += range.height();
    return n;
}

} // namespace

CatalogueView::CatalogueView(QWidget &window, SearchBar &search, ProductListPanel &list,
                             MultiSelectPanel &multi, CatalogueViewServices services)
    : QObject(&window), m_search(search), m_listView(*list.ProductList()),
      m_services(std::move(services)), m_model(new ProductListModel(this)), m_multi(&multi)
{
    setObjectName(QStringLiteral("CatalogueView"));
    QTreeView *view = &m_listView;
    m_view = view;
    view->installEventFilter(this);
    view->setModel(m_model);
    m_painter = new ProductListDelegate(view, m_model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    connect(view, &QTreeView::clicked, this, [this] { ProductListClick(); });
    // A search, the clipboard or a tree click that leaves one row selected ends the
    // multi-selection view as well.
    connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this, view] {
        if (m_multi->isShown() && selectedRowCount(view->selectionModel()->selection()) <= 1)
            m_multi->leave();
    });

    PopupMenuDetails = new QMenu(view);
    PopupMenuDetails->setObjectName(QStringLiteral("PopupMenuDetails"));
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    m_viewport = view->viewport();
    view->viewport()->installEventFilter(this);
    connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint &at) {
        // The right button made the row under it current: the menu acts on it, so it is shown
        // first, as a click shows it.
        if (const QModelIndex hit = view->indexAt(at);
            hit.isValid() && (hit.row() != m_currentAtRightPress.row() ||
                              hit.parent() != m_currentAtRightPress.parent()))
            ProductListClick();
        if (focusedRecord() && !PopupMenuDetails->isEmpty())
            PopupMenuDetails->popup(view->viewport()->mapToGlobal(at));
    });
}

bool CatalogueView::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress && watched == m_viewport &&
        static_cast<QMouseEvent *>(event)->button() == Qt::RightButton)
        if (const auto *list = qobject_cast<const QAbstractItemView *>(watched->parent()))
            m_currentAtRightPress = list->currentIndex();
    if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || watched != m_view)
        return QObject::eventFilter(watched, event);
    SearchBar &input = m_search;
    if (type == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Tab leaves the list for the first input field, ready to be typed over.
        if (key->key() == Qt::Key_Tab && !(key->modifiers() & ~Qt::KeypadModifier)) {
            input.EditID1()->setFocus(Qt::TabFocusReason);
            input.EditID1()->selectAll();
            return true;
        }
        // Ctrl+A selects every visible row; the multi-selection panel follows unless the
        // selection is too large to list.
        if (key->matches(QKeySequence::SelectAll)) {
            m_listView.selectAll();
            if (selectedRowCount(m_listView.selectionModel()->selection()) < kMaxSelectAllForPanel)
                ProductListClick();
            return true;
        }
        if (ProductListKeyPress(*key))
            return true;
    } else {
        const int k = static_cast<QKeyEvent *>(event)->key();
        if ((k == Qt::Key_Up || k == Qt::Key_Down) && focusedRecord())
            ProductListClick();
    }
    return QObject::eventFilter(watched, event);
}

bool CatalogueView::ProductListKeyPress(const QKeyEvent &key)
{
    const QString t = key.text();
    if (t.size() != 1 || t[0].unicode() < 32 || t[0].unicode() > 126 ||
        (key.modifiers() & Qt::ControlModifier) ||
        m_listView.selectionModel()->selectedRows().size() != 1)
        return false;
    m_search.EditID1()->setFocus(Qt::OtherFocusReason);
    m_search.EditID1()->setText(t);
    m_search.EditID1()->setCursorPosition(1);
    return true;
}

ProductListOptions CatalogueView::buildOptions() const
{
    ProductListOptions o;
    if (const Options *options = m_services.options) {
        // The limited list keeps the user's range for what it does not decide itself.
        const int range = options->integer(u"ProductRange");
        o.range = range == 0 ? SalesRange::EU : range == 1 ? SalesRange::US : SalesRange::WW;
        o.outdatedProducts = options->flag(u"OutDatedProducts");
    } else {
        o.range = m_start.usRangeDefault ? SalesRange::US : SalesRange::EU;
        o.outdatedProducts = m_start.staffMode;
    }
    o.productTextLanguage = m_productTextLanguage;
    o.region = LocalFocusProducts;
    o.localCatAvailable = !m_dataSheetNames.isNull();
    o.hooks = addOnHooks;
    // "PartNumbers.txt" selects the limited range: only its part numbers are listed.
    const bool limited =
        !m_services.options || m_services.options->range() == Options::Range::Limited;
    if (m_addOn && m_addOn->partNumbers && limited)
        o.limitedPartNumbers = m_addOn->partNumbers;
    return o;
}

void CatalogueView::setAddOnData(std::shared_ptr<const AddOn::Data> data)
{
    m_addOn = std::move(data);
    if (m_addOn && m_addOn->searchKeys)
        m_start.ShowFastType = m_addOn->searchKeys->ShowFastType;
}

void CatalogueView::setupColumns()
{
    QTreeView *view = &m_listView;
    QHeaderView *h = view->header();
    h->setStretchLastSection(false);
    for (int col = 0; col < 5; ++col)
        view->setColumnWidth(col, kProductListColumnWidths[col]);
    // The packing unit (right-aligned, the wide last text column) takes what the window has left,
    // so the part number and the designation are never pushed out.
    h->setSectionResizeMode(4, QHeaderView::Stretch);
    for (int col = 5; col <= 13; ++col) {
        const int n = col - 4;
        if (!m_addOn || !m_addOn->AddInfoShow(n)) {
            view->setColumnWidth(col, col == 8 ? 24 : 10);
            view->setColumnHidden(col, true);
            continue;
        }
        const AddOn::AddInfoFile *file = &*m_addOn->addInfo[std::size_t(n)];
        const QString caption = file->AdditionalInformationDescription;
        m_model->setColumnCaption(col, caption);
        m_model->setHeaderData(col, Qt::Horizontal,
                               QString(QStringLiteral("Click to sort by ") + caption),
                               Qt::ToolTipRole);
        m_model->setColumnAlignment(col, (file->alignLeft ? Qt::AlignLeft : Qt::AlignRight) |
                                             Qt::AlignVCenter);
        const int width = m_services.store
                              ? m_services.store->ReadInteger(
                                    QStringLiteral("ColWidth") + QString::number(col), 50)
                              : 50;
        view->setColumnWidth(col, width);
        view->setColumnHidden(col, false);
    }
    h->setSectionResizeMode(14, QHeaderView::Fixed);
    view->setColumnWidth(14, 24);
    // The rows are in catalogue order already (see FirstActivation): turning sorting on with the
    // indicator on that order leaves them as they are.
    h->setSortIndicator(1, Qt::AscendingOrder);
    view->setSortingEnabled(true);
    // The list sorts itself on a header click; the focused row stays in sight.
    connect(h, &QHeaderView::sectionClicked, view, [view] {
        if (const QModelIndex current = view->currentIndex(); current.isValid())
            view->scrollTo(current, QAbstractItemView::PositionAtCenter);
    });
}

namespace {
// Options that give the same rows. The hooks come from the add-on files, compared by their data.
bool sameRows(const ProductListOptions &a, const ProductListOptions &b)
{
    return a.range == b.range && a.limitedPartNumbers == b.limitedPartNumbers &&
           a.outdatedProducts == b.outdatedProducts &&
           a.productTextLanguage == b.productTextLanguage && a.region == b.region &&
           a.localCatAvailable == b.localCatAvailable;
}
} // namespace

std::shared_ptr<ProductList> CatalogueView::sortedRows(std::shared_ptr<Catalogue> catalogue,
                                                       const ProductListOptions &options)
{
    auto list = std::make_shared<ProductList>();
    list->build(std::move(catalogue), options);
    // Done before the view has the rows, it lays them out once rather than after a sort.
    list->sortBy(1, Qt::AscendingOrder);
    return list;
}

PreparedRows CatalogueView::rowsToPrepare(const LanguageState &language) const
{
    PreparedRows p;
    p.options = buildOptions();
    p.options.productTextLanguage = language.productTextNumber;
    p.options.region = language.LocalFocusProducts;
    const QHeaderView *header = m_listView.header();
    p.sortSection = header->sortIndicatorSection();
    p.sortOrder = header->sortIndicatorOrder();
    return p;
}

void CatalogueView::makeRows(PreparedRows &p, QByteArray dataSheetNames,
                             std::shared_ptr<const AddOn::Data> addOn)
{
    p.catalogue = Catalogue::loadEmbedded(&p.error);
    if (!p.catalogue)
        return;
    p.dataSheetNames = std::move(dataSheetNames);
    if (!p.dataSheetNames.isNull())
        p.catalogue->PDF_ = TextTable::fromBytes(p.dataSheetNames);
    p.options.localCatAvailable = !p.dataSheetNames.isNull();
    p.addOn = std::move(addOn);
    if (p.addOn) {
        p.options.hooks = AddOn::makeProductListHooks(p.addOn, p.addOn->searchKeys.has_value());
        p.options.limitedPartNumbers = p.addOn->partNumbers;
    }
    p.list = sortedRows(p.catalogue, p.options);
}

void CatalogueView::FirstActivation(const CatalogueViewStart &start, PreparedRows prepared)
{
    m_start = start;
    InterfaceLanguage *language = m_services.language;
    if (language) {
        // Rows are built in the current language; a later switch only looks the texts up again.
        const LanguageState &state = language->state();
        m_productTextLanguage = state.productTextNumber;
        LocalFocusProducts = state.LocalFocusProducts;
        connect(language, &InterfaceLanguage::languageChanged, this,
                [this](const LanguageState &s) { setProductTextLanguage(s.productTextNumber); });
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const ProductListOptions options = buildOptions();
    const QHeaderView *header = m_listView.header();
    std::shared_ptr<Catalogue> catalogue = prepared.catalogue;
    std::shared_ptr<ProductList> list = prepared.list;
    const bool same = list && sameRows(prepared.options, options) && prepared.addOn == m_addOn &&
                      prepared.dataSheetNames == m_dataSheetNames &&
                      prepared.sortSection == header->sortIndicatorSection() &&
                      prepared.sortOrder == header->sortIndicatorOrder();
    if (!same) {
        // Made for other inputs (or not at all): everything is made here.
        QString error;
        catalogue = Catalogue::loadEmbedded(&error);
        if (!catalogue) {
            QApplication::restoreOverrideCursor();
            throw std::runtime_error(error.toStdString());
        }
        if (!m_dataSheetNames.isNull())
            catalogue->PDF_ = TextTable::fromBytes(m_dataSheetNames);
        list = sortedRows(catalogue, options);
    }
    // A part number beginning with "-" shows the caption of its group of additional products.
    if (m_addOn && m_addOn->products)
        list->AdditionalProductsDescription = m_addOn->products->Description;
    m_catalogue = catalogue;
    m_list = list;
    if (language)
        language->setPartNumberListSizes({int(catalogue->productCount()),
                                          int(catalogue->PARTNO_EU.count() - 1),
                                          int(catalogue->PARTNO_US.count() - 1)});
    m_model->setProductList(
        m_list, [this](int column, Qt::SortOrder order) { m_list->sortBy(column, order); });
    setupColumns();
    Q_EMIT catalogueLoaded();
    QApplication::restoreOverrideCursor();

    // The last inputs come back first; the last product's search may write over them.
    if (const SettingsStore *store = m_services.store) {
        m_search.EditID1()->setText(store->ReadString(QStringLiteral("LastID1"), QString()));
        m_search.EditID2()->setText(store->ReadString(QStringLiteral("LastID2"), QString()));
        m_search.Edit_X()->setText(store->ReadString(QStringLiteral("LastX"), QString()));
    }
    const QString last =
        m_services.store
            ? m_services.store->ReadString(QStringLiteral("LastPartNo"), kDefaultPartNo.toString())
            : kDefaultPartNo.toString();
    if (!FindAndFocusItemInProductList(last, false, false) &&
        FindAndFocusItemInProductList(kDefaultPartNo.toString(), false, false))
        m_search.EditID1()->setText(kDefaultType.toString());
}

int CatalogueView::currentRow() const
{
    return m_model->productRow(m_listView.currentIndex());
}

bool CatalogueView::Focus_and_Select_Node(int productRow)
{
    return Focus_and_Select_Index(m_model->indexOfRow(productRow, 1));
}

bool CatalogueView::Focus_and_Select_Index(const QModelIndex &index)
{
    if (!index.isValid() || index.model() != m_model)
        return false;
    QTreeView *view = &m_listView;
    // The row becomes current before it is centred: the view finds a row by searching outward
    // from the row it looked at last, so looking at the new row first and then at the old one
    // again (to repaint it) would search the rows between them twice more.
    view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::Select |
                                                       QItemSelectionModel::Rows);
    view->scrollTo(index, QAbstractItemView::PositionAtCenter);
    return true;
}

void CatalogueView::applyWrites(const MatchResult &r)
{
    SearchBar &input = m_search;
    if (r.EditID1)
        input.EditID1()->setText(*r.EditID1);
    if (r.EditID2)
        input.EditID2()->setText(*r.EditID2);
    if (r.Edit_X)
        input.Edit_X()->setText(*r.Edit_X);
}

MatchRequest CatalogueView::matchRequest(const QString &text, bool FromClipboard,
                                         bool KeepInput) const
{
    MatchRequest rq;
    rq.text = text;
    rq.FromClipboard = FromClipboard;
    rq.KeepInput = KeepInput;
    rq.ShowFastType = m_start.ShowFastType;
    if (m_addOn && m_addOn->searchKeys)
        rq.fastTypeSource = &m_addOn->searchKeys->keys;
    rq.matchCodeOption = m_services.options && m_services.options->flag(u"Matchcode");
    return rq;
}

int CatalogueView::FindItemForTypedText(const QString &text) const
{
    if (!m_list || text.isEmpty())
        return -1;
    return Matcher::find(*m_list, matchRequest(text, false, false)).row;
}

bool CatalogueView::FindAndFocusItemInProductList(const QString &text, bool FromClipboard,
                                                  bool KeepInput)
{
    if (!m_list || text.isEmpty())
        return false;
    QTreeView *view = &m_listView;
    if (!FromClipboard) {
        // A typed search always searches and shows the whole list, with nothing selected.
        Q_EMIT wholeListSearched();
        if (m_list->visibleCount() != m_list->size()) {
            m_list->setAllVisible(true);
            m_model->visibilityChanged();
        }
        view->selectionModel()->clear();
    }
    const MatchResult r = Matcher::find(*m_list, matchRequest(text, FromClipboard, KeepInput));
    if (!r.found()) {
        if (FromClipboard && KeepInput)
            view->selectionModel()->clear();
        return false;
    }
    applyWrites(r);
    if (FromClipboard) {
        if (m_list->visibleCount() != m_list->size()) {
            m_list->setAllVisible(true);
            m_model->visibilityChanged();
        }
        Q_EMIT wholeListShown();
        view->selectionModel()->clearSelection();
    }
    // Callers show the product (the search input and the clipboard monitor do it themselves).
    Focus_and_Select_Node(r.row);
    Q_EMIT rowFound();
    return true;
}

void CatalogueView::ProductListClick(const std::optional<InputTexts> &inputs)
{
    // The hover preview belongs to the row under the mouse, not to the chosen one; an order id
    // entered before names another product than the one chosen now, so its mode ends.
    Q_EMIT rowChosen();
    endOrderIdMode();
    // Accessory rows are products too: they are read through the model.
    const TListData *current = m_model->rowData(m_listView.currentIndex());
    if (!current || !m_list)
        return;
    const QItemSelection selection = m_listView.selectionModel()->selection();
    // None selected (the last one taken out with Ctrl) counts like several without a product.
    if (selectedRowCount(selection) != 1) {
        const std::vector<const TListData *> rows = selectedRecords();
        std::array<bool, 4> onClipboard{};
        const CustomerDataRelease customer = release();
        for (int m = 1; m <= 4; ++m)
            onClipboard[std::size_t(m - 1)] = customer.AddInfoShowOnClipboard(m);
        if (m_services.language)
            m_multi->TextItemsSelected = m_services.language->texts().TextItemsSelected();
        m_multi->show(MultiSelection::build(rows, onClipboard));
        return;
    }
    m_multi->leave();
    const TListData &row = *current;
    if (row.IsAccCategory)
        return;
    SearchBar &input = m_search;
    input.EditID1()->clear();
    input.EditID2()->clear();
    input.Edit_X()->clear();
    const QString type = row.TYPE_;
    const qsizetype bar = type.indexOf(u" | ");
    if (inputs) {
        // Shown with these texts, so that the type code and the links carry the stroke the
        // field shows.
        input.EditID1()->setText(inputs->id1);
        input.EditID2()->setText(inputs->id2);
        input.Edit_X()->setText(inputs->x);
    } else if (bar >= 0) {
        input.EditID1()->setText(type.left(bar));
        input.EditID2()->setText(row.TYPE_.mid(bar + 3));
    } else {
        input.EditID1()->setText(row.TYPE_);
    }
    ShowProductInformation(false);
}

void CatalogueView::ShowProductInformation(bool keepCustNo)
{
    Q_EMIT productChosen(keepCustNo);
}

void CatalogueView::endOrderIdMode()
{
    Q_EMIT orderIdModeEnded();
}

void CatalogueView::showFocusedProduct()
{
    m_multi->leave();
    ShowProductInformation(false);
}

int CatalogueView::findAndFocus(const QString &text, bool fromClipboard, bool keepInput)
{
    return FindAndFocusItemInProductList(text, fromClipboard, keepInput) ? currentRow() : -1;
}

int CatalogueView::findCustomerKey(const QString &text)
{
    return FindAndFocusItemInProductList(text, false, true) ? currentRow() : -1;
}

bool CatalogueView::isIdCodePrefix(QStringView prefix) const
{
    return m_catalogue && m_catalogue->LBStartIDCode.IndexOf(prefix) >= 0;
}

std::optional<TListData> CatalogueView::focusedProduct() const
{
    const TListData *row = focusedRecord();
    return row ? std::optional<TListData>(*row) : std::nullopt;
}

const TListData *CatalogueView::focusedRecord() const
{
    return m_list ? m_model->rowData(m_listView.currentIndex()) : nullptr;
}

std::vector<const TListData *> CatalogueView::selectedRecords() const
{
    std::vector<const TListData *> rows;
    if (!m_list)
        return rows;
    // The selection model gives the rows in the order they were selected; the list walks them
    // top down, accessory rows under their row. Top-level model rows are in list order and
    // children in their parent's, so the chain of row numbers from the top orders them.
    QModelIndexList selected = m_listView.selectionModel()->selectedRows();
    std::vector<std::pair<std::vector<int>, const TListData *>> keyed;
    keyed.reserve(std::size_t(selected.size()));
    for (const QModelIndex &i : selected) {
        std::vector<int> path;
        for (QModelIndex at = i; at.isValid(); at = at.parent())
            path.push_back(at.row());
        std::reverse(path.begin(), path.end());
        if (const TListData *row = m_model->rowData(i))
            keyed.emplace_back(std::move(path), row);
    }
    std::sort(keyed.begin(), keyed.end(),
              [](const auto &a, const auto &b) { return a.first < b.first; });
    rows.reserve(keyed.size());
    for (const auto &k : keyed)
        rows.push_back(k.second);
    return rows;
}

bool CatalogueView::expandFocused()
{
    const QModelIndex focused = m_listView.currentIndex();
    if (!focused.isValid())
        return false;
    m_listView.expand(focused.sibling(focused.row(), 0));
    return true;
}

std::vector<TListData> CatalogueView::selectedProducts() const
{
    // Accessories opened below a row are selected products too, as the multi-selection lists
    // them; their group headings are not products.
    std::vector<TListData> rows;
    for (const TListData *row : selectedRecords())
        if (!row->IsAccCategory)
            rows.push_back(*row);
    return rows;
}

QStringList CatalogueView::selectedPartNumbers() const
{
    QStringList partNos;
    for (const TListData *row : selectedRecords())
        if (!row->IsAccCategory)
            partNos << row->PARTNO_;
    return partNos;
}

std::vector<int> CatalogueView::selectedRows() const
{
    // In list order, as the multi-selection walks them.
    std::vector<int> rows;
    for (const QModelIndex &i : m_listView.selectionModel()->selectedRows())
        if (const int r = m_model->productRow(i); r >= 0)
            rows.push_back(r);
    std::sort(rows.begin(), rows.end(),
              [this](int a, int b) { return m_list->positionOf(a) < m_list->positionOf(b); });
    return rows;
}

void CatalogueView::clearSelection()
{
    m_listView.selectionModel()->clear();
}

void CatalogueView::selectAlso(const std::vector<int> &rows)
{
    QItemSelection more;
    for (int r : rows)
        if (const QModelIndex index = m_model->indexOfRow(r, 1); index.isValid())
            more.select(index, index);
    if (!more.isEmpty())
        m_listView.selectionModel()->select(more, QItemSelectionModel::Select |
                                                      QItemSelectionModel::Rows);
}

void CatalogueView::setProductTextLanguage(int language)
{
    m_productTextLanguage = language;
    if (!m_list)
        return;
    m_list->retranslate(language);
    m_model->textsChanged();
}
