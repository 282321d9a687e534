#pragma once

#include "catalogue/ListData.h"

#include <array>

namespace AddOn {
struct Data;
}

// What of a customer's restricted data may leave the program. Every path that takes rows out
// (copies, the table copy, the spreadsheet, the basket page, the circuit diagram, CAD, EPLAN,
// parts-list files) asks here: products of an enciphered additional-products file never leave,
// and additional information whose file keeps it off the clipboard leaves only with the first
// rows of a copy or export.
class CustomerDataRelease {
public:
    // Rows up to this position (counted from 1) carry every loaded information column.
    static constexpr int FullRows = 10;

    CustomerDataRelease() = default; // no customer files: nothing held back, no information
    explicit CustomerDataRelease(const AddOn::Data *data);

    bool IsAddProductsCrypted() const { return m_crypted; }
    // Information file n (1 to 9) was loaded (AddInfoShow).
    bool AddInfoShow(int n) const;
    // Its values may leave with every row (AddInfoShowOnClipboard).
    bool AddInfoShowOnClipboard(int n) const;
    std::array<bool, 9> AddInfoShowOnClipboard() const { return m_onClipboard; }

    // A product-list row may be handed on: no accessory category, and no product of an
    // enciphered additional-products file.
    bool rowLeaves(const TListData &row) const;
    // Information n (1 to 9) of the row at the given position (from 1) may leave.
    bool addInfoLeaves(int n, int position) const;
    // The same for a column whose flags a copy carries with it.
    static bool leavesAt(bool onClipboard, int position)
    {
        return onClipboard || position <= FullRows;
    }

private:
    std::array<bool, 9> m_show{};
    std::array<bool, 9> m_onClipboard{};
    bool m_crypted = false;
};
