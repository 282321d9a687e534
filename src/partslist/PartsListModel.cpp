/*
 * A Qt table model holding the parts-list rows in a vector, together with their column captions
 * and widths. Views read cells, captions, row colours and alignment through data and headerData.
 * Edits go through setData, which allows only stored columns and corrects the quantity after every
 * edit. The list window changes rows in bulk through appendRows, replaceRows, setRow, setCells,
 * removeRowsAt and permute, each sending the matching begin/end or change signals so views and
 * persistent indexes stay in step. moveSelected joins a selection model to the ListOperations move
 * orders and permute, then rebuilds the selection at the rows' new places.
 */
#include "PartsListModel.h"

#include "ListOperations.h"
#include "PartsListCodec.h"

#include <QColor>

#include <algorithm>

// 21 widths, one for each of the 21 captions the constructor builds, the trailing "#" column
// included.
const PartsListModel::Widths PartsListModel::kDefaultWidths = {
    96, 60, 120, 150, 10, 10, 50, 50, 50, 10, 10, 50, 10, 50, 50, 50, 50, 50, 50, 50, 25};

PartsListModel::PartsListModel(QObject *parent) : QAbstractTableModel(parent)
{
    m_captions = {
        QStringLiteral("no."),         QStringLiteral("PartNo"),   QStringLiteral("Type"),
        QStringLiteral("Designation"), QStringLiteral("ID1"),      QStringLiteral("ID2"),
        QStringLiteral("Stroke"),      QStringLiteral("Remarks"),  QStringLiteral("DelTime"),
        QStringLiteral("AddInfo"),     QStringLiteral("AddInfo2"), QStringLiteral("CustPartNo"),
        QStringLiteral("PU")};
    // AddInfo3 to AddInfo9 follow PU, and "#" closes the list at 21 captions.
    for (int k = 3; k <= 9; ++k)
        m_captions << QStringLiteral("AddInfo%1").arg(k);
    m_captions << QStringLiteral("#");
}

int PartsListModel::rowCount(const QModelIndex &parent) const
{
    // Flat table: only the invisible root has children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int PartsListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : PartsListColumn::Count;
}

QVariant PartsListModel::data(const QModelIndex &index, int role) const
{
    const PartsListRow *r = index.isValid() ? row(index.row()) : nullptr;
    // row() gives null for an index outside the list, so a stale index yields an empty variant.
    if (!r || index.column() >= PartsListColumn::Count)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return (*r)[index.column()];
    case Qt::BackgroundRole: {
        // The line-number column always gets a fixed light grey, whatever the row colour.
        if (index.column() == PartsListColumn::LineNo)
            return QColor(0xF3, 0xF3, 0xF3);
        const quint32 c = r->links.ItemColor;
        if (c & 0xFF000000u) // system and special colours: leave the view's own background
            return {};
        // Red sits in the low byte: 0xF0F7FF gives red 0xFF, green 0xF7 and blue 0xF0.
        return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
    }
    case Qt::TextAlignmentRole:
        if (index.column() == PartsListColumn::PartNo || index.column() == PartsListColumn::LineNo)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default:
        return {};
    }
}

QVariant PartsListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Anything but a horizontal display caption within range goes to the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= m_captions.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    return m_captions[section];
}

bool PartsListModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                                   int role)
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_captions.size() ||
        (role != Qt::DisplayRole && role != Qt::EditRole))
        return false;
    m_captions[section] = value.toString();
    Q_EMIT headerDataChanged(Qt::Horizontal, section, section);
    return true;
}

const PartsListRow *PartsListModel::row(int i) const
{
    // The pointer points into the vector, and any insertion, removal or replacement can invalidate
    // it.
    return (i >= 0 && std::size_t(i) < m_rows.size()) ? &m_rows[std::size_t(i)] : nullptr;
}

void PartsListModel::appendRows(std::vector<PartsListRow> rows)
{
    if (rows.empty())
        return;
    const int first = int(m_rows.size());
    // Rows go at the end, so 5 rows added to 10 announce rows 10 to 14.
    beginInsertRows({}, first, first + int(rows.size()) - 1);
    m_rows.insert(m_rows.end(), std::make_move_iterator(rows.begin()),
                  std::make_move_iterator(rows.end()));
    endInsertRows();
}

