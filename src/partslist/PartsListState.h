#pragma once

#include "PartsListDocking.h"
#include "PartsListStore.h"
#include "RowFactory.h"
#include "RowProductLookup.h"

#include <functional>
#include <vector>

// What the catalogue and the detail panel plug into the parts lists. Every hook may be empty.
struct PartsListHooks {
    // The selected rows of the product list, in list order; empty when none is selected.
    std::function<std::vector<const TListData *>()> selectedProducts;
    // Completes the main window's inputs (quantity field, order-id button, delivery date,
    // additional-information switches, customer keys, group colours, stroke insertion).
    std::function<void(AddToListInputs &)> completeInputs;
    // Finding the product of a selected parts-list row in the main window.
    RowProductLookupHooks lookup;
    // Clears the product list's selection before a row's product is looked up.
    std::function<void()> clearProductSelection;
};

// The parts-list side of the program's run-time state.
struct PartsListState {
    PartsListStore lists;
    PartsListHooks hooks;
    bool NewStylePartsList = false;
    bool FirstTimeOpenClipBoardStrings = false; // set while the lists load at start-up
    bool loaded = false;                        // the start-up load has finished
    bool isPartsListVisible = false;
    PartsListDock dock = PartsListDock::Integrated;
};
