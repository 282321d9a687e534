/*
 * Turns the catalogue service's XML accessory answer into groups of part numbers and type codes,
 * then into child rows under an expanded row. parseAccessoryAnswer bounds the answer and reads it
 * into AccessoryGroup values. fromGroups turns those groups into heading nodes with accessory rows
 * copied from the ProductList. fromAdditionalProduct builds children from a row's own "partno|qty"
 * list instead. makeAccessory is the one place a row is copied from the list and marked as an
 * accessory.
 */
#include "Accessories.h"

#include "catalogue/ProductList.h"

#include <pugixml.hpp>

namespace {

QString text(const pugi::xml_node &n, const char *child)
{
    // A missing child gives pugixml's empty node, whose value is an empty string, so an absent
    // "pn", "pt" or "n" reads as an empty QString.
    return QString::fromUtf8(n.child(child).child_value());
}

} // namespace

std::optional<std::vector<AccessoryGroup>> parseAccessoryAnswer(QByteArrayView xml,
                                                                const AccessoryAnswerLimits &limits)
{
    // Checked before parsing, so an oversized answer is never handed to pugixml.
    if (xml.size() > limits.maxBytes)
        return std::nullopt;
    pugi::xml_document doc;
    if (!doc.load_buffer(xml.data(), std::size_t(xml.size())))
        return std::nullopt;
    std::vector<AccessoryGroup> groups;
    int items = 0;
    // When this path is missing, root is an empty node, the group loop never runs, and the answer
    // is an empty vector rather than nothing.
    const pugi::xml_node root =
        doc.child("xQarto:Document").child("xQarto:ApplicationParameter").child("xQartoDocument");
    // Items are counted across all groups and sub-groups together, so maxItems bounds the whole
    // answer. With 20000, the 20001st "p" anywhere rejects it.
    auto addItems = [&](const pugi::xml_node &from, AccessoryGroup &g) {
        for (pugi::xml_node p = from.child("p"); p; p = p.next_sibling("p")) {
            if (++items > limits.maxItems)
                return false;
            g.items.push_back({text(p, "pn"), text(p, "pt")});
        }
        return true;
    };
    for (pugi::xml_node g = root.child("g"); g; g = g.next_sibling("g")) {
        // The check comes before the push, so exactly maxGroups groups are accepted and one more
        // makes the whole answer nothing.
        if (int(groups.size()) >= limits.maxGroups)
            return std::nullopt;
        AccessoryGroup group;
        group.name = text(g, "n");
        // A group with any "g" child takes its items only from those sub-groups, merged into one
        // flat list; its own direct "p" children are then ignored.
        if (g.child("g")) {
            group.subGrouped = true;
            for (pugi::xml_node sub = g.child("g"); sub; sub = sub.next_sibling("g"))
                if (!addItems(sub, group))
                    return std::nullopt;
        } else if (!addItems(g, group)) {
            return std::nullopt;
        }
        groups.push_back(std::move(group));
    }
    return groups;
}

namespace AccessoryExpander {

bool needsRequest(const TListData &row)
{
    // A row whose button is "A" and which carries its own XYNO_ list gets its children from
    // fromAdditionalProduct instead of a service request.
    return row.HASACC_ && !row.IsAccCategory && !(row.BTN_ == u"A" && !row.XYNO_.isEmpty());
}

std::optional<TListData> makeAccessory(const ProductList &list, const QString &partNo,
                                       const QString &typeCode, const QString &quantity)
{
    const TListData *source = list.GetDataForPartNo(partNo);
    if (!source)
        return std::nullopt;
    // The copy keeps every field of the listed row; only the accessory flags, part number and any
    // non-empty type code or quantity are replaced.
    TListData row = *source;
    row.IsAccessory = true;
    row.IsAccCategory = false;
    row.PARTNO_ = partNo;
    if (!typeCode.isEmpty())
        row.TYPE_ = typeCode;
    if (!quantity.isEmpty())
        row.PACKINGUNIT_ = quantity;
    return row;
}

std::vector<AccessoryNode> fromGroups(const ProductList &list,
                                      const std::vector<AccessoryGroup> &groups)
{
    std::vector<AccessoryNode> out;
    out.reserve(groups.size());
    // Index in out of the first sub-grouped heading that has at least one accessory; -1 while none
    // is found.
    int firstSubGrouped = -1;
    for (const AccessoryGroup &g : groups) {
        AccessoryNode heading;
        heading.data.IsAccCategory = true;
        heading.data.TYPE_ = g.name;
        heading.children.reserve(g.items.size());
        for (const AccessoryGroup::Item &item : g.items)
            if (auto row = makeAccessory(list, item.partNo, item.typeCode, {}))
                heading.children.push_back({std::move(*row), {}});
        // Headings left without children are still added, but they can never be the one moved to
        // the front.
        if (g.subGrouped && firstSubGrouped < 0 && !heading.children.empty())
            firstSubGrouped = int(out.size());
        out.push_back(std::move(heading));
    }
    // Only a heading that is not already first is moved, and the rest keep their order. Groups A
    // (plain), B (sub-grouped), C (sub-grouped) come out as B, A, C.
    if (firstSubGrouped > 0) {
        AccessoryNode first = std::move(out[std::size_t(firstSubGrouped)]);
        out.erase(out.begin() + firstSubGrouped);
        out.insert(out.begin(), std::move(first));
    }
    return out;
}

std::vector<AccessoryNode> fromAdditionalProduct(const ProductList &list, const TListData &row,
                                                 std::span<const CustomerSearchKey> keys)
{
    std::vector<AccessoryNode> out;
    const QString items = row.XYNO_.toString();
    for (const QStringView item : QStringView(items).split(u',')) {
        QString partNo = item.toString();
        QString quantity = QStringLiteral("1");
        // "P7|3" gives part number "P7" and quantity "3". An item without '|' is the whole part
        // number with quantity "1".
        if (const qsizetype bar = item.indexOf(u'|'); bar >= 0) {
            partNo = item.left(bar).toString();
            quantity = item.mid(bar + 1).toString();
        }
        bool fromKey = false;
        // Every key with this customer part number adds its own row, so one item can give several
        // children.
        for (const CustomerSearchKey &key : keys) {
            if (key.CustPartNo != partNo)
                continue;
            const QString type = key.typeCode();
            // Accessory rows shown under a row count as rows of the list too.
            const TListData *found =
                list.firstRowWhere([&type](const TListData &d) { return d.TYPE_ == type; });
            if (!found)
                continue;
            TListData copy = *found;
            // A quantity of "1" leaves the found row's own packing unit in place.
            if (quantity != u"1")
                copy.PACKINGUNIT_ = quantity;
            out.push_back({std::move(copy), {}});
            fromKey = true;
        }
        // The plain accessory is the fallback only when no key produced a row. Items with no row
        // at all are dropped.
        if (!fromKey)
            if (auto acc = makeAccessory(list, partNo, {}, quantity))
                out.push_back({std::move(*acc), {}});
    }
    return out;
}

} // namespace AccessoryExpander
