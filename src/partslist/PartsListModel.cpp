#include "PartsListModel.h"

#include <QColor>
#include <QSet>

#include <algorithm>
#include <atomic>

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
    for (int k = 3; k <= 9; ++k)
        m_captions << QStringLiteral("AddInfo%1").arg(k);
    m_captions << QStringLiteral("#");
}

int PartsListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int PartsListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : PartsListColumn::Count;
}

QVariant PartsListModel::data(const QModelIndex &index, int role) const
{
    const PartsListRow *r = index.isValid() ? row(index.row()) : nullptr;
    if (!r || index.column() >= PartsListColumn::Count)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return (*r)[index.column()];
    case Qt::BackgroundRole: {
        const quint32 c = r->links.ItemColor;
        if (c & 0xFF000000u) // system and special colours: leave the view's own background
            return {};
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
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= m_captions.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    return m_captions[section];
}

bool PartsListModel::setHeaderData(int section, Qt::Orientation orientation,
                                   const QVariant &value, int role)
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
    return (i >= 0 && std::size_t(i) < m_rows.size()) ? &m_rows[std::size_t(i)] : nullptr;
}

void PartsListModel::appendRows(std::vector<PartsListRow> rows)
{
    if (rows.empty())
        return;
    const int first = int(m_rows.size());
    beginInsertRows({}, first, first + int(rows.size()) - 1);
    m_rows.insert(m_rows.end(), std::make_move_iterator(rows.begin()),
                  std::make_move_iterator(rows.end()));
    giveIdentities(m_rows.begin() + first, false);
    endInsertRows();
}

void PartsListModel::replaceRows(std::vector<PartsListRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    giveIdentities(m_rows.begin(), true);
    endResetModel();
}

void PartsListModel::clear()
{
    replaceRows({});
}

void PartsListModel::giveIdentities(std::vector<PartsListRow>::iterator first, bool keepKnown)
{
    // Identities are unique in the whole program, so that a row from another list can never
    // pass for one that a run over this list is looking for.
    static std::atomic<quint64> next{1};
    QSet<quint64> seen;
    for (auto it = first; it != m_rows.end(); ++it) {
        // A copy of a row (the same identity twice) becomes a row of its own.
        if (!keepKnown || it->rowId == 0 || seen.contains(it->rowId))
            it->rowId = next++;
        seen.insert(it->rowId);
    }
}

int PartsListModel::indexOfRow(quint64 rowId) const
{
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].rowId == rowId)
            return int(i);
    return -1;
}

bool PartsListModel::setCell(quint64 rowId, int column, const QString &text)
{
    const int i = indexOfRow(rowId);
    if (i < 0 || column < 0 || column >= PartsListColumn::Count)
        return false;
    m_rows[std::size_t(i)][column] = text;
    Q_EMIT dataChanged(index(i, column), index(i, column));
    return true;
}

void PartsListModel::clearColumn(int column)
{
    if (m_rows.empty() || column < 0 || column >= PartsListColumn::Count)
        return;
    for (PartsListRow &r : m_rows)
        r[column].clear();
    Q_EMIT dataChanged(index(0, column), index(int(m_rows.size()) - 1, column));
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
    m_widths[std::size_t(column)] = std::clamp(width, 0, kMaxColumnWidth);
}

void PartsListModel::setHeaderCaptions(const QStringList &captions)
{
    for (int i = 0; i < captions.size() && i < m_captions.size(); ++i)
        m_captions[i] = captions[i];
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, PartsListColumn::Count - 1);
}