void PartsListModel::replaceRows(std::vector<PartsListRow> rows)
{
    // A reset, not row signals: views drop all their indexes and selections.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void PartsListModel::clear()
{
    replaceRows({});
}

void PartsListModel::setColumnWidths(const Widths &widths)
{
    for (std::size_t i = 0; i < widths.size(); ++i)
        m_widths[i] = std::clamp(widths[i], 0, kMaxColumnWidth);
    Q_EMIT columnWidthsChanged();
}

void PartsListModel::setColumnWidth(int column, int width)
{
    if (column < 0 || column >= PartsListColumn::Count)
        return;
    // Unlike setColumnWidths, this sends no columnWidthsChanged signal.
    m_widths[std::size_t(column)] = std::clamp(width, 0, kMaxColumnWidth);
}

void PartsListModel::setHeaderCaptions(const QStringList &captions)
{
    // Extra captions are ignored and missing ones keep their old text, yet the signal covers every
    // column.
    for (int i = 0; i < captions.size() && i < m_captions.size(); ++i)
        m_captions[i] = captions[i];
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, PartsListColumn::Count - 1);
}

// order[i] is the old position of the row that ends up at i, and it must be a permutation of 0 to
// n − 1; otherwise nothing moves and false is returned.
bool PartsListModel::permute(const std::vector<int> &order)
{
    const std::size_t n = m_rows.size();
    if (order.size() != n)
        return false;
    // newPos inverts order and doubles as the duplicate check: a second use of one old position
    // fails.
    std::vector<int> newPos(n, -1);
    for (std::size_t i = 0; i < n; ++i) {
        const int from = order[i];
        if (from < 0 || std::size_t(from) >= n || newPos[std::size_t(from)] >= 0)
            return false;
        newPos[std::size_t(from)] = int(i);
    }
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    // Persistent indexes are mapped before the rows move; order [2,0,1] sends old row 0 to 1, old
    // row 1 to 2 and old row 2 to 0.
    for (const QModelIndex &ix : before)
        after.append(index(newPos[std::size_t(ix.row())], ix.column()));
    // In place, cycle by cycle: no second copy of a large list.
    std::vector<bool> done(n, false);
    for (std::size_t start = 0; start < n; ++start) {
        // Rows that stay put, and rows an earlier cycle has already placed, are skipped.
        if (done[start] || std::size_t(order[start]) == start)
            continue;
        // For order [2,0,1]: row 0 is held, slot 0 takes old row 2, slot 2 takes old row 1, and
        // slot 1 closes the cycle with the held row.
        PartsListRow held = std::move(m_rows[start]);
        std::size_t j = start;
        for (;;) {
            done[j] = true;
            const std::size_t from = std::size_t(order[j]);
            if (from == start) {
                m_rows[j] = std::move(held);
                break;
            }
            m_rows[j] = std::move(m_rows[from]);
            j = from;
        }
    }
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    return true;
}

int PartsListModel::removeRowsAt(std::vector<int> positions)
{
    const int n = int(m_rows.size());
    // Duplicates and out-of-range positions are dropped, so the returned count is the number of
    // rows actually removed.
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    positions.erase(
        std::remove_if(positions.begin(), positions.end(), [n](int p) { return p < 0 || p >= n; }),
        positions.end());
    if (positions.empty())
        return 0;
    // Counts runs of consecutive positions; [2,3,7] makes two ranges.
    std::size_t ranges = 1;
    for (std::size_t i = 1; i < positions.size(); ++i)
        ranges += positions[i] != positions[i - 1] + 1;
    // Many scattered rows: one reset instead of a removal signal (and a view update) per range.
    constexpr std::size_t kMaxRanges = 32;
    if (ranges > kMaxRanges) {
        beginResetModel();
        std::vector<bool> gone(m_rows.size(), false);
        for (int p : positions)
            gone[std::size_t(p)] = true;
        std::size_t out = 0;
        // The compaction keeps the remaining rows in their order.
        for (std::size_t i = 0; i < m_rows.size(); ++i)
            if (!gone[i])
                m_rows[out++] = std::move(m_rows[i]);
        m_rows.resize(out);
        endResetModel();
        return int(positions.size());
    }
    // Last range first, so the positions before it stay valid.
    std::size_t end = positions.size();
    while (end > 0) {
        std::size_t begin = end - 1;
        // Walks back to the start of this run, so each run of consecutive rows is removed with one
        // signal pair.
        while (begin > 0 && positions[begin - 1] == positions[begin] - 1)
            --begin;
        const int first = positions[begin];
        const int last = positions[end - 1];
        beginRemoveRows({}, first, last);
        m_rows.erase(m_rows.begin() + first, m_rows.begin() + last + 1);
        endRemoveRows();
        end = begin;
    }
    return int(positions.size());
}

