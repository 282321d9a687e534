#pragma once

#include "RowFactory.h"
#include "RowProductLookup.h"
#include "productinfo/LinkBuilder.h"

#include <vector>

// What the parts lists need of the main window: the selected products and the inputs shown with
// them when rows are added, and the search that shows a chosen row's product. The parts-list
// group is given one when it is built; there is no empty default that silently does nothing.
class MainWindowProducts : public RowProductFinder {
public:
    // The selected rows of the product list, in list order; empty when none is selected.
    virtual std::vector<const TListData *> selectedProducts() const = 0;
    // The window's inputs as they stand: quantity, codes, stroke, order id, delivery date,
    // additional-information switches, customer keys and group colours.
    virtual AddToListInputs addToListInputs() const = 0;
    // Clears the product list's selection before a row's product is looked up.
    virtual void clearProductSelection() = 0;
    // Shows the focused product (or the empty panel) in the detail panel.
    virtual void showProductInformation() = 0;
    // The part number and type code the detail panel shows.
    virtual QString shownPartNo() const = 0;
    virtual QString shownTypeCode() const = 0;
    // The hosts and basket choices the detail panel builds its links with; the links of rows
    // follow them.
    virtual LinkBuilder::Hosts linkHosts() const = 0;
    virtual LinkBuilder::BasketOptions rowBasketOptions() const = 0;
};
