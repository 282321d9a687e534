#pragma once

#include "catalogue/AddOnFiles.h"
#include "catalogue/ProductLookup.h"

#include <memory>

class Catalogue;
class ProductList;

// The detail panel's look-ups answered from the loaded catalogue and its rows.
class CatalogueProductLookup : public ProductLookup {
public:
    CatalogueProductLookup(std::shared_ptr<const Catalogue> catalogue,
                           std::shared_ptr<const ProductList> list,
                           std::shared_ptr<const AddOn::Data> addOn = nullptr);

    std::optional<TListData> GetDataForPartNo(const QString &partNo) const override;
    std::optional<TListData> FindItemInProductList(const QString &text) const override;
    bool contains(List list, const QString &partNo) const override;
    QString IsDIZPart(const QString &partNo, int firstNode) const override;
    QString GetPartNoDisplayText(const TListData &row) const override;
    QString InsertStrokeLength(const QString &typeCode, const QString &stroke) const override;
    StrokeRange CheckForXLengthMinMax(const QString &partNo, const QString &stroke) const override;
    bool IsBrimoPartNo(const QString &partNo) const override;
    // For the configurable valve: the part number of the product list's row of the reference
    // type (exact part number or type code), or empty.
    QString GetRelDataSheetReference(const QString &partNo, const QString &id1) const override;
    QString GetAddInfoForPartNo(const QString &partNo, int n) const override;
    QString GetAddMessageLink(const QString &partNo) const override;

private:
    std::shared_ptr<const Catalogue> m_catalogue;
    std::shared_ptr<const ProductList> m_list;
    std::shared_ptr<const AddOn::Data> m_addOn;
};
