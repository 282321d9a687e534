#include "CatalogueProductLookup.h"

#include "catalogue/Catalogue.h"
#include "catalogue/ProductList.h"
#include "catalogue/Stroke.h"

#include <QColor>

CatalogueProductLookup::CatalogueProductLookup(std::shared_ptr<const Catalogue> catalogue,
                                               std::shared_ptr<const ProductList> list,
                                               std::shared_ptr<const AddOn::Data> addOn)
    : m_catalogue(std::move(catalogue)), m_list(std::move(list)), m_addOn(std::move(addOn))
{
}

QString CatalogueProductLookup::GetAddMessageLink(const QString &partNo) const
{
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
    return row ? std::optional<TListData>(*row) : std::nullopt;
}

bool CatalogueProductLookup::contains(List list, const QString &partNo) const
{
    if (!m_catalogue)
        return false;
    const Catalogue &c = *m_catalogue;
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
    return m_list ? m_list->IsDIZPart(partNo, firstNode) : partNo;
}

QString CatalogueProductLookup::GetPartNoDisplayText(const TListData &row) const
{
    return m_list ? m_list->cellText(row, 2) : row.PARTNO_;
}

QString CatalogueProductLookup::GetXLengthFromType(const QString &typeCode) const
{
    return Stroke::GetXLengthFromType(typeCode);
}

QString CatalogueProductLookup::InsertStrokeLength(const QString &typeCode,
                                                   const QString &stroke) const
{
    return Stroke::InsertStrokeLength(typeCode, stroke);
}

QColor CatalogueProductLookup::CheckForXLengthMinMax(const QString &partNo,
                                                     const QString &stroke) const
{
    if (!m_catalogue)
        return {};
    switch (Stroke::CheckForXLengthMinMax(*m_catalogue, partNo, stroke).state) {
    case Stroke::RangeCheck::State::NoRange:
        return {};
    case Stroke::RangeCheck::State::InRange:
        return QColor(255, 150, 0);
    case Stroke::RangeCheck::State::OutOfRange:
        return QColor(208, 0, 25);
    }
    return {};
}

bool CatalogueProductLookup::IsBrimoPartNo(const QString &partNo) const
{
    return m_catalogue && m_catalogue->IsBrimoPartNo(partNo);
}
