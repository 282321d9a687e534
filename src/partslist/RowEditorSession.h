#pragma once

#include "RowFactory.h"

#include <array>

// The data side of the row editor: the seven fields of one row, the row as a refill from the
// catalogue left it, and the row that OK writes.
class RowEditorSession {
public:
    enum Field { Quantity, PartNo, Type, Designation, ID1, ID2, Remarks, kFieldCount };
    // The row cell of each field.
    static constexpr std::array<int, kFieldCount> kColumns = {0, 1, 2, 3, 4, 5, 7};

    explicit RowEditorSession(PartsListRow row);

    // The field that gets the cursor after a double-click on a column (-1: no column).
    static Field fieldForColumn(int column);

    std::array<QString, kFieldCount> fields;

    // A refill from the product found for the part-number or type field: the held row takes the
    // catalogue's cells (the list row takes them at once, see row()), the product fields show
    // them and the codes become the type. With no product the held row stays, the five product
    // fields are emptied, and false tells the editor to mark the field.
    bool refill(const TListData *product, const AddToListInputs &in);
    bool refilled() const { return m_refilled; }
    // The row with the cells of the last refill and its own quantity and remark.
    const PartsListRow &row() const { return m_row; }

    // The row as OK writes it: the held row with the fields, control characters removed.
    PartsListRow result() const;
    // The editor's caption: part number, type and designation of the row.
    QString caption() const;

private:
    PartsListRow m_row;
    bool m_refilled = false;
};
