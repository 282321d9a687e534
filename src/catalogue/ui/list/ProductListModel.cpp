/*
 * Presents a ProductList as a tree model. The top rows are the list's visible rows in its order,
 * mapped both ways by m_rows and m_modelRowOf, which rebuildRows() fills. Accessory rows hang
 * below them as trees of ChildNode, kept in m_children under their top product row; each accessory
 * index carries its node as its internal pointer, and top rows carry none. Sorting and visibility
 * changes go through relayout(), so persistent indexes follow their product rows. data() lays
 * add-on colours over fixed colours chosen by the row's BTN_, SEG_ and IsAccCategory.
 */
#include "catalogue/ui/list/ProductListModel.h"

#include "catalogue/ProductList.h"

#include <QColor>
#include <QFont>

#include <algorithm>

namespace {

// Colours of the rows (kinds, local focus, accessory groups) and the marks of column 0.
QVariant rowBackground(const TListData &row, int column)
{
    const QString kind = row.BTN_;
    // Kinds X, L and R share one colour, both in the mark column and in the tint.
    const bool stroke = kind == u"X" || kind == u"L" || kind == u"R";
    // In column 0 the order of the tests settles overlaps: a row with BTN_ "O" and SEG_ "A" gets
    // red, not blue.
    if (column == 0) {
        if (kind == u"O")
            return QColor(0xD0, 0x00, 0x19);
        if (kind == u"F")
            return QColor(0x00, 0x96, 0x3C);
        if (stroke)
            return QColor(0xFF, 0x96, 0x00);
        if (row.SEG_ == u"A")
            return QColor(0x00, 0x91, 0xDC);
        if (row.IsAccCategory)
            return QColor(0x78, 0x82, 0x8B);
        return QColor(0x37, 0x37, 0x37);
    }
    // The other columns test in a different order: that same row gets the blue SEG_ "A" tint here,
    // and accessory categories win over everything.
    if (row.IsAccCategory)
        return QColor(0xE5, 0xE9, 0xEC);
    if (row.SEG_ == u"A")
        return QColor(0xF2, 0xF8, 0xFC);
    if (stroke)
        return QColor(0xFF, 0xF7, 0xF0);
    if (kind == u"F")
        return QColor(0xF0, 0xFF, 0xF7);
    if (kind == u"O")
        return QColor(0xFF, 0xEB, 0xF3);
    // An invalid value leaves the view's own background.
    return {};
}

} // namespace

ProductListModel::ProductListModel(QObject *parent)
    : QAbstractItemModel(parent), m_captions({QStringLiteral("\u2605"),
                                              QStringLiteral("Type"),
                                              QStringLiteral("PartNo"),
                                              QStringLiteral("Description"),
                                              QStringLiteral("PU"),
                                              {},
                                              {},
                                              {},
                                              {},
                                              {},
                                              {},
                                              {},
                                              {},
                                              {},
                                              {}}),
      m_hints(m_captions.size())
{
    // m_hints has one entry per caption (15), so column 14 is a valid index.
    m_hints[14] = QStringLiteral("x"); // until the language's own hint replaces it
}

void ProductListModel::setColumnAlignment(int column, Qt::Alignment alignment)
{
    m_alignment.insert(column, alignment);
    Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
}

void ProductListModel::setColumnCaption(int column, const QString &caption)
{
    // An unchanged caption emits nothing.
    if (column < 0 || column >= m_captions.size() || m_captions[column] == caption)
        return;
    m_captions[column] = caption;
    Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
}

void ProductListModel::setProductList(std::shared_ptr<const ProductList> list, SortRows sortRows)
{
    // A list must come with its sort function; a null list empties the model.
    Q_ASSERT(!list || sortRows);
    beginResetModel();
    m_list = std::move(list);
    m_sortRows = std::move(sortRows);
    // Children are keyed by product rows of the old list, so they go with it.
    m_children.clear();
    rebuildRows();
    endResetModel();
}

void ProductListModel::rebuildRows()
{
    m_rows.clear();
    // Worked example: order {2,0,1} with row 0 hidden gives m_rows {2,1} and m_modelRowOf
    // {-1,1,0}; -1 marks a row that is not shown.
    m_modelRowOf.assign(m_list ? std::size_t(m_list->size()) : 0, -1);
    if (!m_list)
        return;
    m_rows.reserve(std::size_t(m_list->visibleCount()));
    for (int r : m_list->order()) {
        if (m_list->isVisible(r)) {
            m_modelRowOf[std::size_t(r)] = int(m_rows.size());
            m_rows.push_back(r);
        }
    }
}

