#pragma once

#include "catalogue/ListData.h"

#include <QStringList>

#include <optional>
#include <vector>

// The product list's focus and selection as the detail panel and its commands read them; the
// catalogue view implements it.
class ProductSelection {
public:
    virtual ~ProductSelection() = default;
    // The focused row; none while nothing is focused or before the catalogue is loaded.
    virtual std::optional<TListData> focusedProduct() const = 0;
    // The selected rows in list order.
    virtual std::vector<TListData> selectedProducts() const = 0;
    virtual QStringList selectedPartNumbers() const = 0;
    // Opens the focused product's node, so that its accessories appear below it; false when
    // nothing is focused.
    virtual bool expandFocused() = 0;
};