void PartsListModel::setCells(int r, const std::vector<std::pair<int, QString>> &cells)
{
    if (r < 0 || std::size_t(r) >= m_rows.size() || cells.empty())
        return;
    // lo and hi gather the span of valid columns written, so a single dataChanged covers them; if
    // no column is valid, no signal is sent.
    int lo = PartsListColumn::Count, hi = -1;
    for (const auto &[column, text] : cells) {
        if (column < 0 || column >= PartsListColumn::Count)
            continue;
        m_rows[std::size_t(r)][column] = text;
        lo = std::min(lo, column);
        hi = std::max(hi, column);
    }
    if (hi >= 0)
        Q_EMIT dataChanged(index(r, lo), index(r, hi));
}

void PartsListModel::setRow(int r, PartsListRow value)
{
    if (r < 0 || std::size_t(r) >= m_rows.size())
        return;
    m_rows[std::size_t(r)] = std::move(value);
    Q_EMIT dataChanged(index(r, 0), index(r, PartsListColumn::Count - 1));
}

bool PartsListModel::isStoredColumn(int column)
{
    using namespace PartsListColumn;
    // Quantity through Remarks, together with CustPartNo and PU, are the only columns views may
    // edit.
    return (column >= Quantity && column <= Remarks) || column == CustPartNo || column == PU;
}

Qt::ItemFlags PartsListModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && isStoredColumn(index.column()))
        f |= Qt::ItemIsEditable;
    return f;
}

bool PartsListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || !isStoredColumn(index.column()) ||
        !row(index.row()))
        return false;
    PartsListRow &r = m_rows[std::size_t(index.row())];
    // The edited text passes through cleanCell before it is stored.
    r[index.column()] = PartsListCodec::cleanCell(value.toString());
    // The end of any cell edit checks the quantity, as the list's editor always reported it.
    r[PartsListColumn::Quantity] = ListOperations::correctedQuantity(r[PartsListColumn::Quantity]);
    // The range starts at column 0 rather than at the edited column, because the quantity cell may
    // have changed too.
    Q_EMIT dataChanged(this->index(index.row(), 0), this->index(index.row(), index.column()));
    return true;
}

std::vector<bool> PartsListModel::rowFlags(const QItemSelection &selection, int rowCount)
{
    // A negative rowCount gives an empty vector; ranges are clipped to 0 to rowCount − 1.
    std::vector<bool> flags(std::size_t(std::max(rowCount, 0)), false);
    for (const QItemSelectionRange &range : selection)
        for (int r = std::max(range.top(), 0); r <= range.bottom() && r < rowCount; ++r)
            flags[std::size_t(r)] = true;
    return flags;
}

int PartsListModel::moveSelected(QItemSelectionModel &selection, Move move)
{
    const std::vector<bool> flags = rowFlags(selection.selection(), rowCount());
    std::vector<int> order;
    switch (move) {
    case Move::Up:
        order = ListOperations::moveUp(flags);
        break;
    case Move::Down:
        order = ListOperations::moveDown(flags);
        break;
    case Move::ToTop:
        order = ListOperations::moveToTop(flags);
        break;
    case Move::ToBottom:
        order = ListOperations::moveToBottom(flags);
        break;
    }
    // The selection is taken down and put up again as ranges of the new places: carrying
    // thousands of scattered ranges through the move would cost more than the move itself.
    selection.clearSelection();
    // When permute rejects the order, the selection stays cleared and −1 is returned.
    if (!permute(order))
        return -1;
    QItemSelection moved;
    int first = -1;
    // Each run of moved rows at their new places becomes one range: with order [3,5,0,1,2,4] and
    // rows 3 and 5 selected, new rows 0 and 1 form a single range and 0 is returned.
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (!flags[std::size_t(order[i])])
            continue;
        std::size_t end = i;
        while (end + 1 < order.size() && flags[std::size_t(order[end + 1])])
            ++end;
        moved.select(index(int(i), 0), index(int(end), PartsListColumn::Count - 1));
        if (first < 0)
            first = int(i);
        i = end;
    }
    selection.select(moved, QItemSelectionModel::Select);
    // Returns the first new position of a moved row, or −1 when no row was selected.
    return first;
}
