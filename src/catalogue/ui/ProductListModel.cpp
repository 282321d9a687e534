/*
 * Maps the visible rows of a shared ProductList onto a flat table. m_rows holds the ProductList
 * row behind each model row, and m_modelRowOf holds the reverse, with -1 for hidden rows.
 * rebuildRows refills both together whenever the list, its visibility or its order changes. Every
 * data request goes through productRow to reach the list's own row and cell text. sort reorders
 * the ProductList itself, then moves each persistent index from its old product row to that row's
 * new model position.
 */
#include "ProductListModel.h"

#include "catalogue/ProductList.h"

// Fifteen captions: the star, four named columns and ten empty ones filled in later. m_hints is
// built with one empty entry per caption, so both lists always have the same length.
ProductListModel::ProductListModel(QObject *parent)
    : QAbstractTableModel(parent), m_captions({QStringLiteral("\u2605"),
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
}

void ProductListModel::setColumnAlignment(int column, Qt::Alignment alignment)
{
    // Any column number is stored. A stored entry takes precedence over the built-in alignments in
    // both data() and headerData().
    m_alignment.insert(column, alignment);
    Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
}

void ProductListModel::setColumnCaption(int column, const QString &caption)
{
    // An out-of-range column or an unchanged caption emits no header change.
    if (column < 0 || column >= m_captions.size() || m_captions[column] == caption)
        return;
    m_captions[column] = caption;
    Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
}

void ProductListModel::setProductList(std::shared_ptr<ProductList> list)
{
    // A full reset, because the old row mapping means nothing once the list is replaced.
    beginResetModel();
    m_list = std::move(list);
    rebuildRows();
    endResetModel();
}

void ProductListModel::rebuildRows()
{
    m_rows.clear();
    // The reverse map covers every list row, hidden ones included, and every entry starts at -1,
    // so a row skipped below stays marked hidden.
    m_modelRowOf.assign(m_list ? std::size_t(m_list->size()) : 0, -1);
    if (!m_list)
        return;
    m_rows.reserve(std::size_t(m_list->visibleCount()));
    // Walks the list order, not the storage order. Example: order [2,0,1] with row 0 hidden gives
    // m_rows [2,1] and m_modelRowOf [-1,1,0].
    for (int r : m_list->order()) {
        if (m_list->isVisible(r)) {
            m_modelRowOf[std::size_t(r)] = int(m_rows.size());
            m_rows.push_back(r);
        }
    }
}

QModelIndex ProductListModel::indexOfRow(int productRow, int column) const
{
    // A negative, out-of-range or hidden product row gives an invalid index.
    if (productRow < 0 || std::size_t(productRow) >= m_modelRowOf.size() ||
        m_modelRowOf[std::size_t(productRow)] < 0)
        return {};
    return index(m_modelRowOf[std::size_t(productRow)], column);
}

int ProductListModel::productRow(const QModelIndex &index) const
{
    // An index from another model, or one past the rows, gives -1, which data() turns into an
    // empty value.
    if (!index.isValid() || index.model() != this || std::size_t(index.row()) >= m_rows.size())
        return -1;
    return m_rows[std::size_t(index.row())];
}

void ProductListModel::visibilityChanged()
{
    beginResetModel();
    rebuildRows();
    endResetModel();
}

void ProductListModel::textsChanged()
{
    // One change signal over every row and column, display role only. An empty model emits
    // nothing, since index(-1, ...) would be invalid.
    if (!m_rows.empty())
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, ProductList::kColumnCount - 1),
                           {Qt::DisplayRole});
}

int ProductListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ProductListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ProductList::kColumnCount;
}

QVariant ProductListModel::data(const QModelIndex &index, int role) const
{
    const int r = productRow(index);
    if (r < 0)
        return {};
    const TListData &row = m_list->row(r);
    switch (role) {
    case Qt::DisplayRole:
        return m_list->cellText(row, index.column());
    case Qt::TextAlignmentRole:
        if (const auto it = m_alignment.constFind(index.column()); it != m_alignment.cend())
            return QVariant::fromValue(*it);
        // Built-in cell alignment: columns 2 and 4 are right-aligned, column 0 is centred, the
        // rest use the view's default.
        if (index.column() == 2 || index.column() == 4)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        if (index.column() == 0)
            return QVariant::fromValue(Qt::AlignCenter);
        return {};
    // Lets views and delegates reach the ProductList row without going through productRow.
    case RowIndexRole:
        return r;
    default:
        return {};
    }
}

bool ProductListModel::setHeaderData(int section, Qt::Orientation orientation,
                                     const QVariant &value, int role)
{
    if (orientation != Qt::Horizontal || section < 0 || section >= ProductList::kColumnCount)
        return false;
    // Display and edit roles both set the caption; setColumnCaption skips an unchanged text.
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
    // An empty hint gives no tool tip at all, rather than an empty one.
    if (role == Qt::ToolTipRole)
        return m_hints[section].isEmpty() ? QVariant() : QVariant(m_hints[section]);
    if (role == Qt::TextAlignmentRole && m_alignment.contains(section))
        return QVariant::fromValue(m_alignment.value(section));
    // Header defaults right-align only columns 2 and 4; unlike the cells, column 0's caption is
    // not centred.
    if (role == Qt::TextAlignmentRole && (section == 2 || section == 4))
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

void ProductListModel::sort(int column, Qt::SortOrder order)
{
    if (!m_list || column < 0 || column >= ProductList::kColumnCount)
        return;
    // The layout signal must come before the persistent indexes are read and the rows move.
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Each persistent index is first translated to its ProductList row, the only key that survives
    // the reorder.
    const QModelIndexList before = persistentIndexList();
    std::vector<int> rowsBefore;
    rowsBefore.reserve(std::size_t(before.size()));
    for (const QModelIndex &i : before)
        rowsBefore.push_back(productRow(i));
    m_list->sortBy(column, order);
    rebuildRows();
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype k = 0; k < before.size(); ++k)
        after << indexOfRow(rowsBefore[std::size_t(k)], before[k].column());
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
