/*
 * Keeps ten PartsListModel objects with their tab names, unreadable flags and the active tab, and
 * checks every list number through model() or isListNo before an array is indexed. Row insertions,
 * removals and resets in any model are passed on as listChanged with that list's number, counted
 * from 1. Streams are read and written through PartsListCodec. The column-20 width is kept apart
 * in the settings store, so it only persists once setSettings has been called; without it, reading
 * falls back to a width of 25.
 */
#include "PartsListStore.h"

#include "catalogue/ProductList.h"
#include "shell/SettingsStore.h"

PartsListStore::PartsListStore(QObject *parent) : QObject(parent)
{
    for (int i = 0; i < kListCount; ++i) {
        // Each model has the store as its parent, so Qt deletes it together with the store.
        m_models[std::size_t(i)] = new PartsListModel(this);
        m_names[std::size_t(i)] = QStringLiteral("Parts List %1").arg(i + 1);
        const int listNo = i + 1;
        // listNo is captured by value because i changes. Cell edits (dataChanged) are not passed
        // on, so setCells and redesignate raise no listChanged.
        auto changed = [this, listNo] { Q_EMIT listChanged(listNo); };
        connect(m_models[std::size_t(i)], &QAbstractItemModel::rowsInserted, this, changed);
        connect(m_models[std::size_t(i)], &QAbstractItemModel::rowsRemoved, this, changed);
        connect(m_models[std::size_t(i)], &QAbstractItemModel::modelReset, this, changed);
    }
}

PartsListModel *PartsListStore::model(int listNo) const
{
    return isListNo(listNo) ? m_models[std::size_t(listNo - 1)] : nullptr;
}

void PartsListStore::setActiveTab(int tab)
{
    // A stored 12 or -1 becomes tab 0. The signal is emitted even when the tab does not change.
    m_activeTab = (tab >= 0 && tab < kListCount) ? tab : 0;
    Q_EMIT activeTabChanged(m_activeTab);
}

QString PartsListStore::name(int tab) const
{
    return (tab >= 0 && tab < kListCount) ? m_names[std::size_t(tab)] : QString();
}

void PartsListStore::setName(int tab, const QString &name)
{
    // Neither a bad index nor an unchanged name emits namesChanged.
    if (tab < 0 || tab >= kListCount || m_names[std::size_t(tab)] == name)
        return;
    m_names[std::size_t(tab)] = name;
    Q_EMIT namesChanged();
}

void PartsListStore::setUnreadable(int listNo, bool unreadable)
{
    if (isListNo(listNo))
        m_unreadable[std::size_t(listNo - 1)] = unreadable;
}

bool PartsListStore::isUnreadable(int listNo) const
{
    return isListNo(listNo) && m_unreadable[std::size_t(listNo - 1)];
}

bool PartsListStore::readStream(int listNo, QByteArrayView bytes, QString *error)
{
    PartsListModel *m = model(listNo);
    if (!m) {
        if (error)
            *error = QStringLiteral("There is no parts list %1.").arg(listNo);
        return false;
    }
    PartsListCodec::ReadResult r = PartsListCodec::read(bytes, m_addInfo);
    // A damaged stream still replaces the list by the rows before the damage.
    m->replaceRows(std::move(r.rows));
    if (!r.ok) {
        if (error)
            *error = r.error;
        return false;
    }
    // Widths are only applied when the stream carries them. LineNo is then overwritten from
    // "<n>ColW20", so for list 3 it comes from "3ColW20", or 25 if that value is missing.
    if (r.widths) {
        PartsListModel::Widths w = m->columnWidths();
        std::copy(r.widths->begin(), r.widths->end(), w.begin());
        w[PartsListColumn::LineNo] =
            m_settings ? m_settings->ReadInteger(column20Key(listNo), 25) : 25;
        m->setColumnWidths(w);
    }
    return true;
}

QByteArray PartsListStore::writeStream(int listNo) const
{
    const PartsListModel *m = model(listNo);
    if (!m)
        return {};
    PartsListCodec::Widths w{};
    // Only as many widths as the codec holds go into the stream; the column-20 width is written to
    // the settings, even though this method is const.
    std::copy_n(m->columnWidths().begin(), w.size(), w.begin());
    if (m_settings)
        m_settings->WriteInteger(column20Key(listNo), m->columnWidths()[PartsListColumn::LineNo]);
    return PartsListCodec::write(m->rows(), w);
}

void PartsListStore::copyRows(int fromList, const QList<int> &rows, int toList)
{
    const PartsListModel *from = model(fromList);
    PartsListModel *to = model(toList);
    if (!from || !to)
        return;
    std::vector<PartsListRow> copies;
    copies.reserve(std::size_t(rows.size()));
    // Invalid indexes are skipped and duplicate indexes are copied twice. Each copy is the whole
    // row, including its LineNo cell.
    for (int r : rows)
        if (const PartsListRow *row = from->row(r))
            copies.push_back(*row);
    to->appendRows(std::move(copies));
}

void PartsListStore::addRows(int listNo, std::vector<PartsListRow> rows)
{
    PartsListModel *m = model(listNo);
    if (!m)
        return;
    // Numbering continues from the current row count: with 4 rows, two new rows get "5" and "6".
    int lineNo = m->rowCount();
    for (PartsListRow &row : rows)
        row[PartsListColumn::LineNo] = QString::number(++lineNo);
    m->appendRows(std::move(rows));
}

void PartsListStore::emptyLists(const std::array<bool, kListCount> &which, bool resetNames,
                                const QString &label)
{
    bool renamed = false;
    for (int i = 0; i < kListCount; ++i) {
        if (!which[std::size_t(i)])
            continue;
        // clear() does not reset the unreadable flag of a list.
        m_models[std::size_t(i)]->clear();
        if (resetNames) {
            // With label "List", list 3 becomes "List3". namesChanged is emitted once for all the
            // renamed lists.
            m_names[std::size_t(i)] = label + QString::number(i + 1);
            renamed = true;
        }
    }
    if (renamed)
        Q_EMIT namesChanged();
}

void PartsListStore::redesignate(const ProductList &catalogue)
{
    using PartsListColumn::Designation;
    for (PartsListModel *m : m_models) {
        const std::vector<PartsListRow> &rows = m->rows();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].links.isExternalProduct)
                continue;
            // Only part numbers the catalogue knows are touched, and only when the description
            // differs, so unchanged rows are not rewritten.
            const TListData *product = catalogue.GetDataForPartNo(rows[i][PartsListColumn::PartNo]);
            if (product && product->DESCRIPTION_ != rows[i][Designation])
                m->setCells(int(i), {{Designation, product->DESCRIPTION_}});
        }
    }
}
