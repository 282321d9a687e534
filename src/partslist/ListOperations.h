#pragma once

#include "PartsListRow.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

// The operations that rearrange or recompute the rows of one parts list. They work on plain
// rows and selections and return what to change; PartsListModel applies the result, so a view's
// selection follows the rows it had selected.
namespace ListOperations {

// Quantities and packing units are 32-bit whole numbers in the runtime's form; anything else
// makes an operation leave that row alone.
std::optional<qint32> toInt32(QStringView text);

// The sort column and direction, shared by all ten lists: a click on the same column number
// flips the direction, a click on another starts ascending.
struct SortState {
    int ColumnToSort = 0;
    // No column before the first sort, so the first click on the quantity column also starts
    // ascending.
    int LastSorted = -1;
    int SortDir = 0; // 0 ascending, 1 descending

    // Records a click on column and returns whether the sort is descending.
    bool click(int column);
};

// The new order (old positions in their new order) for sorting by a column. Whole numbers come
// first in numeric order, then texts compared without regard to ASCII letter case; equal keys
// keep their order. Descending is the exact reverse of that key order, ties still stable.
std::vector<int> sortOrder(const std::vector<PartsListRow> &rows, int column, bool descending);

// Moves. `selected` has one flag per row. Each returns the new order; flags follow their rows.
// Up and down move a selected row only past an unselected neighbour, so a selected block at the
// edge stays as it is and a block elsewhere moves as a whole.
std::vector<int> moveUp(const std::vector<bool> &selected);
std::vector<int> moveDown(const std::vector<bool> &selected);
// The selected rows, in their order, before (after) the others.
std::vector<int> moveToTop(const std::vector<bool> &selected);
std::vector<int> moveToBottom(const std::vector<bool> &selected);

// New quantity texts by row; rows not listed stay. Products and sums are taken in 64 bits and a
// result that does not fit 32 bits leaves its row unchanged.
struct QuantityChange {
    int row;
    QString quantity;
};
std::vector<QuantityChange> multiplyQuantities(const std::vector<PartsListRow> &rows,
                                               const std::vector<int> &selectedRows, int factor);
// Every row whose quantity converts and whose packing unit is a positive whole number gets the
// next multiple of the packing unit at or above its quantity.
std::vector<QuantityChange> roundToPackingUnits(const std::vector<PartsListRow> &rows);

// Rows of one product merged into the first of them, group by group in the order of their first
// rows. Rows belong together when ID1 and ID2 are equal without regard to case; rows with both
// codes empty also need the same part number and type (without either, the same designation).
// A quantity that does not convert ends the run: ok is false, and the merges before it are kept.
struct ConsolidateResult {
    bool ok = true;
    QString error;                  // the conversion error when ok is false
    std::vector<PartsListRow> rows; // the merged list, in the original order of the kept rows
    int removed = 0;
};
ConsolidateResult consolidate(const std::vector<PartsListRow> &rows);

// The row to select after the selected rows were deleted: the one now at the first deleted
// position, else the one before it; -1 when the list is empty.
int selectionAfterDelete(int firstDeleted, int remainingRows);

// A quantity typed into a cell: a whole number of at least 1, else "1".
QString correctedQuantity(const QString &text);

} // namespace ListOperations