QModelIndex ProductListModel::indexOfRow(int productRow, int column) const
{
    // Hidden or out-of-range product rows give an invalid index.
    if (productRow < 0 || std::size_t(productRow) >= m_modelRowOf.size() ||
        m_modelRowOf[std::size_t(productRow)] < 0)
        return {};
    return index(m_modelRowOf[std::size_t(productRow)], column);
}

int ProductListModel::productRow(const QModelIndex &index) const
{
    // Accessory indexes and indexes of other models give -1.
    if (!index.isValid() || index.model() != this || node(index) ||
        std::size_t(index.row()) >= m_rows.size())
        return -1;
    return m_rows[std::size_t(index.row())];
}

const TListData *ProductListModel::rowData(const QModelIndex &index) const
{
    if (!index.isValid() || index.model() != this)
        return nullptr;
    if (const ChildNode *n = node(index))
        return &n->data;
    const int r = productRow(index);
    return r < 0 ? nullptr : &std::as_const(*m_list).row(r);
}

ProductListModel::Children *ProductListModel::childrenOf(const QModelIndex &parent)
{
    if (ChildNode *n = node(parent))
        return &n->children;
    const int r = productRow(parent);
    // This version creates an empty m_children entry for the top row on first use; the const one
    // below only looks up, so a row never opened has no children.
    return r < 0 ? nullptr : &m_children[r];
}

const ProductListModel::Children *ProductListModel::childrenOf(const QModelIndex &parent) const
{
    if (const ChildNode *n = node(parent))
        return &n->children;
    const auto it = m_children.find(productRow(parent));
    return it == m_children.end() ? nullptr : &it->second;
}

void ProductListModel::adopt(Children &into, std::vector<AccessoryNode> &from, ChildNode *parent,
                             int topRow)
{
    // The source tree is moved in depth first; each node records its parent (null at the first
    // level), the top product row it hangs under, and its place among its siblings.
    into.reserve(from.size());
    for (AccessoryNode &a : from) {
        auto n = std::make_unique<ChildNode>();
        n->data = std::move(a.data);
        n->parent = parent;
        n->topRow = topRow;
        n->rowInParent = int(into.size());
        adopt(n->children, a.children, n.get(), topRow);
        into.push_back(std::move(n));
    }
}

void ProductListModel::setChildren(const QModelIndex &parent, std::vector<AccessoryNode> children)
{
    Children *into = parent.isValid() && parent.model() == this ? childrenOf(parent) : nullptr;
    if (!into)
        return;
    // Children always hang under column 0 of the parent's row, whatever column the caller passed.
    const QModelIndex p = parent.sibling(parent.row(), 0);
    // Old children are removed in their own remove notice before any insert, so the view never
    // sees old and new rows together.
    if (!into->empty()) {
        beginRemoveRows(p, 0, int(into->size()) - 1);
        into->clear();
        endRemoveRows();
    }
    if (children.empty())
        return;
    const ChildNode *owner = node(p);
    // A nested parent passes on its own top row; a top row passes its product row.
    const int topRow = owner ? owner->topRow : productRow(p);
    beginInsertRows(p, 0, int(children.size()) - 1);
    adopt(*into, children, const_cast<ChildNode *>(owner), topRow);
    // Rows opened after a header click come in the list's order too, not the source's.
    sortChildren(*into, m_list->sortColumn(), m_list->sortOrder());
    // Sorting before endInsertRows means the view first sees the rows in sorted order, with
    // rowInParent already renumbered.
    endInsertRows();
}

int ProductListModel::topRowOf(const QModelIndex &index) const
{
    if (!index.isValid() || index.model() != this)
        return -1;
    const ChildNode *n = node(index);
    return n ? n->topRow : productRow(index);
}

std::vector<TListData> ProductListModel::accessoryRows(int topRow) const
{
    std::vector<TListData> out;
    const auto it = m_children.find(topRow);
    if (it == m_children.end())
        return out;
    // Walks depth first, each node before its children; the lambda gets itself as an argument so
    // it can recurse.
    const auto walk = [&out](const Children &level, const auto &self) -> void {
        for (const auto &child : level) {
            out.push_back(child->data);
            self(child->children, self);
        }
    };
    walk(it->second, walk);
    return out;
}

std::vector<int> ProductListModel::rowsWithAccessories() const
{
    std::vector<int> rows;
    // Entries that are empty, such as those childrenOf() created, are left out.
    for (const auto &[top, children] : m_children)
        if (!children.empty())
            rows.push_back(top);
    return rows;
}

void ProductListModel::sortChildren(Children &children, int column, Qt::SortOrder order)
{
    // stable_sort with the comparison turned around for descending order keeps equal rows in their
    // present order in both directions.
    std::stable_sort(children.begin(), children.end(), [&](const auto &a, const auto &b) {
        const int c = ProductList::compareRows(a->data, b->data, column);
        return order == Qt::AscendingOrder ? c < 0 : c > 0;
    });
    // rowInParent is renumbered because parent() and relayout() build indexes from it.
    for (std::size_t k = 0; k < children.size(); ++k) {
        children[k]->rowInParent = int(k);
        sortChildren(children[k]->children, column, order);
    }
}

