#include "RowProductLookup.h"

bool findRowProduct(const PartsListRow &row, const RowProductLookupHooks &h)
{
    using namespace PartsListColumn;
    auto call = [](const std::function<bool(const QString &)> &f, const QString &s) {
        return f && f(s);
    };
    if (!row[ID2].isEmpty())
        return call(h.findIDCode, row[ID1] + u'|' + row[ID2]);
    if (call(h.isOrderId, row[ID1])) {
        if (h.enterOrderId)
            h.enterOrderId(row[ID1], row[PartNo]);
        return true;
    }
    return call(h.findIDCode, row[ID1]) || call(h.findItem, row[ID1]) ||
           call(h.findItem, row[Type]);
}
