#pragma once

#include "PartsListRow.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <array>
#include <vector>

// One parts list: its rows in list order and the widths of its 21 columns. Views show it; every
// change of the rows goes through here so that the views and the counts stay in step.
class PartsListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using Widths = std::array<int, PartsListColumn::Count>;
    static const Widths kDefaultWidths;
    static constexpr int kMaxColumnWidth = 4000;

    explicit PartsListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // Column titles written by the interface texts.
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                       int role = Qt::EditRole) override;

    const std::vector<PartsListRow> &rows() const { return m_rows; }
    // nullptr for a row outside the list.
    const PartsListRow *row(int i) const;
    // Appends in one insertion, so the views repaint once however many rows arrive.
    void appendRows(std::vector<PartsListRow> rows);
    void replaceRows(std::vector<PartsListRow> rows);
    void clear();

    // The row's position by its identity, or -1 when it has gone.
    int indexOfRow(quint64 rowId) const;
    // Writes one cell of the row with that identity; false when the row has gone.
    bool setCell(quint64 rowId, int column, const QString &text);
    // Empties one column of every row.
    void clearColumn(int column);

    const Widths &columnWidths() const { return m_widths; }
    // Out-of-range widths (from a damaged file) are clamped rather than applied.
    void setColumnWidths(const Widths &widths);
    void setColumnWidth(int column, int width);

    // Column titles in the interface language.
    void setHeaderCaptions(const QStringList &captions);

Q_SIGNALS:
    void columnWidthsChanged();

private:
    // Appended rows are new rows of this list; replaced rows keep an identity they already had.
    void giveIdentities(std::vector<PartsListRow>::iterator first, bool keepKnown);

    std::vector<PartsListRow> m_rows;
    Widths m_widths = kDefaultWidths;
    QStringList m_captions;
};
