/*
 * Picks the look-up for a parts-list row: the joined ID1|ID2 pair when ID2 is set, else an order
 * id, else ID1 as ID code with item look-ups of ID1 and Type as fallbacks.
 */
#include "RowProductLookup.h"

void findRowProduct(const PartsListRow &row, RowProductFinder &f,
                    std::function<void(bool found)> done)
{
    using namespace PartsListColumn;
    if (!row[ID2].isEmpty()) {
        f.findIDCode(row[ID1] + u'|' + row[ID2], std::move(done));
        return;
    }
    if (f.isOrderId(row[ID1])) {
        f.enterOrderId(row[ID1], row[PartNo]);
        done(true);
        return;
    }
    const QString id1 = row[ID1];
    const QString type = row[Type];
    f.findIDCode(id1, [&f, id1, type, done = std::move(done)](bool found) {
        done(found || f.findItem(id1) || f.findItem(type));
    });
}
