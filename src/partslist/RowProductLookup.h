#pragma once

#include "PartsListRow.h"

#include <functional>

// How a selected parts-list row finds its product in the main window. The main window's search
// answers; each look-up reports true when it found and focused a product. The ID-code look-up may
// ask a service: it reports when the answer came, and never when a newer input superseded it.
class RowProductFinder {
public:
    virtual ~RowProductFinder() = default;
    // idCodes: "ID1|ID2" or a single code.
    virtual void findIDCode(const QString &idCodes, std::function<void(bool found)> done) = 0;
    virtual bool findItem(const QString &text) = 0; // part number or type code
    virtual bool isOrderId(const QString &text) const = 0;
    // Shows an order id on the order-id button and runs the input with the part number.
    virtual void enterOrderId(const QString &orderId, const QString &partNo) = 0;
};

// Tries the look-ups in their fixed order: the ID-code pair when the row has a second code;
// otherwise an order id, the first code as ID code, the first code as part number or type code,
// the type code.
// done gets whether a product was found.
void findRowProduct(const PartsListRow &row, RowProductFinder &finder,
                    std::function<void(bool found)> done);