QModelIndex ProductListModel::index(int row, int column, const QModelIndex &parent) const
{
    if (row < 0 || column < 0 || column >= ProductList::kColumnCount)
        return {};
    if (!parent.isValid())
        return std::size_t(row) < m_rows.size() ? createIndex(row, column) : QModelIndex();
    const Children *c = childrenOf(parent);
    if (!c || std::size_t(row) >= c->size())
        return {};
    // Accessory indexes carry their node; top rows are created without one.
    return createIndex(row, column, (*c)[std::size_t(row)].get());
}

QModelIndex ProductListModel::parent(const QModelIndex &child) const
{
    const ChildNode *n = child.isValid() ? node(child) : nullptr;
    if (!n)
        return {};
    // A nested accessory's parent index is built from its parent node's place among its siblings.
    if (n->parent)
        return createIndex(n->parent->rowInParent, 0, n->parent);
    // A first-level accessory's parent is its top row, which is invalid while that row is hidden.
    return indexOfRow(n->topRow, 0);
}

bool ProductListModel::hasChildren(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return !m_rows.empty();
    if (parent.column() != 0)
        return false;
    const Children *c = childrenOf(parent);
    if (c && !c->empty())
        return true;
    const TListData *d = rowData(parent);
    // A row not yet opened still shows an expander when HASACC_ is set, so its children can be
    // loaded when it is expanded; accessory categories never do.
    return d && d->HASACC_ && !d->IsAccCategory;
}

void ProductListModel::visibilityChanged()
{
    // A layout change, not a reset: the selection and the current row stay where they are.
    relayout({}, [] {});
}

void ProductListModel::textsChanged()
{
    // Covers every top-level cell, for the display role only; accessory rows lie outside this
    // range.
    if (!m_rows.empty())
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, ProductList::kColumnCount - 1),
                           {Qt::DisplayRole});
}

void ProductListModel::rowChanged(int productRow)
{
    // A hidden row emits nothing.
    if (const QModelIndex first = indexOfRow(productRow, 0); first.isValid())
        Q_EMIT dataChanged(first, first.siblingAtColumn(ProductList::kColumnCount - 1));
}

int ProductListModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return int(m_rows.size());
    if (parent.column() != 0)
        return 0;
    const Children *c = childrenOf(parent);
    return c ? int(c->size()) : 0;
}

int ProductListModel::columnCount(const QModelIndex &) const
{
    return ProductList::kColumnCount;
}

