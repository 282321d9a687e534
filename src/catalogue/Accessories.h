#pragma once

#include "catalogue/ListData.h"
#include "catalogue/RowFilter.h"

#include <QByteArrayView>
#include <QString>

#include <optional>
#include <span>
#include <vector>

class ProductList;

// One accessory group of the catalogue service's answer.
struct AccessoryGroup {
    struct Item {
        QString partNo;   // "pn"
        QString typeCode; // "pt"
    };
    QString name;            // "n"
    bool subGrouped = false; // the items came from sub-groups
    std::vector<Item> items;
};

// Bounds of an answer: a product has a few dozen accessories; anything far beyond is not an
// answer we can show.
struct AccessoryAnswerLimits {
    qsizetype maxBytes = 8 * 1024 * 1024;
    int maxGroups = 1000;
    int maxItems = 20000;
};

// The groups of an accessories answer, in order; nothing when it is not XML or too large.
std::optional<std::vector<AccessoryGroup>>
parseAccessoryAnswer(QByteArrayView xml, const AccessoryAnswerLimits &limits = {});

// A child row under an expanded row: a group heading with its accessories, or an accessory.
struct AccessoryNode {
    TListData data;
    std::vector<AccessoryNode> children;
};

namespace AccessoryExpander {

// The row asks the catalogue service for its accessories (rather than its own list).
bool needsRequest(const TListData &row);

// An accessory row: a copy of the top-level row of the part number (never of another child, so
// it cannot inherit a child's packing unit or type), with the source's type code and quantity.
// Nothing when the part number has no row.
std::optional<TListData> makeAccessory(const ProductList &list, const QString &partNo,
                                       const QString &typeCode, const QString &quantity);

// Children from the service's groups: one heading per group with its accessories; the heading
// of the first sub-grouped accessory goes first. Accessories without a row are left out, the
// rest still shown.
std::vector<AccessoryNode> fromGroups(const ProductList &list,
                                      const std::vector<AccessoryGroup> &groups);

// Children of an additional product from its own list ("partno|qty,..."): customer search keys
// with that customer part number give copies of their rows, other items plain accessories.
std::vector<AccessoryNode> fromAdditionalProduct(const ProductList &list, const TListData &row,
                                                 std::span<const CustomerSearchKey> keys);

} // namespace AccessoryExpander
