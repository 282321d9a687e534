#include "ProductLookup.h"

#include "foundation/TextUtils.h"

std::optional<TListData> ProductLookup::GetDataForPartNo(const QString &) const
{
    return std::nullopt;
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

QString ProductLookup::GetXLengthFromType(const QString &typeCode) const
{
    const auto isWholeNumber = [](const QString &s) {
        bool ok = false;
        s.toLongLong(&ok);
        return ok && !s.isEmpty();
    };
    const QString f2 = TextUtils::GetToken(typeCode, u"-", 2);
    const QString f3 = TextUtils::GetToken(typeCode, u"-", 3);
    const QString f4 = TextUtils::GetToken(typeCode, u"-", 4);
    if (isWholeNumber(f2) && isWholeNumber(f3))
        return f3;
    if (!isWholeNumber(f2) && isWholeNumber(f4))
        return f4;
    return {};
}

QString ProductLookup::InsertStrokeLength(const QString &typeCode, const QString &) const
{
    return typeCode;
}

QColor ProductLookup::CheckForXLengthMinMax(const QString &, const QString &) const
{
    return {};
}

bool ProductLookup::IsBrimoPartNo(const QString &) const
{
    return false;
}

bool ProductLookup::OrderID_PreCheck(const QString &text) const
{
    // "C" followed by digits, as the input handling recognises an order id.
    return text.size() > 1 && text.at(0) == u'C' && text.at(1).isDigit();
}

QString ProductLookup::GetRelDataSheetReference(const QString &partNo, const QString &) const
{
    return partNo;
}
