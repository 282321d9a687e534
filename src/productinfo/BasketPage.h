#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// The online-basket page "Export.html": a table of the products and a form whose button sends
// them to the shop's basket. Every value is escaped for HTML, so a designation or ID code can
// never add markup or attributes to the page.
struct BasketPageSettings {
    QString title;           // the page's heading (list name or multi-selection label)
    QString hint;            // hint of the basket button: window title and button text
    QString OnlineBasketURL; // the shop's base address
    bool chinese = false;    // the Chinese interface language
    bool olsChannel = true;  // the online shop, else the in-house order platform
    QString chineseShopURL;  // the Chinese regional shop's base address
    QString homePage;
    QString logoURL;
    QString basketIconURL;
    QString quantityHint;       // hint of the quantity field
    QString partNoCaption;      // product list's column 2
    QString typeCaption;        // product list's column 1
    QString designationCaption; // product list's column 3
    bool RoundUpPackagingUnits = false;
};

struct BasketItem {
    QString partNo, quantity, type, designation, id1, id2, packingUnit, extra;
};

namespace BasketPage {

// The quantity rounded up to whole packing units when both are whole numbers and the unit is
// not 0; otherwise unchanged.
QString roundedQuantity(const QString &quantity, const QString &packingUnit);
// The page's addresses under the maker's portal (`protocol`, with its trailing "/") and the
// English column captions.
BasketPageSettings standardSettings(const QString &protocol, const QString &title,
                                    const QString &hint);
// The page as UTF-8 with a byte-order mark, lines ended by CR LF.
QByteArray page(const BasketPageSettings &settings, const std::vector<BasketItem> &items);

} // namespace BasketPage
