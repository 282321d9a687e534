#pragma once

#include "catalogue/ListData.h"

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

// What the main window shows while several rows of the product list are selected: the lines of
// the selection list, the product count of its label, and which of the multi-selection commands
// the size of the selection still allows.
struct MultiSelectionView {
    QStringList lines;       // at most kMaxLines, the last one "..." when there were more
    int products = 0;        // selected rows that are products (accessory categories left out)
    bool basket = false;     // BtnAdd2BasketMulti, ButtonAdd2SchemlinMulti
    bool partsList = false;  // BtnAddToPartsListMulti
    bool compare = false;    // BtnCompareMulti
    bool cadCompare = false; // BtnCADCompare

    static constexpr int kMaxLines = 20;
};

namespace MultiSelection {

// rows: the selected rows in list order; addInfoOnClipboard[m - 1]: additional information m
// (1 to 4) is part of copied rows and so of each line. The commands are enabled by the count of
// selected rows, accessory categories included: the online shop and the circuit-diagram tool
// take fewer than 100 products, a parts list fewer than 5000, the comparison page fewer than 20
// and the CAD comparison two.
MultiSelectionView build(const std::vector<const TListData *> &rows,
                         const std::array<bool, 4> &addInfoOnClipboard);

} // namespace MultiSelection
