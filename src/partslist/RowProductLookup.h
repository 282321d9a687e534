#pragma once

#include "PartsListRow.h"

#include <functional>

// How a selected parts-list row finds its product in the main window. The catalogue side
// provides the look-ups; each returns true when it found and focused a product.
struct RowProductLookupHooks {
    std::function<bool(const QString &idCodes)> findIDCode; // "ID1|ID2" or a single code
    std::function<bool(const QString &text)> findItem;      // part number or type code
    std::function<bool(const QString &text)> isOrderId;     // has the form of an order id
    // Shows an order id on the order-id button and runs the input with the part number.
    std::function<void(const QString &orderId, const QString &partNo)> enterOrderId;
};

// Tries the look-ups in their fixed order: the ID-code pair when the row has a second code;
// otherwise an order id, the first code as ID code, the first code as part number or type code,
// the type code. Missing hooks count as "not found".
bool findRowProduct(const PartsListRow &row, const RowProductLookupHooks &hooks);
