/*
 * Holds one row and its seven editable fields. The fields start as copies of the kColumns cells,
 * refill replaces the row's catalogue cells, and result writes the fields back over the held row.
 */
#include "RowEditorSession.h"

#include "PartsListCodec.h"

RowEditorSession::RowEditorSession(PartsListRow row) : m_row(std::move(row))
{
    for (std::size_t f = 0; f < fields.size(); ++f)
        fields[f] = m_row[kColumns[f]];
}

RowEditorSession::Field RowEditorSession::fieldForColumn(int column)
{
    switch (column) {
    case 0:
        return Quantity;
    case 2:
        return Type;
    case 3:
        return Designation;
    case 4:
        return ID1;
    case 5:
        return ID2;
    case 7:
        return Remarks;
    // Column 1, column 6 and any other value, -1 included, give the part-number field.
    default:
        return PartNo;
    }
}

bool RowEditorSession::refill(const TListData *product, const AddToListInputs &in)
{
    if (!product) {
        for (Field f : {PartNo, Type, Designation, ID1, ID2})
            fields[f].clear();
        return false;
    }
    RowFactory::refillRow(m_row, *product, in);
    m_refilled = true;
    fields[PartNo] = m_row[PartsListColumn::PartNo];
    fields[Type] = m_row[PartsListColumn::Type];
    fields[Designation] = m_row[PartsListColumn::Designation];
    // The ID1 field shows the type code and ID2 is emptied, while the quantity and remarks fields
    // keep what was typed.
    fields[ID1] = m_row[PartsListColumn::Type];
    fields[ID2].clear();
    return true;
}

PartsListRow RowEditorSession::result() const
{
    PartsListRow row = m_row;
    for (std::size_t f = 0; f < fields.size(); ++f)
        row[kColumns[f]] = PartsListCodec::cleanCell(fields[f]);
    return row;
}

QString RowEditorSession::caption() const
{
    using namespace PartsListColumn;
    return m_row[PartNo] + u' ' + m_row[Type] + u' ' + m_row[Designation];
}