QVariant ProductListModel::data(const QModelIndex &index, int role) const
{
    const TListData *data = rowData(index);
    if (!data)
        return {};
    const TListData &row = *data;
    switch (role) {
    case Qt::DisplayRole:
        // A fast-type key row shows the customer's part number of the first key of its code.
        if (index.column() == 2 && row.BTN_ == u"T" && m_addOnColours.keys)
            if (const qsizetype k =
                    m_addOnColours.keys->searchKeys->keys.firstWithID1(QString(row.TYPE_));
                k >= 0)
                return m_addOnColours.keys->searchKeys->keys.CustPartNo(std::size_t(k));
        // Every other cell takes the text the list formats for that column.
        return m_list->cellText(row, index.column());
    case Qt::TextAlignmentRole:
        // An alignment set per column overrides the defaults, which put columns 2 and 4 on the
        // right and centre column 0.
        if (const auto it = m_alignment.constFind(index.column()); it != m_alignment.cend())
            return QVariant::fromValue(*it);
        if (index.column() == 2 || index.column() == 4)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        if (index.column() == 0)
            return QVariant::fromValue(Qt::AlignCenter);
        return {};
    case RowIndexRole:
        return productRow(index);
    case Qt::BackgroundRole:
        // An add-on colour wins over the fixed colours.
        if (QVariant own = addOnBackground(row, index.column()); own.isValid())
            return own;
        return rowBackground(row, index.column());
    case Qt::ForegroundRole:
        // Accessory categories show blue text and a bold font; column 0 keeps its default text
        // colour.
        if (row.IsAccCategory && index.column() != 0)
            return QColor(0x00, 0x91, 0xDC);
        return {};
    case Qt::FontRole:
        if (row.IsAccCategory) {
            // A default QFont with only bold set; the view fills in everything else from its own
            // font.
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    default:
        return {};
    }
}

QVariant ProductListModel::addOnBackground(const TListData &row, int column) const
{
    const AddOnRowColours &c = m_addOnColours;
    // Columns 5 to 13 map to addInfo entries 0 to 8; a highlight applies when its colour is valid
    // and not white, and the row's value differs from the value that counts as empty there.
    if (column >= 5 && column <= 13 && !row.IsAccCategory) {
        const auto n = std::size_t(column - 5);
        const QColor &highlight = c.addInfo[n];
        if (highlight.isValid() && highlight != Qt::white &&
            row.AdditionalInformation[n] != c.addInfoEmpty[n])
            return highlight;
    }
    const QString kind = row.BTN_;
    if (kind == u"A") {
        // Worked example: a TreeNode_[0] of 9003 gives 4, then index 3; anything below 9000 clamps
        // to index 0 and anything above 9009 to index 9.
        const int group = std::clamp(int(row.TreeNode_[0]) - 8999, 1, 10) - 1;
        // Column 0, and rows with a non-empty XYNO_, take the additionalBack colour; the other
        // cells take additionalFont.
        const QColor &colour = column == 0 || !row.XYNO_.isEmpty()
                                   ? c.additionalBack[std::size_t(group)]
                                   : c.additionalFont[std::size_t(group)];
        return colour.isValid() ? QVariant(colour) : QVariant();
    }
    // Search-key colours apply only when a search-key background is set, and never to accessory
    // categories.
    if (!c.searchKeyBack.isValid() || row.IsAccCategory)
        return {};
    // In column 0, BTN_ "T" rows always get the search-key mark, while rows that have a fixed mark
    // colour keep it.
    if (column == 0) {
        if (kind == u"T")
            return c.searchKeyMark;
        if (kind == u"O" || kind == u"F" || kind == u"X" || kind == u"L" || kind == u"R" ||
            row.SEG_ == u"A")
            return {};
    }
    // All other rows are coloured only when a search key applies to them.
    if (!c.keys || !c.keys->searchKeys->keys.anyAppliesTo(row, true))
        return {};
    return column == 0 ? c.searchKeyMark : c.searchKeyBack;
}

bool ProductListModel::setHeaderData(int section, Qt::Orientation orientation,
                                     const QVariant &value, int role)
{
    if (orientation != Qt::Horizontal || section < 0 || section >= ProductList::kColumnCount)
        return false;
    // The display and edit roles both go through setColumnCaption(), which emits only on a real
    // change.
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        setColumnCaption(section, value.toString());
        return true;
    }
    if (role == Qt::ToolTipRole) {
        m_hints[section] = value.toString();
        Q_EMIT headerDataChanged(Qt::Horizontal, section, section);
        return true;
    }
    return false;
}

QVariant ProductListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= ProductList::kColumnCount)
        return {};
    if (role == Qt::DisplayRole)
        return m_captions[section];
    // An empty hint gives no tooltip.
    if (role == Qt::ToolTipRole)
        return m_hints[section].isEmpty() ? QVariant() : QVariant(m_hints[section]);
    if (role == Qt::TextAlignmentRole && m_alignment.contains(section))
        return QVariant::fromValue(m_alignment.value(section));
    if (role == Qt::TextAlignmentRole && (section == 2 || section == 4))
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

void ProductListModel::sort(int column, Qt::SortOrder order)
{
    // Sorting needs both a list and its sort function.
    if (!m_list || !m_sortRows || column < 0 || column >= ProductList::kColumnCount)
        return;
    // Only the row order changes, hence the vertical sort hint; m_sortRows reorders the list, then
    // every accessory level is sorted by the same column and order.
    relayout(QAbstractItemModel::VerticalSortHint, [&] {
        m_sortRows(column, order);
        for (auto &[top, children] : m_children)
            sortChildren(children, column, order);
    });
}

void ProductListModel::relayout(QAbstractItemModel::LayoutChangeHint hint,
                                const std::function<void()> &change)
{
    Q_EMIT layoutAboutToBeChanged({}, hint);
    // Persistent indexes are noted as product rows first, because model row numbers shift with the
    // change.
    const QModelIndexList before = persistentIndexList();
    std::vector<int> rowsBefore;
    rowsBefore.reserve(std::size_t(before.size()));
    for (const QModelIndex &i : before)
        rowsBefore.push_back(productRow(i));
    change();
    // The rebuild runs after the change, so m_rows takes the new order and visibility.
    rebuildRows();
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype k = 0; k < before.size(); ++k) {
        // An accessory row stays under its row while that row stays in the list, at its place
        // among its siblings.
        if (ChildNode *n = node(before[k]))
            after << (indexOfRow(n->topRow).isValid()
                          ? createIndex(n->rowInParent, before[k].column(), n)
                          : QModelIndex());
        else
            after << indexOfRow(rowsBefore[std::size_t(k)], before[k].column());
    }
    // The view's persistent indexes, its selection and current row included, move to the rows' new
    // places.
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, hint);
}
