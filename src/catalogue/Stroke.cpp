/*
 * Reads, inserts and range-checks the stroke in type codes, each function standing alone over text
 * helpers and the catalogue's length info.
 */
#include "Stroke.h"

#include "catalogue/Catalogue.h"
#include "catalogue/MatchText.h"
#include "foundation/TextUtils.h"

namespace Stroke {

QString GetXLengthFromType(const QString &typeCode)
{
    using MatchText::TryStrToInt;
    // Tokens count from 1. For "AB-S-10-25" the second token, "S", is not a number, so the fourth,
    // "25", is taken; a numeric second token selects the third.
    const QString size = TextUtils::GetToken(typeCode, u"-", 2);
    const QString field = TextUtils::GetToken(typeCode, u"-", TryStrToInt(size) ? 3 : 4);
    return TryStrToInt(field) ? field : QString();
}

QString InsertStrokeLength(const QString &templ, const QString &stroke)
{
    // Gaps are tried in order: four spaces, "- -", "-…-", then a trailing '-' or 'X'. With stroke
    // "125", "CYL-40- -PA" gives "CYL-40-125-PA".
    if (!MatchText::TryStrToFloatDot(stroke))
        return templ;
    if (templ.contains(u"    "))
        return TextUtils::StrReplaceAll(templ, u"    ", stroke);
    const QString dashed = u'-' + stroke + u'-';
    if (templ.contains(u"- -"))
        return TextUtils::StrReplaceAll(templ, u"- -", dashed);
    if (templ.contains(u"-\u2026-"))
        return TextUtils::StrReplaceAll(templ, u"-\u2026-", dashed);
    if (templ.endsWith(u'-') || templ.endsWith(u'X'))
        return templ + stroke;
    return templ;
}

RangeCheck CheckForXLengthMinMax(const Catalogue &catalogue, QStringView partNo, QStringView stroke)
{
    RangeCheck r;
    const TXLengthInfo *info = catalogue.FindXLengthInfo(partNo);
    // With no length info for the part, the result is NoRange with an empty label.
    if (!info)
        return r;
    // With ValMin "10", ValMax "500" and UnitID "mm" the label is " 10..500mm", set whether or not
    // the stroke fits.
    r.label = u' ' + info->ValMin + u".." + info->ValMax + info->UnitID;
    const auto value = MatchText::TryStrToFloatDot(stroke);
    const auto lo = MatchText::TryStrToFloatDot(info->ValMin);
    const auto hi = MatchText::TryStrToFloatDot(info->ValMax);
    // Bounds are inclusive; a stroke or bound that is not a number with '.' gives OutOfRange.
    r.state = (value && lo && hi && *lo <= *value && *value <= *hi) ? RangeCheck::State::InRange
                                                                    : RangeCheck::State::OutOfRange;
    return r;
}

} // namespace Stroke
