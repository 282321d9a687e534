/*
 * Answers the product look-ups by passing each query to one of three shared, read-only sources:
 * the catalogue, the product list or the add-on data. Any of the three may be null. A method then
 * returns an empty or neutral value (empty string, nullopt, false or a default StrokeRange),
 * except IsDIZPart and GetPartNoDisplayText, which fall back to their input. Rows come back as
 * copies inside std::optional, so callers keep no pointer into the list.
 */
#include "CatalogueProductLookup.h"

#include "RelDataSheetReference.h"
#include "catalogue/Catalogue.h"
#include "catalogue/ProductList.h"
#include "catalogue/Stroke.h"

CatalogueProductLookup::CatalogueProductLookup(std::shared_ptr<const Catalogue> catalogue,
                                               std::shared_ptr<const ProductList> list,
                                               std::shared_ptr<const AddOn::Data> addOn)
    : m_catalogue(std::move(catalogue)), m_list(std::move(list)), m_addOn(std::move(addOn))
{
}

QString CatalogueProductLookup::GetAddMessageLink(const QString &partNo) const
{
    // Both the add-on data and its entry for the part may be missing; the link is built only when
    // both exist.
    const AddOn::TAddInfo *e = m_addOn ? m_addOn->messageFor(partNo) : nullptr;
    return e ? m_addOn->messageLink(*e) : QString();
}

QString CatalogueProductLookup::GetAddInfoForPartNo(const QString &partNo, int n) const
{
    return m_addOn ? m_addOn->GetAddInfoForPartNo(partNo, n) : QString();
}

std::optional<TListData> CatalogueProductLookup::GetDataForPartNo(const QString &partNo) const
{
    const TListData *row = m_list ? m_list->GetDataForPartNo(partNo) : nullptr;
    // The row is copied out, so the caller's value stays valid whatever happens to the list later.
    return row ? std::optional<TListData>(*row) : std::nullopt;
}

std::optional<TListData> CatalogueProductLookup::FindItemInProductList(const QString &text) const
{
    const int row = m_list ? m_list->FindItemInProductList(text) : -1;
    // A missing list also gives -1, so m_list is only dereferenced once a row was found.
    return row < 0 ? std::nullopt : std::optional<TListData>(m_list->row(row));
}

bool CatalogueProductLookup::contains(List list, const QString &partNo) const
{
    if (!m_catalogue)
        return false;
    const Catalogue &c = *m_catalogue;
    // Each enumerator reads its own catalogue set; a value outside the enum falls through to false
    // below.
    switch (list) {
    case List::ZweiZeiligerIDCode:
        return c.ZweiZeiligerIDCode.contains(partNo);
    case List::KMAT_KOREA:
        return c.KMAT_KOREA.contains(partNo);
    case List::RelDataSheet:
        return c.RelDataSheet.contains(partNo);
    case List::PartNo_Vistrel:
        return c.PartNo_Vistrel.contains(partNo);
    case List::PARTNO_NPC:
        return c.PARTNO_NPC.contains(partNo);
    }
    return false;
}

QString CatalogueProductLookup::IsDIZPart(const QString &partNo, int firstNode) const
{
    // Without a list the part number comes back unchanged.
    return m_list ? m_list->IsDIZPart(partNo, firstNode) : partNo;
}

QString CatalogueProductLookup::GetPartNoDisplayText(const TListData &row) const
{
    // With a list the text is column 2 as the list shows it; without one it is the raw part-number
    // field.
    return m_list ? m_list->cellText(row, 2) : row.PARTNO_.toString();
}

QString CatalogueProductLookup::InsertStrokeLength(const QString &typeCode,
                                                   const QString &stroke) const
{
    return Stroke::InsertStrokeLength(typeCode, stroke);
}

StrokeRange CatalogueProductLookup::CheckForXLengthMinMax(const QString &partNo,
                                                          const QString &stroke) const
{
    // Without a catalogue the range is default-constructed.
    return m_catalogue ? Stroke::CheckForXLengthMinMax(*m_catalogue, partNo, stroke)
                       : StrokeRange{};
}

bool CatalogueProductLookup::IsBrimoPartNo(const QString &partNo) const
{
    return m_catalogue && m_catalogue->IsBrimoPartNo(partNo);
}

QString CatalogueProductLookup::GetRelDataSheetReference(const QString &partNo,
                                                         const QString &id1) const
{
    // Only the configurable valve has a reference. Every other part, and a missing list, gives an
    // empty string.
    if (partNo != QStringView(kConfigurableValve) || !m_list)
        return {};
    const int row = m_list->FindItemInProductList(RelDataSheetReferenceType(id1));
    // The reference is the part number of the first matching row, searched with the text
    // RelDataSheetReferenceType makes from id1.
    return row < 0 ? QString() : m_list->row(row).PARTNO_.toString();
}
