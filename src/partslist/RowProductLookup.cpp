#include "RowProductLookup.h"

bool findRowProduct(const PartsListRow &row, RowProductFinder &f)
{
    using namespace PartsListColumn;
    if (!row[ID2].isEmpty())
        return f.findIDCode(row[ID1] + u'|' + row[ID2]);
    if (f.isOrderId(row[ID1])) {
        f.enterOrderId(row[ID1], row[PartNo]);
        return true;
    }
    return f.findIDCode(row[ID1]) || f.findItem(row[ID1]) || f.findItem(row[Type]);
}
