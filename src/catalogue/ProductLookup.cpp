/*
 * Default answers of an empty catalogue: look-ups find nothing, membership and part-kind checks
 * are false, and the text getters return either an empty string or the part number or type code
 * they were given, unchanged.
 */
#include "ProductLookup.h"

std::optional<TListData> ProductLookup::GetDataForPartNo(const QString &) const
{
    return std::nullopt;
}

std::optional<TListData> ProductLookup::FindItemInProductList(const QString &text) const
{
    // The call is virtual, so a subclass that overrides only GetDataForPartNo changes this result
    // too.
    return GetDataForPartNo(text);
}

bool ProductLookup::contains(List, const QString &) const
{
    return false;
}

QString ProductLookup::GetAddMessageLink(const QString &) const
{
    return {};
}

QString ProductLookup::GetAddInfoForPartNo(const QString &, int) const
{
    return {};
}

QString ProductLookup::IsDIZPart(const QString &partNo, int) const
{
    return partNo;
}

QString ProductLookup::GetPartNoDisplayText(const TListData &row) const
{
    return row.PARTNO_;
}

QString ProductLookup::InsertStrokeLength(const QString &typeCode, const QString &) const
{
    return typeCode;
}

StrokeRange ProductLookup::CheckForXLengthMinMax(const QString &, const QString &) const
{
    return {};
}

bool ProductLookup::IsBrimoPartNo(const QString &) const
{
    return false;
}

QString ProductLookup::GetRelDataSheetReference(const QString &partNo, const QString &) const
{
    return partNo;
}
