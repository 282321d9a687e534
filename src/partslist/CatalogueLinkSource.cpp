/*
 * Turns a parts-list row into the link text of one icon column, or a part number into a picture
 * id, by asking the product list, the lookup and the link builders. iconLink switches on the
 * column number, and the two lambdas fetch the outdated flag and a whole Product only in the cases
 * that pass them, so the other cases make no such queries. An unknown column number or picture
 * kind gives an empty string.
 */
#include "CatalogueLinkSource.h"

#include "catalogue/ProductList.h"
#include "catalogue/ProductLookup.h"

// Copies the cells as they stand; the two visibility flags follow from whether ID2 and Stroke are
// non-empty, so an empty cell counts as hidden.
LinkBuilder::Product linkProductOfRow(const PartsListRow &row)
{
    using namespace PartsListColumn;
    LinkBuilder::Product p;
    p.partNo = row[PartNo];
    p.id1 = row[ID1];
    p.id2 = row[ID2];
    p.id2Visible = !row[ID2].isEmpty();
    p.stroke = row[Stroke];
    p.strokeShown = !row[Stroke].isEmpty();
    p.quantity = row[Quantity];
    return p;
}

QString CatalogueLinkSource::iconLink(int iconLink, const PartsListRow &row,
                                      const QString &langPiece) const
{
    using namespace PartsListColumn;
    using namespace LinkBuilder;
    const QString &partNo = row[PartNo];
    // Asked only when a case needs it; false when the list has no catalogue.
    auto outdated = [&] {
        const auto &c = m_list.catalogue();
        return c && c->IsOutDatedPartNo(partNo);
    };
    // Built only for the cases that take a whole product: kind and outdated come from the list,
    // the rest from the row.
    auto product = [&] {
        Product p = linkProductOfRow(row);
        p.kind = m_list.GetBTNForPartNo(partNo);
        p.outdated = outdated();
        return p;
    };
    switch (iconLink) {
    case PartsListCopies::Documentation:
        return GetDocumentationLink(m_lang, m_hosts, partNo, langPiece, outdated());
    case PartsListCopies::Manual:
        return GetManualLink(m_lang, partNo, langPiece);
    case PartsListCopies::Datasheet:
        return GetDatasheetLink(m_lang, m_hosts, partNo, row[ID1], langPiece, false,
                                m_confirmed.contains(partNo, row[ID1]), outdated());
    case PartsListCopies::Accessories:
        return GetAccessoriesLink(m_lang, partNo, langPiece);
    case PartsListCopies::CAD:
        return GetCADLink(m_lang, m_hosts, m_lookup, product(), false);
    case PartsListCopies::PhotoLink:
        return GetPhotoLink(m_lang, partNo);
    case PartsListCopies::SymbolLink:
        return GetSymbolLink(m_lang, partNo);
    case PartsListCopies::DrawingLink:
        return GetDrawingLink(m_lang, partNo);
    case PartsListCopies::SpareParts:
        return GetSparePartsLink(m_lang, m_lookup, product(), langPiece);
    case PartsListCopies::Basket:
        return GetAdd2OnlineBasketLink(m_lang, m_hosts, m_lookup, product(), m_basket).link;
    case PartsListCopies::EPLAN:
        return GetEPLANLink(m_hosts, partNo);
    case PartsListCopies::RelDatasheet:
        // Only a part number listed under RelDataSheet in the lookup gets a link; any other gets
        // an empty cell.
        if (!m_lookup.contains(ProductLookup::List::RelDataSheet, partNo))
            return {};
        return GetRelDatasheetLink(m_lang, m_lookup, partNo, row[ID1], langPiece, false);
    default:
        return {};
    }
}

QString CatalogueLinkSource::pictureId(PartsListCopies::Picture kind, const QString &partNo) const
{
    switch (kind) {
    case PartsListCopies::Picture::Photo:
        return m_list.GetPICForPartNo(partNo);
    case PartsListCopies::Picture::Drawing:
        return m_list.GetSIGForPartNo(partNo);
    case PartsListCopies::Picture::Symbol:
        return m_list.GetSYMForPartNo(partNo);
    }
    // A kind outside the three cases falls through the switch to an empty id.
    return {};
}
