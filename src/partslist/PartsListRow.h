#pragma once

#include <QString>

#include <array>
#include <functional>

// Carried by every parts-list row: the documentation link of a product from a customer file or
// of an outdated product, whether the row stands for something other than a plain catalogue
// product, and the row's background colour in the $00BBGGRR form the stored lists use.
struct TOnlineLinks {
    QString ExternalDocumentationLink;
    bool isExternalProduct = false;
    quint32 ItemColor = 0x00FFFFFF;

    bool operator==(const TOnlineLinks &) const = default;
};

// Cells are addressed by position everywhere; these names only make the positions readable.
namespace PartsListColumn {
enum : int {
    Quantity = 0,
    PartNo = 1,
    Type = 2,
    Designation = 3,
    ID1 = 4,
    ID2 = 5,
    Stroke = 6,
    Remarks = 7,
    DelTime = 8,
    AddInfo = 9,
    AddInfo2 = 10,
    CustPartNo = 11,
    PU = 12,
    AddInfo3 = 13, // AddInfo3 .. AddInfo9 are 13 .. 19
    LineNo = 20,
    Count = 21
};
} // namespace PartsListColumn

struct PartsListRow {
    std::array<QString, PartsListColumn::Count> cells;
    TOnlineLinks links;
    // Who the row is while its list is open, whatever its position: long runs over a list find
    // their rows by it after the user has sorted, moved or deleted rows. The list gives it; it
    // is never stored and plays no part in comparing rows.
    quint64 rowId = 0;

    QString &operator[](int column) { return cells[std::size_t(column)]; }
    const QString &operator[](int column) const { return cells[std::size_t(column)]; }
    bool operator==(const PartsListRow &o) const { return cells == o.cells && links == o.links; }
};

// Additional information 1 to 9 of a part number, as the catalogue knows it now. Rows read from
// a stream get these cells from here; an empty function leaves them empty.
using AddInfoLookup = std::function<std::array<QString, 9>(const QString &partNo)>;

// Fills the cells a stored list does not keep: delivery time, additional information and the
// line number (lineNo counts from 1).
void fillComputedCells(PartsListRow &row, int lineNo, const AddInfoLookup &lookup);
