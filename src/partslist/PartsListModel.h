#pragma once

#include "PartsListRow.h"

#include <QAbstractTableModel>
#include <QItemSelection>
#include <QItemSelectionModel>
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

    // Reorders the rows: order lists the old positions in their new order (a permutation of
    // 0..n-1; anything else is refused). Selections and other persistent indexes follow
    // their rows.
    bool permute(const std::vector<int> &order);
    // Removes the rows at the given positions (any order, duplicates and positions outside the
    // list are ignored); returns how many went.
    int removeRowsAt(std::vector<int> positions);
    // Writes cells of one row (quantity changes, a refill, the row editor).
    void setCells(int row, const std::vector<std::pair<int, QString>> &cells);
    void setRow(int row, PartsListRow value);

    // In-place editing: only the columns a stored list keeps can be edited; the typed text loses
    // its control characters, and the row's quantity is corrected to a whole number of at
    // least 1 when the edit ends.
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    static bool isStoredColumn(int column);

    enum class Move { Up, Down, ToTop, ToBottom };
    // Moves the rows selected in selection (a selection model over this model) and selects them
    // again at their new places. Returns the new position of the first moved row, or -1.
    int moveSelected(QItemSelectionModel &selection, Move move);

    // One flag per row: whether the selection touches it. Walks the ranges, so it stays fast for
    // thousands of scattered rows (the selection model's selectedRows() does not).
    static std::vector<bool> rowFlags(const QItemSelection &selection, int rowCount);

    const Widths &columnWidths() const { return m_widths; }
    // Out-of-range widths (from a damaged file) are clamped rather than applied.
    void setColumnWidths(const Widths &widths);
    void setColumnWidth(int column, int width);

    // Column titles in the interface language.
    void setHeaderCaptions(const QStringList &captions);

Q_SIGNALS:
    void columnWidthsChanged();

private:
    std::vector<PartsListRow> m_rows;
    Widths m_widths = kDefaultWidths;
    QStringList m_captions;
};
